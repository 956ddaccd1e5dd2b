// CSV reading and writing. A record is cut into fields by one pass over its
// characters: a field that begins with a quote runs to the quote that closes
// it (two quotes inside stand for one), any other field runs to the next
// comma. Empty lines are no records: they are passed over.
#include "storage/csv.h"

#include "storage/field.h"
#include "support/text.h"

namespace {

constexpr std::size_t max_name = 25;  // attribute names

// Cuts one line into fields. False when a quote is left open at the end of
// the line (quoted_open) or a quoted field is followed by anything but a
// comma (fault set).
bool split_line(std::string_view line, std::vector<std::string>& fields, bool& quoted_open,
                csv_fault& fault) {
  fields.clear();
  quoted_open = false;
  std::size_t i = 0;
  for (;;) {
    std::string value;
    if (i < line.size() && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            value += '"';
            i += 2;
            continue;
          }
          closed = true;
          ++i;
          break;
        }
        value += line[i++];
      }
      if (!closed) {
        quoted_open = true;
        return false;
      }
      if (i < line.size() && line[i] != ',') {
        fault = csv_fault::unbalanced_quotes;
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ',') {
        if (line[i] == '"') {
          fault = csv_fault::unbalanced_quotes;
          return false;
        }
        value += line[i++];
      }
    }
    fields.push_back(std::move(value));
    if (i >= line.size()) return true;
    ++i;  // the comma
  }
}

// The quote count of a text is odd.
bool odd_quotes(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if (c == '"') ++n;
  return n % 2 == 1;
}

bool name_is_usable(const std::string& name) {
  return !name.empty() && name.size() <= max_name;
}

// Checks the header and gives the columns their names and declared types.
void take_header(const std::vector<std::string>& fields,
                 const std::vector<csv_declared_type>& declared, csv_shape& shape) {
  if (fields.size() > static_cast<std::size_t>(max_attributes)) {
    shape.fault = csv_fault::too_many_columns;
    shape.fault_detail = std::to_string(fields.size());
    return;
  }
  for (const std::string& field : fields) {
    std::string name = upper_trimmed(field);
    if (!name_is_usable(name)) {
      shape.fault = csv_fault::bad_name;
      shape.fault_detail = field;
      return;
    }
    for (const csv_column& c : shape.columns) {
      if (c.name == name) {
        shape.fault = csv_fault::repeated_name;
        shape.fault_detail = name;
        return;
      }
    }
    shape.columns.push_back(csv_column{name, type_integer, false});
  }
  for (const csv_declared_type& d : declared) {
    bool found = false;
    for (csv_column& c : shape.columns) {
      if (c.name == d.name) {
        c.type = d.type;
        c.declared = true;
        found = true;
      }
    }
    if (!found) {
      shape.fault = csv_fault::unknown_name;
      shape.fault_detail = d.name;
      return;
    }
  }
}

// Checks one data record against the columns and narrows inferred types.
void take_record(const std::vector<std::string>& fields, std::vector<bool>& seen,
                 csv_shape& shape) {
  if (fields.size() != shape.columns.size()) {
    shape.fault = csv_fault::field_count;
    shape.fault_detail = std::to_string(fields.size());
    return;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string& v = fields[i];
    csv_column& c = shape.columns[i];
    if (v.size() > max_text) {
      shape.fault = csv_fault::value_too_long;
      shape.fault_detail = c.name;
      return;
    }
    if (v.empty()) continue;
    seen[i] = true;
    if (c.declared) {
      if (c.type == type_integer && !is_decimal_number(v)) {
        shape.fault = csv_fault::not_a_number;
        shape.fault_detail = c.name;
        return;
      }
    } else if (c.type == type_integer && !is_whole_number(v)) {
      c.type = type_string;
    }
  }
}

}  // namespace

int csv_open(csv_reader& reader, std::string_view path) {
  reader.line = 0;
  return text_open_read(reader.file, path);
}

void csv_close(csv_reader& reader) {
  text_close(reader.file);
}

bool csv_read_record(csv_reader& reader, std::vector<std::string>& fields, csv_fault& fault,
                     long& first_line) {
  fault = csv_fault::none;
  std::string line;
  do {
    if (!text_read_line(reader.file, line)) return false;
    ++reader.line;
  } while (line.empty());
  first_line = reader.line;
  bool quoted_open = false;
  if (split_line(line, fields, quoted_open, fault)) return true;
  if (!quoted_open) return true;
  // The quote may close on a later line (a value with a line break, which
  // no tuple can hold) or never.
  bool odd = odd_quotes(line);
  std::string next;
  while (odd && text_read_line(reader.file, next)) {
    ++reader.line;
    if (odd_quotes(next)) odd = false;
  }
  fault = odd ? csv_fault::unbalanced_quotes : csv_fault::line_break;
  return true;
}

csv_shape csv_scan(std::string_view path, const std::vector<csv_declared_type>& declared) {
  csv_shape shape;
  csv_reader reader;
  shape.io_code = csv_open(reader, path);
  if (shape.io_code != 0) return shape;
  std::vector<std::string> fields;
  csv_fault fault = csv_fault::none;
  long line = 0;
  if (!csv_read_record(reader, fields, fault, line)) {
    shape.fault = csv_fault::no_header;
    shape.fault_line = 1;
  } else if (fault != csv_fault::none) {
    shape.fault = fault;
    shape.fault_line = line;
  } else {
    take_header(fields, declared, shape);
    shape.fault_line = line;
  }
  std::vector<bool> seen(shape.columns.size(), false);
  while (shape.fault == csv_fault::none && csv_read_record(reader, fields, fault, line)) {
    shape.fault_line = line;
    if (fault != csv_fault::none) {
      shape.fault = fault;
      break;
    }
    take_record(fields, seen, shape);
    ++shape.records;
  }
  csv_close(reader);
  if (shape.fault != csv_fault::none) return shape;
  shape.fault_line = 0;
  // A column without a single value has no numbers to show it is INTEGER.
  for (std::size_t i = 0; i < shape.columns.size(); ++i)
    if (!shape.columns[i].declared && !seen[i]) shape.columns[i].type = type_string;
  return shape;
}

std::string csv_fault_text(const csv_shape& shape) {
  const std::string& d = shape.fault_detail;
  switch (shape.fault) {
    case csv_fault::none:
      return "";
    case csv_fault::no_header:
      return "no header line";
    case csv_fault::unbalanced_quotes:
      return "unbalanced quotes";
    case csv_fault::line_break:
      return "a value holding a line break";
    case csv_fault::field_count:
      return d + " fields where the header has " + std::to_string(shape.columns.size());
    case csv_fault::value_too_long:
      return "a value of " + d + " over 255 characters";
    case csv_fault::too_many_columns:
      return d + " columns, more than 55";
    case csv_fault::bad_name:
      return "attribute name \"" + d + "\" is empty or over 25 characters";
    case csv_fault::repeated_name:
      return "attribute " + d + " stands twice";
    case csv_fault::unknown_name:
      return "attribute " + d + " is not in the header";
    case csv_fault::not_a_number:
      return "a value of the INTEGER attribute " + d + " is no number";
  }
  return "";
}

std::string csv_field(std::string_view value) {
  bool quote = !value.empty() && (value.front() == ' ' || value.back() == ' ');
  for (char c : value)
    if (c == ',' || c == '"' || c == '\r' || c == '\n') quote = true;
  if (!quote) return std::string(value);
  return quoted_text(value, '"');
}

std::string csv_record(const std::vector<std::string>& values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ',';
    out += csv_field(values[i]);
  }
  return out;
}
