// CSV files: comma-separated records of a header line of attribute names and
// one line per tuple, fields in double quotes when they hold a comma, a quote
// or blanks at either end, a quote inside a quoted field written twice, lines
// ended by CR LF (LF alone is read too). Reading checks a whole file before
// anything is made of it (csv_scan), so a file that cannot become a relation
// is refused with the line at fault; a second pass (csv_read_record) then
// hands over the records one at a time.
//
// A value can hold no line break (tuple files hold one line per tuple), so a
// quoted field that runs over a line end is refused, as is any field of more
// than 255 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "storage/records.h"

// Why a file cannot be read as a relation.
enum class csv_fault {
  none,
  no_header,          // the file is empty
  unbalanced_quotes,  // a quote that is never closed, or text after a closing quote
  line_break,         // a quoted value that runs over a line end
  field_count,        // a record with another number of fields than the header
  value_too_long,     // a value of more than 255 characters
  too_many_columns,   // more than 55 fields in the header
  bad_name,           // an attribute name that is empty or over 25 characters
  repeated_name,      // an attribute name that stands twice in the header
  unknown_name,       // a declared attribute that the header does not have
  not_a_number,       // a value of a declared INTEGER attribute that is no number
};

// One attribute of the file: its name (upper case) and its type.
struct csv_column {
  std::string name;       // from the header, upper-cased
  std::uint8_t type = 0;  // type_string or type_integer (storage/field.h)
  bool declared = false;  // the type was given, not inferred
};

// A type given for a named attribute (IMPORT ... AS (A STRING, B INTEGER)).
struct csv_declared_type {
  std::string name;       // attribute name, upper case
  std::uint8_t type = 0;  // type_string or type_integer
};

// What the checking pass found.
struct csv_shape {
  std::vector<csv_column> columns;  // the header's attributes in order, typed
  long records = 0;                 // data records after the header
  csv_fault fault = csv_fault::none;
  long fault_line = 0;       // line of the file at fault, from 1
  std::string fault_detail;  // the name or counts the fault message shows
  int io_code = 0;           // the I/O result code when the file cannot be opened
};

// An open CSV file for reading and the number of the last line read.
struct csv_reader {
  text_file file;  // open while reading
  long line = 0;   // lines taken from the file so far
};

// Opens path for reading; an I/O result code (0 on success).
int csv_open(csv_reader& reader, std::string_view path);
void csv_close(csv_reader& reader);
// The next record's fields, taken from as many lines as its quotes span.
// False at the end of the file. fault tells a record that is malformed;
// first_line is the line the record starts on.
bool csv_read_record(csv_reader& reader, std::vector<std::string>& fields, csv_fault& fault,
                     long& first_line);

// Reads the whole file once: the header's names, the types (declared ones,
// else INTEGER when every non-empty value is a whole number and at least one
// value is given, else STRING) and the number of records; or the first fault,
// or the I/O result code of a file that cannot be opened.
csv_shape csv_scan(std::string_view path, const std::vector<csv_declared_type>& declared);
// The reason a fault is shown with, e.g. "3 fields where the header has 2".
std::string csv_fault_text(const csv_shape& shape);

// One field in its written form: quoted when it must be.
std::string csv_field(std::string_view value);
// A whole record: the fields in written form joined by commas.
std::string csv_record(const std::vector<std::string>& values);
