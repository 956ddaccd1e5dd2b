// Natural join, semi-join, anti-join and division. Matching on the shared
// attributes goes through a table of the second operand's match keys made
// once per call, so each operand is read once; the second operand's rows
// are held in memory for the natural join, and the first operand's for the
// division, which decides about a candidate only after seeing all of it.
// Semi- and anti-join on a condition hold the second operand in memory, as
// JOIN does, and stop at the first partner of each tuple.
#include "ops/natural.h"

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "access/store.h"
#include "ops/join.h"
#include "ops/operators.h"
#include "ops/rows.h"
#include "ops/select.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/errors.h"

namespace {

bool is_blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// The values of one row at the given positions, in that order.
row pick(const row& values, const std::vector<int>& positions) {
  row out;
  out.reserve(positions.size());
  for (int p : positions) out.push_back(values[static_cast<std::size_t>(p)]);
  return out;
}

// The columns of list whose attributes other lacks, in order, numeric where
// INTEGER; each of those attributes is also appended to out.
match_columns attributes_not_in(const attribute_list& list, const attribute_list& other,
                                attribute_list& out) {
  match_columns rest;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (attribute_position(other, list[i].name) >= 0) continue;
    rest.columns.push_back(static_cast<int>(i));
    rest.numeric.push_back(list[i].type == type_integer);
    out.push_back(list[i]);
  }
  return rest;
}

// Semi- or anti-join on the shared attributes: the rows of rel1 whose key
// is (wanted) or is not among rel2's keys.
relation* match_shared(database* db, relation* rel1, relation* rel2, bool wanted,
                       std::string_view result_name) {
  attribute_list list1 = relation_attributes(rel1);
  match_columns on1, on2;
  shared_attributes(list1, relation_attributes(rel2), on1, on2);
  relation* result = create_result_from(db, list1, result_name, long_result_name);
  if (result == nullptr) return nullptr;
  std::unordered_set<std::string> keys;
  std::string key;
  for (const row& r : relation_rows(rel2)) {
    if (match_key(r, on2, key)) keys.insert(key);
  }
  tuple* work = tuple_new(result);
  tuple_file_buffer(result);
  for (const row& r : relation_rows(rel1)) {
    bool partnered = match_key(r, on1, key) && keys.count(key) > 0;
    if (partnered == wanted) write_row(work, r);
  }
  tuple_file_flush(result);
  tuple_dispose(work);
  return result;
}

// True when some tuple of rel2 (held) makes the condition hold with t1.
bool has_partner(condition_list& list, const tuple* t1, const std::vector<tuple*>& rel2) {
  for (const tuple* t2 : rel2) {
    if (condition_holds(list, t1, t2)) return true;
  }
  return false;
}

// Semi- or anti-join on a condition.
relation* match_condition(database* db, relation* rel1, relation* rel2, std::string_view condition,
                          bool wanted, std::string_view result_name) {
  condition_list list;
  if (!join_condition(condition, rel1, rel2, list)) return nullptr;
  relation* result =
      create_result_from(db, relation_attributes(rel1), result_name, long_result_name);
  if (result == nullptr) return nullptr;
  std::vector<tuple*> partners = hold_tuples(rel2);
  tuple* work = tuple_new(result);
  tuple_file_buffer(result);
  tuple_scan* scan = scan_open(rel1);
  for (tuple* t1 = scan_next(scan); t1 != nullptr; t1 = scan_next(scan)) {
    if (has_partner(list, t1, partners) != wanted) continue;
    copy_values(t1, work);
    file_pos position = 0;
    tuple_write(work, position);
  }
  scan_close(scan);
  release_tuples(partners);
  tuple_file_flush(result);
  tuple_dispose(work);
  return result;
}

relation* semi_or_anti(database* db, relation* rel1, relation* rel2, std::string_view condition,
                       bool wanted, std::string_view result_name) {
  if (rel1 == nullptr || rel2 == nullptr) return nullptr;
  if (is_blank(condition)) return match_shared(db, rel1, rel2, wanted, result_name);
  return match_condition(db, rel1, rel2, condition, wanted, result_name);
}

// The divisor's tuples, numbered by their match keys.
struct divisor_keys {
  std::map<std::string, std::size_t> numbers;  // a number for each distinct match key
  bool empty = true;         // the divisor has no tuple: every candidate qualifies
  bool unmatchable = false;  // a tuple has an empty value, so no candidate qualifies
};

