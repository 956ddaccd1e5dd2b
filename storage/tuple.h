// Tuple files: one line per tuple, each value with its backslashes doubled and
// followed by one backslash, an empty value written as "-", lines ended by CR
// LF and only ever appended. Lines without a final backslash are read in the
// fixed-column form of 26-character cells. Also the tuple records, scans,
// the duplicate-checked write, byte-position reads and the ADD entry.
#pragma once

#include <string>
#include <string_view>

#include "storage/records.h"

// A tuple with 55 empty slots; allocation checked as "tuple_prep".
tuple* tuple_prep();
// Puts rel's definitions (each its own record) into slots 1.. with rel.
void tuple_attach_fields(relation* rel, tuple*& t, int& count);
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

// Byte-position reads of the index builder.
tuple* tuple_fetch_first(relation* rel, byte_file& file, int& count, file_pos position,
                         file_pos& next_position);
void tuple_fetch_next(file_pos& next_position, file_pos position, int& count, byte_file& file,
                      tuple*& t);
// The line that starts at position: bytes up to the first CR or LF.
std::string tuple_line_at(byte_file& file, file_pos position);

// Slot number of the attribute named name (upper-cased), 0 when none.
int tff(const tuple* t, std::string_view name);
std::string tuple_key(const tuple* t);
std::string tuple_string(const tuple* t);
void tuple_display(const tuple* t);
void tuple_counters_reset();
relation* tuple_enter(relation* rel);  // ADD
relation* tuple_add_text(relation* rel, std::string text, char separator);
void escape_value(std::string& text);
void unescape_value(std::string& text);
// The stored form of a tuple's values: escaped values each ended by "\".
std::string tuple_line(const tuple* t, int attribute_count);
