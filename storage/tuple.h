// Tuple files: one line per tuple, each value with its backslashes doubled and
// followed by one backslash, an empty value written as "-", lines ended by CR
// LF and only ever appended. Lines without a final backslash are read in the
// fixed-column form of 26-character cells. Also the tuple records, the scan
// record through which every read of a tuple file goes (in file order or by
// byte position) and the append (the duplicate-checked write that uses it is
// tuple_write, access/store.h).
#pragma once

#include <string>
#include <string_view>

#include "storage/records.h"

// A tuple with 55 empty slots tied to no relation; allocation checked as
// "tuple_prep".
tuple* tuple_prep();
// A tuple of rel: one empty slot per attribute, each pointing at rel's
// definition; allocation checked as "tuple.tuple_new". The caller owns it
// and frees it with tuple_dispose.
tuple* tuple_new(relation* rel);
// The relation t belongs to (that of its first slot); nil for a nil tuple
// or one tied to no relation.
relation* relation_of(const tuple* t);
// Frees the tuple and its slots (the definitions stay with their relation)
// and sets t nil; a nil t reports error 7.
void tuple_dispose(tuple*& t);
// The values of line into slots 1.., the rest emptied; count is the number
// of values taken (at most the slots the tuple has).
void tuple_parse(std::string_view line, tuple* t, int& count);

// A scan of one relation's tuple file: in file order (scan_next) or by byte
// position (scan_at, scan_line_at). Each scan has its own file and position,
// so any number of scans of one relation can be open at once. The tuple a
// read gives belongs to the scan and is overwritten by its next read.
struct tuple_scan;
// Opens a scan of rel (nil for a nil rel); tuples written to rel so far are
// all seen. A tuple file that cannot be opened ends the program.
tuple_scan* scan_open(relation* rel);
// The next tuple in file order, nil at the end. Every tuple read is counted
// in tuples_read (through the tuple cache, see caching.h).
tuple* scan_next(tuple_scan* scan);
// Number of values the last read gave.
int scan_count(const tuple_scan* scan);
// The tuple whose line starts at position, nil when no line starts there
// (counted in tuples_read either way); next_position is where the following
// line starts.
tuple* scan_fetch(tuple_scan* scan, file_pos position, file_pos& next_position);
// The tuple made of the bytes at position up to the next line end (empty
// values when there are none); not counted.
tuple* scan_at(tuple_scan* scan, file_pos position);
// The tuple the scan's last read gave (nil before the first and after the
// last), still owned by the scan.
const tuple* scan_current(const tuple_scan* scan);
// The line scan_next read last, when it is exactly the stored form of the
// tuple it gave (tuple_line of all its slots): every value went into a slot
// of its own, none was cut short, no slot was left without one. False when
// it is not, or the tuple was read by position.
bool scan_stored_line(const tuple_scan* scan, std::string_view& line);
// The key (tuple_key) of the scan's current tuple: the line read when it is
// the tuple's stored form, else made in room. Valid until the next read or
// change of room.
std::string_view scan_key(const tuple_scan* scan, std::string& room);
// Takes the scan's current tuple over: the caller owns it, the next read
// makes a new one.
tuple* scan_take(tuple_scan* scan);
// Closes the file, frees the current tuple and the record, sets scan nil.
void scan_close(tuple_scan*& scan);

// Appends t's stored form (stored: tuple_line of t with its relation's
// attribute count) to its relation's tuple file and gives the line's byte
// position; -1 for a tuple of no relation. The line is in the file when this
// returns, unless rel is a temporary relation being filled in one go (see
// tuple_file_buffer).
file_pos tuple_append_stored(const tuple* t, std::string_view stored);
// An operator's result being filled: its tuples may wait in the append
// buffer until tuple_file_flush (or a read of the relation, or its close).
// Nothing happens for a permanent relation.
void tuple_file_buffer(relation* rel);
// Puts what waits in rel's append buffer into the file and closes its append
// stream; from now on every tuple reaches the file as it is written.
void tuple_file_flush(relation* rel);
// Closes rel's append stream (its buffer reaches the file).
void tuple_file_close(relation* rel);

// Slot number of the attribute named name (upper-cased), 0 when none; the
// slot it gives holds a datum with its definition.
int tff(const tuple* t, std::string_view name);
// The hash key of a tuple: its stored line (tuple_line of all its slots, each
// value followed by its separator), cut to 255 characters.
std::string tuple_key(const tuple* t);
// The same into key, whose room is kept: for loops that key tuple after tuple.
void tuple_key_into(const tuple* t, std::string& key);
// The values up to the first empty one run together, cut to 255 characters.
std::string tuple_string(const tuple* t);
// One screen line of the values in 26-character cells.
void tuple_display(const tuple* t);
// Sets the tuples read and written counters to 0.
void tuple_counters_reset();
// Doubles every backslash, and undoes that (for tests: tuple_parse undoes
// the doubling as it reads).
void escape_value(std::string& text);
void unescape_value(std::string& text);
// The stored form of a tuple's values: escaped values each ended by "\".
std::string tuple_line(const tuple* t, int attribute_count);
// The same into line, whose room is kept.
void tuple_line_into(const tuple* t, int attribute_count, std::string& line);
