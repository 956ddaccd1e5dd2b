// The commands' dialogues with the user. Every answer typed is echoed into
// the copy file, so the copy reads as the session did; the end of input ends
// a dialogue as its negative answer does.
#include "interp/dialogue.h"

#include "access/store.h"
#include "interp/input.h"
#include "platform/console.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/text.h"

namespace {

// A value an INTEGER attribute can hold: empty (no value), or a whole
// number, an optional sign and digits only.
bool is_integer_value(const std::string& value) {
  return value.empty() || is_whole_number(value);
}

// Asks for the value of d's attribute, echoed into the copy file, until one is
// accepted: a value that is no whole number would fail every later
// comparison of an INTEGER attribute, so it is error 35 and asked for again.
// False at the end of input.
bool ask_value(const datum* d, std::string& value) {
  std::string name = d->fld != nullptr ? d->fld->name.str() : "";
  for (;;) {
    out_write("Enter data for field " + name + ": ");
    if (!console_read_line(value)) return false;
    echo_piped_line(value);
    value = upper_case(value);
    copy_writeln(value);
    if (d->fld == nullptr || d->fld->type != type_integer || is_integer_value(value)) return true;
    errorproc(35, name + ": " + value);
  }
}

}  // namespace

relation* tuple_enter(relation* rel) {
  if (rel == nullptr) return nullptr;
  tuple* t = tuple_new(rel);
  for (;;) {
    for (int i = 1; i <= rel->attribute_count && i <= max_attributes; ++i) {
      datum* d = t->tdatum[i];
      std::string value;
      if (!ask_value(d, value)) {
        // The end of input ends the entry; the unfinished tuple is dropped.
        tuple_dispose(t);
        return rel;
      }
      d->value = value;
    }
    file_pos position = 0;
    tuple_write(t, position);
    if (position < 0)
      out_writeln("Duplicate entry! That tuple is in " + relation_name(rel) + " already.");
    out_write("Again? (Y/N): ");
    std::string answer;
    bool more = console_read_line(answer);
    if (more) echo_piped_line(answer);
    copy_writeln(answer);
    if (!more || upper_case(answer) == "N") {
      tuple_dispose(t);
      return rel;
    }
  }
}

bool ask_remove_orphan() {
  out_write("Remove existing files associated with error? (Y/N) : ");
  int key = console_read_key();
  char answer = key < 0 ? '\0' : static_cast<char>(std::toupper(key));
  out_writeln(answer == '\0' ? std::string() : std::string(1, answer));
  return answer == 'Y';
}

relation* relation_define(database* db, std::string_view name, std::string attributes) {
  relation* rel = relation_Create(db, name, false);
  if (rel == nullptr) return nullptr;
  int defined = 0;
  for (;;) {
    std::string attribute = cut_word(attributes, ' ');
    if (attribute.empty()) break;
    if (defined == max_attributes) {
      errorproc(16, "Limit is set to: " + std::to_string(max_attributes));
      break;
    }
    std::string word = upper_case(cut_word(attributes, ' '));
    int type = type_of_word(word);
    if (type < 0) {
      errorproc(36, "Defaulting to STRING for attribute " + attribute);
      field_write(rel, attribute, type_string);
      // The word was no type: it is the next attribute's name.
      attributes = word + " " + attributes;
    } else {
      field_write(rel, attribute, static_cast<std::uint8_t>(type));
    }
    ++defined;
  }
  if (defined == 0) {
    // Brackets or commas alone name no attribute: a relation without one
    // would be half made, so nothing of it stays.
    errorproc(28, "At least one attribute is necessary in a relation.");
    relation_discard(db, rel);
    return nullptr;
  }
  relation_close_files(rel);
  return rel;
}
