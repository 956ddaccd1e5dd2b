// product and join by nested loops: for every tuple of the first operand the
// tuples of the second are gone through in their file order, and each pair is
// put together in one work tuple of the result. The second operand is read
// once into memory; the tuples read are counted as if it were read again for
// every tuple of the first, as the loop reads it. A join on one equality of
// an attribute of each operand finds the partners of a tuple by value
// instead, in the same order. The join's condition is taken apart once;
// unqualified names and names qualified with the first operand's name refer
// to its tuple, any other qualifier to the second's.
#include "ops/join.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "access/store.h"
#include "ops/datatype.h"
#include "ops/operators.h"
#include "ops/rows.h"
#include "ops/select.h"
#include "platform/system.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/settings.h"

namespace {

// The tuples of a relation held in memory, in file order.
struct held_relation {
  std::vector<tuple*> tuples;
  long reads = 0;  // tuples one scan of the relation counts as read
};

held_relation hold(relation* rel) {
  held_relation held;
  std::int16_t counted = run_state.tuples_read;
  held.tuples = hold_tuples(rel);
  held.reads = static_cast<std::uint16_t>(run_state.tuples_read - counted);
  run_state.tuples_read = counted;
  return held;
}

void count_reads(long reads) {
  run_state.tuples_read = static_cast<std::int16_t>(
      static_cast<std::uint16_t>(run_state.tuples_read) + static_cast<std::uint16_t>(reads));
}

void write_pair(const tuple* t1, const tuple* t2, tuple* work) {
  combine_into(t1, t2, work);
  file_pos position = 0;
  tuple_write(work, position);
}

// Partners by value of one attribute of the second operand: the held tuples'
// numbers in file order under each value (numbers by their value).
struct partner_index {
  bool usable = false;
  bool numeric = false;
  int slot1 = 0;
  std::unordered_map<std::string_view, std::vector<std::size_t>> by_text;
  std::unordered_map<double, std::vector<std::size_t>> by_number;
};

// Makes the index when the condition is one equality between the operands;
// for numbers only when every value of the second operand is one, so that no
// pair would have reported a value that is not.
void index_partners(partner_index& index, condition_list& list, const tuple* t1,
                    const held_relation& held) {
  int slot2 = 0;
  if (held.tuples.empty() ||
      !condition_single_equality(list, t1, held.tuples[0], index.slot1, slot2, index.numeric))
    return;
  for (std::size_t i = 0; i < held.tuples.size(); ++i) {
    std::string_view value = held.tuples[i]->tdatum[slot2]->value.str();
    if (!index.numeric) {
      index.by_text[value].push_back(i);
      continue;
    }
    double number = 0;
    if (!text_to_number(value, number)) return;
    index.by_number[number == 0 ? 0.0 : number].push_back(i);
  }
  index.usable = true;
}

// The partners of t1 by value; false when t1's value must go through every
// pair (a value that is no number reports itself for every pair).
bool partners_of(const partner_index& index, const tuple* t1,
                 const std::vector<std::size_t>*& found) {
  static const std::vector<std::size_t> none;
  std::string_view value = t1->tdatum[index.slot1]->value.str();
  found = &none;
  if (!index.numeric) {
    auto at = index.by_text.find(value);
    if (at != index.by_text.end()) found = &at->second;
    return true;
  }
  double number = 0;
  if (!text_to_number(value, number)) return false;
  auto at = index.by_number.find(number == 0 ? 0.0 : number);
  if (at != index.by_number.end()) found = &at->second;
  return true;
}

// Writes every pair (t1, t2) for which the condition holds (every pair when
// list is nil) into result, rel1's tuples in the outer loop.
void write_pairs(relation* rel1, relation* rel2, condition_list* list, relation* result) {
  tuple* work = tuple_new(result);
  tuple_file_buffer(result);
  held_relation inner;
  bool held = false;
  partner_index index;
  tuple_scan* outer = scan_open(rel1);
  for (tuple* t1 = scan_next(outer); t1 != nullptr; t1 = scan_next(outer)) {
    if (!held) {
      inner = hold(rel2);
      held = true;
      if (list != nullptr && !settings.trace) index_partners(index, *list, t1, inner);
    }
    count_reads(inner.reads);
    const std::vector<std::size_t>* partners = nullptr;
    if (index.usable && partners_of(index, t1, partners)) {
      for (std::size_t i : *partners) write_pair(t1, inner.tuples[i], work);
      continue;
    }
    for (const tuple* t2 : inner.tuples) {
      // The interrupt key stops the pairs as it stops a scan of the operand.
      if (interrupt_stops_scans()) break;
      if (list != nullptr && !condition_holds(*list, t1, t2)) continue;
      write_pair(t1, t2, work);
    }
  }
  scan_close(outer);
  release_tuples(inner.tuples);
  tuple_file_flush(result);
  tuple_dispose(work);
}

}  // namespace

bool join_condition(std::string_view condition, relation* rel1, relation* rel2,
                    condition_list& list) {
  build_condition_list(std::string(condition), list);
  if (list.too_long) return false;
  return rel1 == nullptr || rel2 == nullptr || condition_attributes_known(list, rel1, rel2, "Join");
}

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
  if (!join_condition(condition, rel1, rel2, list)) return nullptr;
  relation* result = create_result_pair(db, rel1, rel2, result_name);
  if (result == nullptr) return nullptr;
  write_pairs(rel1, rel2, &list, result);
  return result;
}
