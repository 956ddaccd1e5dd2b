// Operators benchmark: builds EMP (ENO, NAME, DNO) with n tuples, EMP2 of the
// same attributes sharing half of EMP's tuples, DEPT (DNO, DNAME) with 50
// tuples and EMPJ, the first n/10 tuples of EMP, then runs every operator
// once on them (the natural, semi- and anti-join, division, grouping and
// sorting too), calling the algebra directly, and prints for each its time,
// the tuples of its result and the time per input tuple (the tuples of its
// operands), so that doubling n shows whether an operator stays linear.
// The product is left out (its result is quadratic by design); the nested-loop
// join reads DEPT again for every tuple of its first operand, so it runs on
// EMPJ. Usage: kova_operators_bench [n]. Works in a directory of its own under
// TEMP (or /tmp) and removes it at the end.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "access/hashing.h"
#include "access/index.h"
#include "access/store.h"
#include "bench/bench_common.h"
#include "ops/grouping.h"
#include "ops/indexed.h"
#include "ops/join.h"
#include "ops/natural.h"
#include "ops/outer.h"
#include "ops/project.h"
#include "ops/select.h"
#include "ops/setops.h"
#include "ops/sorting.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "storage/dbase.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/settings.h"

namespace {

using bench::clock_type;
using bench::remove_tree;
using bench::seconds_since;

constexpr long dept_count = 50;

// EMP-like relation holding the employees first..last-1, each in department
// ENO mod 50.
relation* make_emp(database* db, const char* name, long first, long last) {
  relation* rel = relation_Create(db, name, false);
  field_write(rel, "ENO", type_integer);
  field_write(rel, "NAME", type_string);
  field_write(rel, "DNO", type_integer);
  relation_close_files(rel);
  tuple* t = tuple_new(rel);
  for (long i = first; i < last; ++i) {
    t->tdatum[1]->value = std::to_string(i);
    t->tdatum[2]->value = "NAME" + std::to_string(i);
    t->tdatum[3]->value = std::to_string(i % dept_count);
    file_pos position = 0;
    tuple_write(t, position);
  }
  tuple_dispose(t, true);
  return rel;
}

relation* make_dept(database* db) {
  relation* rel = relation_Create(db, "DEPT", false);
  field_write(rel, "DNO", type_integer);
  field_write(rel, "DNAME", type_string);
  relation_close_files(rel);
  tuple* t = tuple_new(rel);
  for (long i = 0; i < dept_count; ++i) {
    t->tdatum[1]->value = std::to_string(i);
    t->tdatum[2]->value = "DEPT" + std::to_string(i);
    file_pos position = 0;
    tuple_write(t, position);
  }
  tuple_dispose(t, true);
  return rel;
}

long tuple_count(const relation* rel) {
  return rel == nullptr ? 0 : hashing_count(rel->hash_table);
}

long index_key_count(idx_ref_node* d) {
  long keys = 0;
  np_stack* stack = np_create_stack();
  int slot = 0;
  for (idx_node* node = tree_first(d->root, slot, stack); node != nullptr;
       node = tree_next(node, slot, stack))
    ++keys;
  // tree_next disposes the stack at the end of the walk; an empty tree leaves it.
  if (stack != nullptr) np_stack_dispose(stack);
  return keys;
}

void print_line(const char* what, double seconds, long result, long input) {
  std::printf("%-34s %8.3f s %8ld tuples %8.2f us/input tuple\n", what, seconds, result,
              seconds * 1e6 / static_cast<double>(input));
}

// Prints the line of an operator's result and removes the result again.
void report(database* db, const char* what, clock_type::time_point start, relation* result,
            long input) {
  double seconds = seconds_since(start);
  print_line(what, seconds, tuple_count(result), input);
  if (result != nullptr) relation_remove(db, result);
}

}  // namespace

