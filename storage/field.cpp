// Field definition files and the walk over them. A relation's field_text is
// the read position of the walk: field_findfirst opens it from the start,
// each field_findnext moves one definition (two lines) on, and the end of the
// file closes it. Also the displays of the attributes.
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
  ++rel->attribute_count;
}

void field_read(relation* rel, field* fld) {
  std::string line;
  if (!text_read_line(rel->field_text, line)) line.clear();
  fld->name = line;
  if (!text_read_line(rel->field_text, line)) line.clear();
  // A type line the system never writes reads as a string attribute.
  fld->type = line == "INTEGER" ? type_integer : type_string;
}

field* field_findfirst(relation* rel) {
  field* fld = heap_new<field>();
  check_alloc(fld, "field.field_findfirst");
  text_close(rel->field_text);
  int rc = text_open_read(rel->field_text, fld_path(rel));
  if (rc != 0) {
    std::string code = std::to_string(rc);
    errorproc(2, "IOE: " + code + " File: " + rel->fld_file);
    report_write("IOResult Error #" + code + " occured when attempting to open " + rel->fld_file);
    fatal_error("File: " + fld_path(rel), 2);
  }
  field_read(rel, fld);
  return fld;
}

field* field_findnext(relation* rel, field*& fld, bool allocate, bool release) {
  if (!text_is_open(rel->field_text) || text_eof(rel->field_text)) {
    text_close(rel->field_text);
    if (release) field_dispose(fld);
    fld = nullptr;
    return fld;
  }
  if (allocate || fld == nullptr) {
    field* next = heap_new<field>();
    check_alloc(next, "(field_findnext)");
    fld = next;
  }
  field_read(rel, fld);
  return fld;
}

void field_dispose(field*& fld) {
  heap_delete(fld);
}

std::string field_name(const field* fld) {
  return fld == nullptr ? std::string() : fld->name.str();
}

std::uint8_t field_type(const field* fld) {
  return fld == nullptr ? type_string : fld->type;
}

field* field_find(relation* rel, std::string_view name) {
  if (rel == nullptr) return nullptr;
  std::string wanted = upper_case(name);
  field* fld = field_findfirst(rel);
  while (fld != nullptr && fld->name.str() != wanted) field_findnext(rel, fld, false, true);
  return fld;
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
  for (field* f = field_findfirst(rel); f != nullptr; f = field_findnext(rel, f, false, true))
    field_display(f);
}

void fields_heading(relation* rel) {
  if (rel == nullptr) return;
  for (field* f = field_findfirst(rel); f != nullptr; f = field_findnext(rel, f, false, true))
    out_write(padded(f->name, heading_cell));
  out_newline();
  for (field* f = field_findfirst(rel); f != nullptr; f = field_findnext(rel, f, false, true))
    out_write(std::string(heading_dashes, '-'));
  out_newline();
}
