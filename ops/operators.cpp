// What the relational operators share. A result relation is always created
// temporary in the database the caller names, receives its attribute
// definitions in one go (at most 55 of them), and is then filled through
// tuple_write, whose hash table test is the only place duplicates are
// dropped. Operands are read one tuple at a time with the scans of tuple
// storage; operators hold one work tuple and the operand tuples in hand.
#include "ops/operators.h"

#include <vector>

#include "access/store.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/text.h"

namespace {

using name_list = std::vector<bstr<25>>;

bool field_in_list(const name_list& names, std::string_view name) {
  for (const bstr<25>& given : names) {
    if (given == name) return true;
  }
  return false;
}

bool has_definition(const tuple* t, int slot) {
  return t != nullptr && t->tdatum[slot] != nullptr && t->tdatum[slot]->fld != nullptr;
}

// Adds rel's attributes to result, renaming the ones already taken with
// rel's name when rename is set. False when the 55-attribute limit was met:
// error 16 is reported, the open walk released and the rest skipped.
bool add_attributes(relation* result, relation* rel, name_list& names, bool rename) {
  for (const field& fld : rel->fields) {
    if (result->attribute_count >= max_attributes) {
      errorproc(16, "Current limit set to: " + std::to_string(max_attributes));
      return false;
    }
    bstr<25> name = fld.name;
    if (rename && field_in_list(names, name)) name = relation_name(rel) + "." + name;
    field_write(result, name, fld.type);
    names.push_back(name);
  }
  return true;
}

}  // namespace

std::string result_name_or_random(std::string_view result_name, int length) {
  if (result_name.empty()) return random_name(length);
  return std::string(result_name);
}

relation* create_result_like(database* db, relation* rel, std::string_view result_name) {
  std::string name = result_name_or_random(result_name, long_result_name);
  if (rel == nullptr) return nullptr;
  relation* result = relation_Create(db, name, true);
  if (result == nullptr) return nullptr;
  name_list names;
  add_attributes(result, rel, names, false);
  relation_close_files(result);
  return result;
}

relation* create_result_pair(database* db, relation* rel1, relation* rel2,
                             std::string_view result_name) {
  std::string name = result_name_or_random(result_name, short_result_name);
  if (rel1 == nullptr || rel2 == nullptr) return nullptr;
  relation* result = relation_Create(db, name, true);
  if (result == nullptr) return nullptr;
  name_list names;
  if (add_attributes(result, rel1, names, false)) add_attributes(result, rel2, names, true);
  relation_close_files(result);
  return result;
}

void combine_into(const tuple* tuple1, const tuple* tuple2, tuple* target) {
  if (target == nullptr) return;
  int slot = 1;
  for (const tuple* from : {tuple1, tuple2}) {
    for (int i = 1; i <= max_attributes && has_definition(from, i); ++i) {
      if (slot > max_attributes || !has_definition(target, slot)) return;
      target->tdatum[slot]->value = from->tdatum[i]->value;
      ++slot;
    }
  }
}

void copy_values(const tuple* from, tuple* to) {
  for (int i = 1; i <= max_attributes && has_definition(from, i); ++i) {
    if (!has_definition(to, i)) return;
    to->tdatum[i]->value = from->tdatum[i]->value;
  }
}

void write_copies(relation* rel, tuple* work) {
  tuple_scan* scan = scan_open(rel);
  for (tuple* t = scan_next(scan); t != nullptr; t = scan_next(scan)) {
    copy_values(t, work);
    file_pos position = 0;
    tuple_write(work, position);
  }
  scan_close(scan);
}

relation* duplicate_relation(database* db, relation* rel, std::string_view result_name) {
  relation* result = create_result_like(db, rel, result_name);
  if (result == nullptr) return nullptr;
  tuple* work = tuple_new(result);
  tuple_file_buffer(result);
  write_copies(rel, work);
  tuple_file_flush(result);
  tuple_dispose(work);
  return result;
}

relation* display_relation(relation* rel) {
  if (rel == nullptr) {
    errorproc(12, "");
    return nullptr;
  }
  out_writeln("Relation: " + relation_name(rel));
  tuple_scan* scan = scan_open(rel);
  tuple* t = scan_next(scan);
  fields_heading(rel);
  for (; t != nullptr; t = scan_next(scan)) tuple_display(t);
  scan_close(scan);
  return rel;
}

void first_tuple_text(relation* rel, std::string& text) {
  text.clear();
  if (rel == nullptr) {
    errorproc(12, "");
    return;
  }
  tuple_scan* scan = scan_open(rel);
  tuple* t = scan_next(scan);
  if (t != nullptr) text = tuple_string(t);
  scan_close(scan);
}