divisor_keys read_divisor(relation* rel2, const match_columns& on) {
  divisor_keys divisor;
  std::string key;
  for (const row& r : relation_rows(rel2)) {
    divisor.empty = false;
    if (!match_key(r, on, key)) {
      divisor.unmatchable = true;
      continue;
    }
    divisor.numbers.emplace(key, divisor.numbers.size());
  }
  return divisor;
}

// Writes, for each row of rows1 in order, its quotient values when its
// candidate (the row's values on the quotient columns) comes in rows1 with
// every tuple of the divisor; write_row drops the repeats.
void write_quotient(tuple* work, const std::vector<row>& rows1, const match_columns& quotient,
                    const match_columns& divisor1, const divisor_keys& divisor) {
  // For each candidate (by its match key), the divisor tuples it comes with.
  std::unordered_map<std::string, std::set<std::size_t>> covered;
  std::string candidate, key;
  for (const row& r : rows1) {
    if (!match_key(r, quotient, candidate) || !match_key(r, divisor1, key)) continue;
    auto found = divisor.numbers.find(key);
    if (found != divisor.numbers.end()) covered[candidate].insert(found->second);
  }
  for (const row& r : rows1) {
    bool qualifies = divisor.empty;
    if (!qualifies && !divisor.unmatchable && match_key(r, quotient, candidate)) {
      auto found = covered.find(candidate);
      qualifies = found != covered.end() && found->second.size() == divisor.numbers.size();
    }
    if (qualifies) write_row(work, pick(r, quotient.columns));
  }
}

}  // namespace

relation* njoin(database* db, relation* rel1, relation* rel2, std::string_view result_name) {
  if (rel1 == nullptr || rel2 == nullptr) return nullptr;
  attribute_list list1 = relation_attributes(rel1);
  attribute_list list2 = relation_attributes(rel2);
  match_columns on1, on2;
  shared_attributes(list1, list2, on1, on2);
  // The result: rel1's attributes, then those of rel2 that are not shared.
  attribute_list out = list1;
  match_columns rest2 = attributes_not_in(list2, list1, out);
  relation* result = create_result_from(db, out, result_name, short_result_name);
  if (result == nullptr) return nullptr;

  std::vector<row> rows2 = relation_rows(rel2);
  std::unordered_map<std::string, std::vector<std::size_t>> partners;
  std::string key;
  for (std::size_t j = 0; j < rows2.size(); ++j) {
    if (match_key(rows2[j], on2, key)) partners[key].push_back(j);
  }
  tuple* work = tuple_new(result);
  tuple_file_buffer(result);
  for (const row& r1 : relation_rows(rel1)) {
    if (!match_key(r1, on1, key)) continue;
    auto found = partners.find(key);
    if (found == partners.end()) continue;
    for (std::size_t j : found->second) {
      row combined = r1;
      for (int p : rest2.columns) combined.push_back(rows2[j][static_cast<std::size_t>(p)]);
      write_row(work, combined);
    }
  }
  tuple_file_flush(result);
  tuple_dispose(work);
  return result;
}

relation* semijoin(database* db, relation* rel1, relation* rel2, std::string_view condition,
                   std::string_view result_name) {
  return semi_or_anti(db, rel1, rel2, condition, true, result_name);
}

relation* antijoin(database* db, relation* rel1, relation* rel2, std::string_view condition,
                   std::string_view result_name) {
  return semi_or_anti(db, rel1, rel2, condition, false, result_name);
}

relation* divide(database* db, relation* rel1, relation* rel2, std::string_view result_name) {
  if (rel1 == nullptr || rel2 == nullptr) return nullptr;
  attribute_list list1 = relation_attributes(rel1);
  attribute_list list2 = relation_attributes(rel2);
  // The divisor's columns in rel1 (in rel2's order) and the quotient's.
  match_columns divisor1, divisor2;
  shared_attributes(list2, list1, divisor2, divisor1);
  bool fits = !list2.empty() && divisor2.columns.size() == list2.size();
  attribute_list out;
  match_columns quotient = attributes_not_in(list1, list2, out);
  if (!fits || out.empty()) {
    errorproc(9, "Division of: " + relation_name(rel1) + " and " + relation_name(rel2));
    return nullptr;
  }
  relation* result = create_result_from(db, out, result_name, short_result_name);
  if (result == nullptr) return nullptr;
  divisor_keys divisor = read_divisor(rel2, divisor2);
  tuple* work = tuple_new(result);
  tuple_file_buffer(result);
  write_quotient(work, relation_rows(rel1), quotient, divisor1, divisor);
  tuple_file_flush(result);
  tuple_dispose(work);
  return result;
}
