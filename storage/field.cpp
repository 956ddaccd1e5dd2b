// Field definition files and a relation's definitions in memory: written to
// the file and kept in the relation at creation, read from the file once when
// an existing relation is loaded. Also the displays of the attributes.
#include "storage/field.h"

#include "platform/heap.h"
#include "storage/relation.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/text.h"

namespace {

constexpr int heading_cell = 26;    // width of a name cell of a listing heading
constexpr int heading_dashes = 25;  // dashes under each attribute

std::string fld_path(const relation* rel) {
  return rel->directory.str() + rel->fld_file.str();
}

// A text followed by blanks up to width (none when it is longer).
std::string padded(const std::string& text, std::size_t width) {
  std::string r = text;
  if (r.size() < width) r.append(width - r.size(), ' ');
  return r;
}

}  // namespace

void field_write(relation* rel, std::string_view name, std::uint8_t type) {
  text_writeln(rel->field_text, name);
  text_writeln(rel->field_text, type == type_integer ? "INTEGER" : "STRING");
  rel->fields.push_back(field{bstr<25>(name), type});
  ++rel->attribute_count;
}

void fields_load(relation* rel) {
  text_file file;
  int rc = text_open_read(file, rel->field_path);
  if (rc != 0) {
    std::string code = std::to_string(rc);
    errorproc(2, "IOE: " + code + " File: " + rel->fld_file);
    report_write("IOResult Error #" + code + " occured when attempting to open " + rel->fld_file);
    fatal_error("File: " + fld_path(rel), 2);
  }
  rel->fields.clear();
  // Every definition is two lines; a missing line reads as empty, and the
  // file always holds at least one definition, however short it is.
  do {
    field fld;
    std::string line;
    if (!text_read_line(file, line)) line.clear();
    fld.name = line;
    if (!text_read_line(file, line)) line.clear();
    // A type line the system never writes reads as a string attribute.
    fld.type = line == "INTEGER" ? type_integer : type_string;
    rel->fields.push_back(fld);
  } while (!text_eof(file));
  text_close(file);
}

std::string field_name(const field* fld) {
  return fld == nullptr ? std::string() : fld->name.str();
}

int type_of_word(std::string_view word) {
  if (word == "INTEGER" || word == "NUMBER" || word == "REAL") return type_integer;
  if (word == "STRING" || word == "STR" || word == "CHAR") return type_string;
  return -1;
}

std::uint8_t field_type(const field* fld) {
  return fld == nullptr ? type_string : fld->type;
}

const field* field_find(const relation* rel, std::string_view name) {
  if (rel == nullptr) return nullptr;
  std::string wanted = upper_case(name);
  for (const field& fld : rel->fields)
    if (fld.name == wanted) return &fld;
  return nullptr;
}

void field_display(const field* fld) {
  out_write(fld->name + "   (");
  out_writeln(fld->type == type_integer ? "NUMBER)" : "STRING)");
}

void fields_describe(relation* rel) {
  if (rel == nullptr) {
    errorproc(12, "");
    return;
  }
  for (const field& f : rel->fields) field_display(&f);
}

void fields_heading(relation* rel) {
  if (rel == nullptr) return;
  std::string names;
  std::string dashes;
  for (const field& f : rel->fields) {
    names += padded(f.name, heading_cell);
    dashes.append(heading_dashes, '-');
  }
  out_writeln(names);
  out_writeln(dashes);
}
