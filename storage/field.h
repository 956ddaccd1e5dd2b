// Field definition files: for each attribute, in order, a name line and a
// type line ("STRING" or "INTEGER"), CR LF ended. The walk over a relation's
// definitions reads them one at a time into field records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/records.h"

constexpr std::uint8_t type_string = 0;
constexpr std::uint8_t type_integer = 1;

// Appends one definition to the open field_text; attribute_count + 1.
void field_write(relation* rel, std::string_view name, std::uint8_t type);
// Reads the next definition (name line, type line) of the open field_text
// into fld; a missing line reads as empty, an unknown type as STRING.
void field_read(relation* rel, field* fld);
// Opens the definitions from the start and reads the first into a new record
// (the caller owns it). A definition file that cannot be opened is fatal.
field* field_findfirst(relation* rel);
// Next definition: into a new record when allocate, else into the same one.
// At the end the file is closed, the record freed when release, fld := nil.
field* field_findnext(relation* rel, field*& fld, bool allocate, bool release);
// Frees the record and sets fld nil.
void field_dispose(field*& fld);
std::string field_name(const field* fld);   // "" for nil
std::uint8_t field_type(const field* fld);  // type_string for nil
// The definition whose name equals the upper-cased name, or nil; the caller owns it.
field* field_find(relation* rel, std::string_view name);
void fields_describe(relation* rel);  // DESCRIBE
void fields_heading(relation* rel);   // name cells of 26 and the dash line
// One line: the name, then "   (NUMBER)" or "   (STRING)".
void field_display(const field* fld);
