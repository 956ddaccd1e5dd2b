// The operators that work through indexes: the sort-merge join, which walks
// one index on each operand in key order and pairs the tuples whose join
// values are equal, and IDXPRINT, which lists a relation in the order of one
// of its indexes. Tuples are read by their byte positions in the tuple files.
#include "ops/indexed.h"

#include <string>
#include <vector>

#include "access/store.h"
#include "ops/datatype.h"
#include "ops/operators.h"
#include "ops/select.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/text.h"

namespace {

// The first comparison does not name the join attributes as REL.ATTRIBUTE
// (attribute not found), or names other relations than the operands
// (relation not found); an index that cannot be had (general error).
constexpr unsigned smjoin_attribute_error = 5;
constexpr unsigned smjoin_relation_error = 14;
constexpr unsigned smjoin_index_error = 39;

// One operand of the first comparison: Q.A split into its relation name and
// the first word after the point. False when there is no point.
bool qualified_operand(std::string& text, std::string& qualifier, std::string& attribute) {
  std::string operand;
  get_operand(operand, text);
  std::size_t dot = operand.find('.');
  if (dot == std::string::npos) return false;
  qualifier = operand.substr(0, dot);
  trim_leading(qualifier);
  trim_trailing(qualifier);
  attribute = first_word(operand.substr(dot + 1), ' ');
  return !qualifier.empty() && !attribute.empty();
}

// rel's index on attribute alone, or nil. An index of two key attributes is
// passed over: its keys are not in the order of the first attribute's
// values (a key is the smaller when any one of its values is), and the merge
// needs that order.
idx_ref_node* single_key_index(relation* rel, const std::string& attribute) {
  idx_ref_node* d = index_find_key(index_list, rel, attribute);
  while (d != nullptr && !(d->primary_keys[1] == attribute && d->primary_keys[2].empty() &&
                           d->secondary_keys[1].empty() && d->secondary_keys[2].empty()))
    d = index_find_next(d);
  return d;
}

// The index of rel on attribute; when there is none, one is registered for
// the relation named name and built over its tuples.
idx_ref_node* index_found_or_built(database* db, relation* rel, const std::string& name,
                                   const std::string& attribute) {
  idx_ref_node* d = single_key_index(rel, attribute);
  if (d != nullptr) return d;
  bstr<25> primary[3];
  bstr<25> secondary[3];
  key_names_clear(primary);
  key_names_clear(secondary);
  primary[1] = attribute;
  idx_ref_node* made = index_register(index_list, db, name, primary, secondary, nullptr);
  index_build(name, db, made);
  return single_key_index(rel, attribute);
}

// One side of the merge: a walk over an index and the tuple at its key.
struct merge_side {
  relation* rel = nullptr;     // the operand the index belongs to
  np_stack* stack = nullptr;   // the walk's stack; owned, disposed by side_end
  idx_node* node = nullptr;    // current key's node, nil when the walk is over
  int slot = 0;                // current key's number in node
  tuple_scan* scan = nullptr;  // reads the relation's tuples by position; owned
  tuple* t = nullptr;          // the tuple at the current key (the scan's)
  std::vector<tuple*> taken;   // tuples taken over from the scan; owned
  int p = 0;                   // slot of the join attribute in t, 0 when none
};

file_pos key_position(const merge_side& s) {
  return s.node->keys[s.slot].position;
}

std::string join_value(const merge_side& s) {
  if (s.t == nullptr || s.p == 0) return "";
  return s.t->tdatum[s.p]->value;
}

void side_begin(merge_side& s, relation* rel, idx_ref_node* d, const std::string& attribute) {
  s.rel = rel;
  s.stack = np_create_stack();
  s.node = tree_first(d->root, s.slot, s.stack);
  if (s.node == nullptr) return;
  s.scan = scan_open(rel);
  s.t = scan_at(s.scan, key_position(s));
  s.p = tff(s.t, attribute);
}

// Steps to the next key and reads its tuple.
void side_step(merge_side& s) {
  s.node = tree_next(s.node, s.slot, s.stack);
  if (s.node != nullptr) s.t = scan_at(s.scan, key_position(s));
}

// The current tuple, taken over from the scan so that the next step does
// not overwrite it; it stays valid until side_end.
tuple* side_keep(merge_side& s) {
  tuple* kept = scan_take(s.scan);
  s.taken.push_back(kept);
  return kept;
}

void side_end(merge_side& s) {
  for (tuple*& kept : s.taken) tuple_dispose(kept);
  scan_close(s.scan);
  np_stack_dispose(s.stack);
}

}  // namespace

