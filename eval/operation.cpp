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

relation* run_display(database*, const operation_args& a, std::string_view) {
  display_relation(a.left);
  return a.left;
}

relation* run_project(database* db, const operation_args& a, std::string_view name) {
  return project(db, a.left, a.text, name);
}

relation* run_union(database* db, const operation_args& a, std::string_view name) {
  return union_(db, a.left, a.right, name);
}

relation* run_join(database* db, const operation_args& a, std::string_view name) {
  return join(db, a.left, a.right, a.text, name);
}

relation* run_intersect(database* db, const operation_args& a, std::string_view name) {
  return intersect(db, a.left, a.right, name);
}

relation* run_difference(database* db, const operation_args& a, std::string_view name) {
  return difference(db, a.left, a.right, name);
}

relation* run_product(database* db, const operation_args& a, std::string_view name) {
  return product(db, a.left, a.right, name);
}

relation* run_select(database* db, const operation_args& a, std::string_view name) {
  return select(db, a.left, a.text, name);
}

relation* run_smjoin(database* db, const operation_args& a, std::string_view name) {
  return smjoin(db, a.left, a.right, a.text, name);
}

relation* run_rename(database* db, const operation_args& a, std::string_view) {
  return relation_rename_indexed(db, a.left_text, a.text);
}

relation* run_duplicate(database* db, const operation_args& a, std::string_view name) {
  return duplicate_relation(db, a.left, name);
}

relation* run_njoin(database* db, const operation_args& a, std::string_view name) {
  return njoin(db, a.left, a.right, name);
}

relation* run_divide(database* db, const operation_args& a, std::string_view name) {
  return divide(db, a.left, a.right, name);
}

relation* run_semijoin(database* db, const operation_args& a, std::string_view name) {
  return semijoin(db, a.left, a.right, a.text, name);
}

relation* run_antijoin(database* db, const operation_args& a, std::string_view name) {
  return antijoin(db, a.left, a.right, a.text, name);
}

relation* run_leftjoin(database* db, const operation_args& a, std::string_view name) {
  return leftjoin(db, a.left, a.right, a.text, name);
}

relation* run_rightjoin(database* db, const operation_args& a, std::string_view name) {
  return rightjoin(db, a.left, a.right, a.text, name);
}

relation* run_fulljoin(database* db, const operation_args& a, std::string_view name) {
  return fulljoin(db, a.left, a.right, a.text, name);
}

relation* run_group(database* db, const operation_args& a, std::string_view name) {
  return group_by(db, a.left, a.text, name);
}

relation* run_sort(database* db, const operation_args& a, std::string_view name) {
  return sort_by(db, a.left, a.text, name);
}

using form = operand_form;

const operation_entry operations[] = {
    {code_display, form::one, true, true, "DISPLAY", run_display},
    {code_project, form::one_and_text, true, false, "PROJECT", run_project},
    {code_union, form::two, true, false, "UNION", run_union},
    {code_join, form::two_and_text, true, false, "JOIN", run_join},
    {code_intersect, form::two, true, false, "INTERSECT", run_intersect},
    {code_difference, form::two, true, false, "DIFFERENCE", run_difference},
    {code_product, form::two, true, false, "PRODUCT", run_product},
    {code_select, form::one_and_text, true, false, "SELECT", run_select},
    // Error 19 has always named the sort-merge join JOIN.
    {code_smjoin, form::two_and_text, true, false, "JOIN", run_smjoin},
    {code_rename, form::names, false, false, "RENAME", run_rename},
    {code_duplicate, form::one, false, false, "DUPLICATE", run_duplicate},
    {code_njoin, form::two, true, false, "NJOIN", run_njoin},
    {code_divide, form::two, true, false, "DIVIDE", run_divide},
    {code_semijoin, form::two_and_optional_text, true, false, "SEMIJOIN", run_semijoin},
    {code_antijoin, form::two_and_optional_text, true, false, "ANTIJOIN", run_antijoin},
    {code_leftjoin, form::two_and_text, true, false, "LEFTJOIN", run_leftjoin},
    {code_rightjoin, form::two_and_text, true, false, "RIGHTJOIN", run_rightjoin},
    {code_fulljoin, form::two_and_text, true, false, "FULLJOIN", run_fulljoin},
    {code_group, form::one_and_text, true, false, "GROUP", run_group},
    {code_sort, form::one_and_text, true, false, "SORT", run_sort},
};

}  // namespace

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
  return 0;
}

bool takes_text(operand_form f) {
  return f == form::one_and_text || takes_third_group(f);
}

bool takes_third_group(operand_form f) {
  return f == form::two_and_text || f == form::two_and_optional_text;
}

bool is_expression_code(command_code code) {
  return code == code_bang || operation_find(code) != nullptr;
}
