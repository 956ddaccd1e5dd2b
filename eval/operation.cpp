// The operator table. Rows are in code order; each runs one operator of ops/
// or the catalogue's RENAME.
#include "eval/operation.h"

#include "access/store.h"
#include "ops/grouping.h"
#include "ops/indexed.h"
#include "ops/join.h"
#include "ops/natural.h"
#include "ops/operators.h"
#include "ops/outer.h"
#include "ops/project.h"
#include "ops/select.h"
#include "ops/setops.h"
#include "ops/sorting.h"
#include "storage/relation.h"
#include "support/errors.h"

namespace {

// The adapters from an operation's operands to its operator, one for each
// shape of operator: the table names the operator, the adapter passes it the
// fields of operation_args that its form fills.
using one_operand = relation* (*)(database*, relation*, std::string_view);
using one_operand_and_text = relation* (*)(database*, relation*, std::string_view,
                                           std::string_view);
using two_operands = relation* (*)(database*, relation*, relation*, std::string_view);
using two_operands_and_text = relation* (*)(database*, relation*, relation*, std::string_view,
                                            std::string_view);

// The operator is a template argument, so each instantiation is a plain function of type
// operation_function that the table can point to. The right operand and both texts are ignored.
template <one_operand op>
relation* run_one(database* db, const operation_args& a, std::string_view name) {
  return op(db, a.left, name);
}

// Serves the operators whose condition or attribute list comes in a.text. That is a view, so the
// caller's string must outlive the call.
template <one_operand_and_text op>
relation* run_one_text(database* db, const operation_args& a, std::string_view name) {
  return op(db, a.left, a.text, name);
}

template <two_operands op>
relation* run_two(database* db, const operation_args& a, std::string_view name) {
  return op(db, a.left, a.right, name);
}

// Also serves the forms whose third group is optional: the operator is called the same way, and
// EXPLAIN, for one, passes an empty text when the group was not given.
template <two_operands_and_text op>
relation* run_two_text(database* db, const operation_args& a, std::string_view name) {
  return op(db, a.left, a.right, a.text, name);
}

// Makes no new relation: it hands back the operand's own pointer and ignores the result name. A
// caller that removes results must compare pointers first, as EXPLAIN does, or it would remove the
// operand.
relation* run_display(database*, const operation_args& a, std::string_view) {
  display_relation(a.left);
  return a.left;
}

// Works on names alone: left_text is the old name, text the new one, and both operand pointers
// stay unread.
relation* run_rename(database* db, const operation_args& a, std::string_view) {
  return relation_rename_indexed(db, a.left_text, a.text);
}

using form = operand_form;

// Fields are filled by position, so swapping the two flags would still compile. All adapters have
// the same type too, so the compiler does not check that a row's form suits its adapter: a
// two-operand adapter on a row of form one would read a right operand nobody filled.
const operation_entry operations[] = {
    {code_display, form::one, true, true, "DISPLAY", run_display},
    {code_project, form::one_and_text, true, false, "PROJECT", run_one_text<project>},
    {code_union, form::two, true, false, "UNION", run_two<union_>},
    {code_join, form::two_and_text, true, false, "JOIN", run_two_text<join>},
    {code_intersect, form::two, true, false, "INTERSECT", run_two<intersect>},
    {code_difference, form::two, true, false, "DIFFERENCE", run_two<difference>},
    {code_product, form::two, true, false, "PRODUCT", run_two<product>},
    {code_select, form::one_and_text, true, false, "SELECT", run_one_text<select>},
    // Error 19 has always named the sort-merge join JOIN.
    {code_smjoin, form::two_and_text, true, false, "JOIN", run_two_text<smjoin>},
    {code_rename, form::names, false, false, "RENAME", run_rename},
    {code_duplicate, form::one, false, false, "DUPLICATE", run_one<duplicate_relation>},
    {code_njoin, form::two, true, false, "NJOIN", run_two<njoin>},
    {code_divide, form::two, true, false, "DIVIDE", run_two<divide>},
    {code_semijoin, form::two_and_optional_text, true, false, "SEMIJOIN", run_two_text<semijoin>},
    {code_antijoin, form::two_and_optional_text, true, false, "ANTIJOIN", run_two_text<antijoin>},
    {code_leftjoin, form::two_and_text, true, false, "LEFTJOIN", run_two_text<leftjoin>},
    {code_rightjoin, form::two_and_text, true, false, "RIGHTJOIN", run_two_text<rightjoin>},
    {code_fulljoin, form::two_and_text, true, false, "FULLJOIN", run_two_text<fulljoin>},
    {code_group, form::one_and_text, true, false, "GROUP", run_one_text<group_by>},
    {code_sort, form::one_and_text, true, false, "SORT", run_one_text<sort_by>},
};

}  // namespace

// Returns a pointer into the constant table, valid for the whole run and not to be freed. The
// first match wins, so a second row with the same code would never be reached.
const operation_entry* operation_find(command_code code) {
  for (const operation_entry& e : operations)
    if (e.code == code) return &e;
  return nullptr;
}

relation* apply_operation(database* db, command_code code, const operation_args& args,
                          std::string_view result_name) {
  const operation_entry* e = operation_find(code);
  if (e == nullptr) {
    errorproc(38, "Can't determine operation");
    return nullptr;
  }
  // Operands are passed on without a check against the row's form; filling the right fields is the
  // caller's part.
  return e->apply(db, args, result_name);
}

int operand_count(operand_form f) {
  switch (f) {
    case form::one:
    case form::one_and_text:
      return 1;
    case form::two:
    case form::two_and_text:
    case form::two_and_optional_text:
      return 2;
    case form::names:
      return 0;
  }
  // Reached only by a value outside the enumerators, as the switch has no default.
  return 0;
}

// False for names, although RENAME reads a.text: its texts stand in place of operands, not after
// them.
bool takes_text(operand_form f) {
  return f == form::one_and_text || takes_third_group(f);
}

bool takes_third_group(operand_form f) {
  return f == form::two_and_text || f == form::two_and_optional_text;
}

// The bang code is tested by itself because it has no row; given to apply_operation it would end
// in error 38.
bool is_expression_code(command_code code) {
  return code == code_bang || operation_find(code) != nullptr;
}
