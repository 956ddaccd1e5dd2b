// The outer joins by nested loops, as JOIN: the second operand is read once
// into memory and gone through for every tuple of the first, and every pair
// for which the condition holds is written. A first operand's tuple that
// found no partner follows its (absent) pairs; the second operand's tuples
// that no pair used are written after all pairs, in their file order. The
// condition is taken apart once.
#include "ops/outer.h"

#include <string>
#include <vector>

#include "access/store.h"
#include "ops/join.h"
#include "ops/operators.h"
#include "ops/rows.h"
#include "ops/select.h"
#include "storage/relation.h"
#include "storage/tuple.h"

namespace {

// Which operands keep their unmatched tuples.
struct kept_sides {
  bool left = false;   // rel1's tuples without a partner are written (LEFTJOIN, FULLJOIN)
  bool right = false;  // rel2's tuples without a partner are written (RIGHTJOIN, FULLJOIN)
};

// Fills the result's work tuple: rel1's part from t1 (empty values when t1
// is nil), then rel2's part from t2 (likewise), and writes it.
void write_padded(tuple* work, const tuple* t1, int width1, const tuple* t2, int width2) {
  int slot = 1;
  const tuple* parts[] = {t1, t2};
  const int widths[] = {width1, width2};
  for (int part = 0; part < 2; ++part) {
    for (int i = 1; i <= widths[part]; ++i, ++slot) {
      if (slot > max_attributes || work->tdatum[slot] == nullptr ||
          work->tdatum[slot]->fld == nullptr)
        break;
      const tuple* from = parts[part];
      bool has = from != nullptr && from->tdatum[i] != nullptr;
      work->tdatum[slot]->value = has ? from->tdatum[i]->value.str() : std::string();
    }
  }
  file_pos position = 0;
  tuple_write(work, position);
}

relation* outer_join(database* db, relation* rel1, relation* rel2, std::string_view condition,
                     kept_sides kept, std::string_view result_name) {
  condition_list list;
  if (!join_condition(condition, rel1, rel2, list)) return nullptr;
  relation* result = create_result_pair(db, rel1, rel2, result_name);
  if (result == nullptr) return nullptr;
  const int width1 = rel1->attribute_count;
  const int width2 = rel2->attribute_count;
  std::vector<tuple*> inner = hold_tuples(rel2);
  std::vector<bool> used2(inner.size(), false);  // by the position of rel2's tuples
  tuple* work = tuple_new(result);
  tuple_file_buffer(result);
  tuple_scan* outer = scan_open(rel1);
  for (tuple* t1 = scan_next(outer); t1 != nullptr; t1 = scan_next(outer)) {
    bool partnered = false;
    for (std::size_t i = 0; i < inner.size(); ++i) {
      if (!condition_holds(list, t1, inner[i])) continue;
      partnered = true;
      used2[i] = true;
      write_padded(work, t1, width1, inner[i], width2);
    }
    if (!partnered && kept.left) write_padded(work, t1, width1, nullptr, width2);
  }
  scan_close(outer);
  for (std::size_t i = 0; kept.right && i < inner.size(); ++i) {
    if (!used2[i]) write_padded(work, nullptr, width1, inner[i], width2);
  }
  release_tuples(inner);
  tuple_file_flush(result);
  tuple_dispose(work);
  return result;
}

}  // namespace

relation* leftjoin(database* db, relation* rel1, relation* rel2, std::string_view condition,
                   std::string_view result_name) {
  if (rel1 == nullptr || rel2 == nullptr) return nullptr;
  return outer_join(db, rel1, rel2, condition, {true, false}, result_name);
}

relation* rightjoin(database* db, relation* rel1, relation* rel2, std::string_view condition,
                    std::string_view result_name) {
  if (rel1 == nullptr || rel2 == nullptr) return nullptr;
  return outer_join(db, rel1, rel2, condition, {false, true}, result_name);
}

relation* fulljoin(database* db, relation* rel1, relation* rel2, std::string_view condition,
                   std::string_view result_name) {
  if (rel1 == nullptr || rel2 == nullptr) return nullptr;
  return outer_join(db, rel1, rel2, condition, {true, true}, result_name);
}
