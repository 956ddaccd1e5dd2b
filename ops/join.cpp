// product and join by nested loops: the second operand's file is read again
// from its first tuple for every tuple of the first, and each pair is put
// together in one work tuple of the result. The join's condition is taken
// apart once; unqualified names and names qualified with the first operand's
// name refer to its tuple, any other qualifier to the second's.
#include "ops/join.h"

#include <string>

#include "ops/operators.h"
#include "ops/select.h"
#include "storage/relation.h"
#include "storage/tuple.h"

namespace {

// Writes every pair (t1, t2) for which the condition holds (every pair when
// list is nil) into result, rel1's tuples in the outer loop.
void write_pairs(relation* rel1, relation* rel2, condition_list* list, relation* result) {
  tuple* work = tuple_new(result);
  tuple_file_buffer(result);
  tuple_scan* outer = scan_open(rel1);
  for (tuple* t1 = scan_next(outer); t1 != nullptr; t1 = scan_next(outer)) {
    tuple_scan* inner = scan_open(rel2);
    for (tuple* t2 = scan_next(inner); t2 != nullptr; t2 = scan_next(inner)) {
      if (list != nullptr && !condition_holds(*list, t1, t2)) continue;
      combine_into(t1, t2, work);
      file_pos position = 0;
      tuple_write(work, position);
    }
    scan_close(inner);
  }
  scan_close(outer);
  tuple_file_flush(result);
  tuple_dispose(work);
}

}  // namespace

relation* product(database* db, relation* rel1, relation* rel2, std::string_view result_name) {
  relation* result = create_result_pair(db, rel1, rel2, result_name);
  if (result == nullptr) return nullptr;
  write_pairs(rel1, rel2, nullptr, result);
  return result;
}

relation* join(database* db, relation* rel1, relation* rel2, std::string_view condition,
               std::string_view result_name) {
  // A condition that cannot be used stops the join before anything is made.
  condition_list list;
  build_condition_list(std::string(condition), list);
  if (list.too_long) return nullptr;
  if (rel1 != nullptr && rel2 != nullptr && !condition_attributes_known(list, rel1, rel2, "Join"))
    return nullptr;
  relation* result = create_result_pair(db, rel1, rel2, result_name);
  if (result == nullptr) return nullptr;
  write_pairs(rel1, rel2, &list, result);
  return result;
}