relation* smjoin(database* db, relation* rel1, relation* rel2, std::string_view condition,
                 std::string_view result_name) {
  if (rel1 == nullptr || rel2 == nullptr) return nullptr;

  // The join attributes come from the first comparison, Q1.A1 op Q2.A2.
  std::string rest(condition);
  std::string q1, a1, q2, a2;
  bool formed = qualified_operand(rest, q1, a1) && qualified_operand(rest, q2, a2);
  if (!formed) {
    errorproc(smjoin_attribute_error,
              "SMJOIN: the first comparison must read REL1.ATTRIBUTE = REL2.ATTRIBUTE");
    return nullptr;
  }
  q1 = upper_case(q1);
  q2 = upper_case(q2);
  if (q1 != relation_name(rel1) || q2 != relation_name(rel2) || relation_find(db, q2) == nullptr) {
    errorproc(smjoin_relation_error, "SMJOIN: the first comparison must name " +
                                         relation_name(rel1) + " and then " + relation_name(rel2) +
                                         ", not " + q1 + " and " + q2);
    return nullptr;
  }

  // A condition too long to be used, or one naming an attribute the operands
  // do not have, stops the join before anything is made.
  condition_list list;
  build_condition_list(std::string(condition), list);
  if (list.too_long) return nullptr;
  if (!condition_attributes_known(list, rel1, rel2, "SMJOIN")) return nullptr;

  relation* result = create_result_pair(db, rel1, rel2, result_name);
  if (result == nullptr) return nullptr;

  idx_ref_node* index1 = index_found_or_built(db, rel1, q1, a1);
  idx_ref_node* index2 = index_found_or_built(db, relation_find(db, q2), q2, a2);
  if (index1 == nullptr || index2 == nullptr) {
    errorproc(smjoin_index_error, "SMJOIN: the index of " +
                                      (index1 == nullptr ? q1 + " on " + a1 : q2 + " on " + a2) +
                                      " cannot be found; the result is empty");
    return result;
  }

  merge_side s1, s2;
  tuple* work = tuple_new(result);
  tuple_file_buffer(result);
  side_begin(s1, rel1, index1, a1);
  side_begin(s2, rel2, index2, a2);
  std::vector<tuple*> collected;
  while (s1.node != nullptr && s2.node != nullptr) {
    // Align: step the side with the smaller join value.
    while (s1.node != nullptr && s2.node != nullptr) {
      int order = text_compare(join_value(s1), join_value(s2));
      if (order == 0) break;
      if (order < 0)
        side_step(s1);
      else
        side_step(s2);
    }
    if (s1.node == nullptr || s2.node == nullptr) break;

    // Collect the tuples of rel2 that hold with the group's first tuple.
    // Collection also ends at the group's last join value: in a join of a
    // relation with itself both names of the first comparison refer to the
    // first tuple, so that comparison alone would never end the group.
    std::string key = join_value(s1);
    while (s2.node != nullptr && join_value(s2) == key && condition_holds(list, s1.t, s2.t)) {
      collected.push_back(side_keep(s2));
      side_step(s2);
    }

    // Emit every tuple of the group with every collected one.
    while (s1.node != nullptr && join_value(s1) == key) {
      for (tuple* c : collected) {
        combine_into(s1.t, c, work);
        file_pos position = 0;
        tuple_write(work, position);
      }
      side_step(s1);
    }
    for (tuple*& c : s2.taken) tuple_dispose(c);
    s2.taken.clear();
    collected.clear();
  }
  side_end(s1);
  side_end(s2);
  tuple_file_flush(result);
  tuple_dispose(work);
  return result;
}

bool index_keys_known(database* db, std::string_view name, const bstr<25> keys[3]) {
  relation* rel = relation_find(db, name);
  if (rel == nullptr) {
    errorproc(smjoin_relation_error, "SPECIDX: " + std::string(name));
    return false;
  }
  bool known = true;
  for (int i = 1; i <= 2; ++i) {
    if (keys[i].empty()) continue;
    if (field_find(rel, keys[i]) == nullptr) {
      errorproc(smjoin_attribute_error, "SPECIDX: " + keys[i]);
      known = false;
    }
  }
  return known;
}

void index_display(database* db, idx_ref_node* index) {
  if (index == nullptr) {
    out_writeln("No such index. SPECIDX makes one; INDEXES lists them.");
    return;
  }
  relation* rel = relation_find(db, index->indexed_relation);
  if (rel == nullptr) return;
  np_stack* stack = np_create_stack();
  int slot = 0;
  idx_node* node = tree_first(index->root, slot, stack);
  tuple_scan* scan = scan_open(rel);
  for (; node != nullptr; node = tree_next(node, slot, stack))
    tuple_display(scan_at(scan, node->keys[slot].position));
  scan_close(scan);
  np_stack_dispose(stack);
}
