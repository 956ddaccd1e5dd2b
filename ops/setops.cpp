// union, intersect and difference. Compatibility asks for equal attribute
// counts and every name of the first operand among the second's; types are
// not compared. Results take the second operand's attributes and receive
// values by position. Membership in the other operand is tested through a
// hash table of its tuple keys that lives for one call.
#include "ops/setops.h"

#include <algorithm>
#include <string>
#include <vector>

#include "access/hashing.h"
#include "access/store.h"
#include "ops/operators.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/errors.h"

namespace {

std::vector<bstr<25>> names_of(relation* rel) {
  std::vector<bstr<25>> names;
  for (const field& fld : rel->fields) names.push_back(fld.name);
  return names;
}

// Error 9 for incompatible operands; true when they are compatible.
bool check_compatible(relation* rel1, relation* rel2, const char* what) {
  if (union_compatible(rel1, rel2)) return true;
  errorproc(9, std::string(what) + relation_name(rel1) + " and " + relation_name(rel2));
  return false;
}

// Writes the tuples of rel whose keys are (wanted) or are not in table.
void write_matching(relation* rel, const hash_table* table, bool wanted, tuple* work) {
  tuple_scan* scan = scan_open(rel);
  std::string made;
  for (tuple* t = scan_next(scan); t != nullptr; t = scan_next(scan)) {
    if (hashing_contains(table, scan_key(scan, made)) != wanted) continue;
    copy_values(t, work);
    file_pos position = 0;
    std::string_view stored;
    if (scan_stored_line_for(scan, work, stored))
      tuple_write_stored(work, stored, position);
    else
      tuple_write(work, position);
  }
  scan_close(scan);
}

// intersect (keys of rel1, tuples of rel2 found) and difference (keys of
// rel2, tuples of rel1 not found).
relation* filtered(database* db, relation* hashed, relation* scanned, bool wanted,
                   std::string_view result_name, relation* like) {
  relation* result = create_result_like(db, like, result_name);
  if (result == nullptr) return nullptr;
  hash_table* table = hash_relation(hashed);
  tuple* work = tuple_new(result);
  tuple_file_buffer(result);
  write_matching(scanned, table, wanted, work);
  tuple_file_flush(result);
  tuple_dispose(work);
  hashing_dispose(table);
  return result;
}

}  // namespace

bool union_compatible(relation* rel1, relation* rel2) {
  if (rel1 == nullptr || rel2 == nullptr) return false;
  if (rel1->attribute_count != rel2->attribute_count) return false;
  std::vector<bstr<25>> names1 = names_of(rel1);
  std::vector<bstr<25>> names2 = names_of(rel2);
  for (const bstr<25>& name : names1)
    if (std::find(names2.begin(), names2.end(), name) == names2.end()) return false;
  return true;
}

relation* union_(database* db, relation* rel1, relation* rel2, std::string_view result_name) {
  if (!check_compatible(rel1, rel2, "Union of: ")) return nullptr;
  relation* result = create_result_like(db, rel2, result_name);
  if (result == nullptr) return nullptr;
  tuple* work = tuple_new(result);
  tuple_file_buffer(result);
  write_copies(rel1, work);
  write_copies(rel2, work);
  tuple_file_flush(result);
  tuple_dispose(work);
  return result;
}

relation* intersect(database* db, relation* rel1, relation* rel2, std::string_view result_name) {
  if (!check_compatible(rel1, rel2, "Intersection of: ")) return nullptr;
  return filtered(db, rel1, rel2, true, result_name, rel2);
}

relation* difference(database* db, relation* rel1, relation* rel2, std::string_view result_name) {
  if (!check_compatible(rel1, rel2, "Difference of: ")) return nullptr;
  return filtered(db, rel2, rel1, false, result_name, rel2);
}