int main(int argc, char** argv) {
  long n = argc > 1 ? std::atol(argv[1]) : 20000;
  if (n < 10) n = 20000;
  std::string root = bench::scratch_database("kova-opbench");
  run_state.output_on = false;  // index builds and IDXPRINT list tuples
  long heap_at_start = heap_allocated();

  database* db = create_db("BENCH");
  db->directory = root;
  auto start = clock_type::now();
  relation* emp = make_emp(db, "EMP", 0, n);
  relation* emp2 = make_emp(db, "EMP2", n / 2, n + n / 2);
  relation* empj = make_emp(db, "EMPJ", 0, n / 10);
  relation* dept = make_dept(db);
  std::printf("n = %ld; relations built in %.3f s\n", n, seconds_since(start));

  start = clock_type::now();
  report(db, "select DNO < 25", start, select(db, emp, "(DNO < '25')", "SEL"), n);
  start = clock_type::now();
  report(db, "project NAME, DNO", start, project(db, emp, "NAME, DNO", "PRJ"), n);
  start = clock_type::now();
  report(db, "union EMP, EMP2", start, union_(db, emp, emp2, "UNI"), 2 * n);
  start = clock_type::now();
  report(db, "intersect EMP, EMP2", start, intersect(db, emp, emp2, "INT"), 2 * n);
  start = clock_type::now();
  report(db, "difference EMP, EMP2", start, difference(db, emp, emp2, "DIF"), 2 * n);
  start = clock_type::now();
  report(db, "join EMPJ (n/10: quadratic), DEPT", start,
         join(db, empj, dept, "(EMPJ.DNO = DEPT.DNO)", "JON"), n / 10 + dept_count);
  start = clock_type::now();
  report(db, "smjoin EMP, DEPT (two indexes)", start,
         smjoin(db, emp, dept, "(EMP.DNO = DEPT.DNO)", "SMJ"), n + dept_count);

  start = clock_type::now();
  report(db, "njoin EMP, DEPT", start, njoin(db, emp, dept, "NJN"), n + dept_count);
  start = clock_type::now();
  report(db, "semijoin EMP, EMP2", start, semijoin(db, emp, emp2, "", "SMI"), 2 * n);
  start = clock_type::now();
  report(db, "antijoin EMP, EMP2", start, antijoin(db, emp, emp2, "", "ANT"), 2 * n);
  relation* dnos = project(db, dept, "DNO", "DNOS");
  start = clock_type::now();
  report(db, "divide EMP by the DNOs (none fit)", start, divide(db, emp, dnos, "DIV"),
         n + dept_count);
  relation_remove(db, dnos);
  start = clock_type::now();
  report(db, "leftjoin EMPJ (n/10), DEPT", start,
         leftjoin(db, empj, dept, "(EMPJ.DNO = DEPT.DNO)", "LFT"), n / 10 + dept_count);
  start = clock_type::now();
  report(db, "group EMP by DNO, COUNT and SUM", start,
         group_by(db, emp, "DNO; COUNT AS N, SUM(ENO) AS T", "GRP"), n);
  start = clock_type::now();
  report(db, "sort EMP by NAME DESC", start, sort_by(db, emp, "NAME DESC", "SRT"), n);

  // SPECIDX EMP ENO, then IDXPRINT EMP ENO.
  bstr<25> primary[3];
  bstr<25> secondary[3];
  key_names_clear(primary);
  key_names_clear(secondary);
  primary[1] = "ENO";
  start = clock_type::now();
  idx_ref_node* d = index_register(index_list, db, "EMP", primary, secondary, nullptr);
  index_build("EMP", db, d);
  double seconds = seconds_since(start);
  print_line("index build EMP on ENO", seconds, index_key_count(d), n);
  start = clock_type::now();
  index_display(db, d);
  seconds = seconds_since(start);
  print_line("index display EMP on ENO", seconds, index_key_count(d), n);

  indexes_dispose(db);
  relations_dispose(db);
  dispose_db(db);
  remove_tree(root);
  std::printf("records: %ld bytes at start, %ld bytes at end\n", heap_at_start, heap_allocated());
  return 0;
}
