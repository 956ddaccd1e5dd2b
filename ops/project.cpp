// project: the listed attributes of one operand, in list order, each with the
// operand attribute's name and type; a name listed twice gives two attributes.
// The values are taken through a table of slot positions made once from the
// operand's first tuple; duplicates of the projection are dropped by the
// result's hash table.
#include "ops/project.h"

#include <algorithm>
#include <string>
#include <vector>

#include "access/store.h"
#include "ops/operators.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/errors.h"
#include "support/text.h"

namespace {

struct attribute {
  bstr<25> name;          // as stored in the definition file
  std::uint8_t type = 0;  // its type
};

// rel's definitions, read in one walk.
std::vector<attribute> attributes_of(relation* rel) {
  std::vector<attribute> list;
  for (const field& fld : rel->fields) list.push_back({fld.name, fld.type});
  return list;
}

void report_limit() {
  errorproc(16, "Current limit set to: " + std::to_string(max_attributes));
}

// The first slot of t whose attribute is named name, or 0.
int slot_named(const tuple* t, const std::string& name) {
  for (int i = 1; i <= max_attributes; ++i) {
    if (t->tdatum[i] == nullptr || t->tdatum[i]->fld == nullptr) break;
    if (t->tdatum[i]->fld->name == name) return i;
  }
  return 0;
}

// Reports error 5 for every listed name that is no attribute of known.
bool attributes_known(const std::vector<attribute>& known, std::string list) {
  bool all_known = true;
  for (std::string word = cut_word(list, ' '); !word.empty(); word = cut_word(list, ' ')) {
    std::string wanted = upper_case(word);
    bool found = std::any_of(known.begin(), known.end(),
                             [&](const attribute& a) { return a.name == wanted; });
    if (!found) errorproc(5, "Project: " + wanted);
    all_known = all_known && found;
  }
  return all_known;
}

}  // namespace

relation* create_result_project(database* db, relation* rel, std::string_view attributes,
                                std::string_view result_name) {
  if (rel == nullptr) return nullptr;
  std::string name = result_name_or_random(result_name, short_result_name);
  relation* result = relation_Create(db, name, true);
  if (result == nullptr) return nullptr;
  std::vector<attribute> known = attributes_of(rel);
  std::string list(attributes);
  for (std::string word = cut_word(list, ' '); !word.empty(); word = cut_word(list, ' ')) {
    std::string wanted = upper_case(word);
    for (const attribute& a : known) {
      if (!(a.name == wanted)) continue;
      if (result->attribute_count >= max_attributes) {
        report_limit();
        relation_close_files(result);
        return result;
      }
      field_write(result, a.name, a.type);
      break;
    }
  }
  relation_close_files(result);
  return result;
}

relation* project(database* db, relation* rel, std::string_view attributes,
                  std::string_view result_name) {
  // A name the operand does not have stops the projection before anything is made.
  if (rel == nullptr || !attributes_known(attributes_of(rel), std::string(attributes)))
    return nullptr;
  std::vector<int> positions;
  relation* result = create_result_project(db, rel, attributes, result_name);
  if (result == nullptr) return nullptr;

  tuple_scan* scan = scan_open(rel);
  tuple* t = scan_next(scan);
  std::string list(attributes);
  if (t != nullptr) {
    for (std::string word = cut_word(list, ' '); !word.empty(); word = cut_word(list, ' ')) {
      std::string wanted = upper_case(word);
      int slot = slot_named(t, wanted);
      if (slot == 0) {
        errorproc(5, "Project: " + wanted);
      } else if (static_cast<int>(positions.size()) < max_attributes) {
        positions.push_back(slot);
      }
    }
  }
  // A projection on no attribute has no tuple that could be stored.
  if (positions.empty()) {
    scan_close(scan);
    return result;
  }

  tuple* work = tuple_new(result);
  tuple_file_buffer(result);
  while (t != nullptr) {
    for (std::size_t k = 0; k < positions.size(); ++k) {
      datum* target = work->tdatum[k + 1];
      if (target != nullptr) target->value = t->tdatum[positions[k]]->value;
    }
    file_pos position = 0;
    tuple_write(work, position);
    t = scan_next(scan);
  }
  scan_close(scan);
  tuple_dispose(work);
  tuple_file_flush(result);
  return result;
}
