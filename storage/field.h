// Field definition files: for each attribute, in order, a name line and a
// type line ("STRING" or "INTEGER"), CR LF ended. A relation holds its
// definitions in memory (relation::fields); the file is read once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/records.h"

constexpr std::uint8_t type_string = 0;
constexpr std::uint8_t type_integer = 1;

// The type a type word of a definition names: INTEGER, NUMBER, REAL;
// STRING, STR, CHAR (upper case only). -1 for any other word.
int type_of_word(std::string_view word);

// Appends one definition to the open field_text and to rel's definitions;
// attribute_count + 1.
void field_write(relation* rel, std::string_view name, std::uint8_t type);
// Reads every definition of rel's definition file into rel->fields. A file
// that cannot be opened is fatal.
void fields_load(relation* rel);
std::string field_name(const field* fld);   // "" for nil
std::uint8_t field_type(const field* fld);  // type_string for nil
// The definition whose name equals the upper-cased name, or nil; it belongs
// to rel.
const field* field_find(const relation* rel, std::string_view name);
void fields_describe(relation* rel);  // DESCRIBE
void fields_heading(relation* rel);   // name cells of 26 and the dash line
// One line: the name, then "   (NUMBER)" or "   (STRING)".
void field_display(const field* fld);
