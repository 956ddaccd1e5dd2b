// Tuple files: one line per tuple, each value with its backslashes doubled and
// followed by one backslash, an empty value written as "-", lines ended by CR
// LF and only ever appended. Lines without a final backslash are read in the
// fixed-column form of 26-character cells. Also the tuple records, scans,
// the duplicate-checked write, and byte-position reads.
#pragma once

#include <string>
#include <string_view>

#include "storage/records.h"

// A tuple with 55 empty slots; allocation checked as "tuple_prep".
tuple* tuple_prep();
// Puts rel's definitions (each its own record) into slots 1.. with rel.
void tuple_attach_fields(relation* rel, tuple*& t, int& count);
// tuple_prep with rel's definitions attached; the caller owns it and frees
// it with tuple_dispose(t, true).
tuple* tuple_new(relation* rel);
// Frees the slots (and their field records when free_fields) and the tuple.
void tuple_dispose(tuple*& t, bool free_fields);

// A sequential scan: the file belongs to the caller. Nil when rel is empty.
tuple* tuple_findfirst(relation* rel, text_file& file, int& count);
// Next tuple into the same record; at the end t is disposed and set nil.
void tuple_findnext(tuple*& t, text_file& file, int& count);
void tuple_close(tuple*& t, text_file& file);
void tuple_parse(std::string_view line, tuple* t, int& count);
// Appends t to its relation unless its key is stored already; position is
// the byte offset of the new line.
void tuple_write(tuple* t, file_pos& position);

// Byte-position reads of the index builder. fetch_first opens rel's tuple
// file into file and reads the tuple whose line starts at position into a
// new tuple (the caller's, with its fields), nil when no line starts there;
// next_position is where the following line starts. fetch_next reads the
// tuple at position into t; when no line starts there it disposes t (nil)
// and closes file.
tuple* tuple_fetch_first(relation* rel, byte_file& file, int& count, file_pos position,
                         file_pos& next_position);
void tuple_fetch_next(file_pos& next_position, file_pos position, int& count, byte_file& file,
                      tuple*& t);
// The line that starts at position: bytes up to the first CR or LF.
std::string tuple_line_at(byte_file& file, file_pos position);

// Slot number of the attribute named name (upper-cased), 0 when none; the
// slot it gives holds a datum with its definition.
int tff(const tuple* t, std::string_view name);
// The hash key of a tuple: its values run together, cut to 255 characters.
std::string tuple_key(const tuple* t);
// The values up to the first empty one run together, cut to 255 characters.
std::string tuple_string(const tuple* t);
// One screen line of the values in 26-character cells.
void tuple_display(const tuple* t);
// Sets the tuples read and written counters to 0.
void tuple_counters_reset();
// Writes one tuple whose values are the separated words of text; gives rel
// back (nil for nil).
relation* tuple_add_text(relation* rel, std::string text, char separator);
// Doubles every backslash, and undoes that.
void escape_value(std::string& text);
void unescape_value(std::string& text);
// The stored form of a tuple's values: escaped values each ended by "\".
std::string tuple_line(const tuple* t, int attribute_count);
