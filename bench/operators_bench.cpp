// Operator benchmarks: EMP (ENO, NAME, DNO) with n tuples (the argument),
// EMP2 of the same attributes sharing half of EMP's tuples, DEPT (DNO, DNAME)
// with 50 tuples and EMPJ, the first n/10 tuples of EMP; each benchmark runs
// one operator on them, calling the algebra directly, and removes its result
// after each run. Items processed are the operands' tuples, so running with
// n and 2n shows whether an operator stays linear. The product is left out
// (its result is quadratic by design); the nested-loop join and the left
// join run on EMPJ. Each benchmark works in a directory of its own under
// TEMP (or /tmp) and removes it at the end.
// Run: build/kova_operators_bench (Google Benchmark's options apply).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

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
#include "storage/dbase.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/settings.h"

namespace {

constexpr long dept_count = 50;

// The operands on a scratch directory.
struct operands {
  bench::scratch_database scratch{"kova-opbench"};
  database* db = nullptr;
  relation* emp = nullptr;
  relation* emp2 = nullptr;
  relation* empj = nullptr;
  relation* dept = nullptr;
  long n = 0;

  explicit operands(long tuples) : n(tuples) {
    run_state.output_on = false;  // index builds and IDXPRINT list tuples
    db = create_db("BENCH");
    db->directory = scratch.root;
    emp = make_emp("EMP", 0, n);
    emp2 = make_emp("EMP2", n / 2, n + n / 2);
    empj = make_emp("EMPJ", 0, n / 10);
    dept = make_dept();
  }
  ~operands() {
    indexes_dispose(db);
    relations_dispose(db);
    dispose_db(db);
  }

  // Employees first..last-1, each in department ENO mod 50.
  relation* make_emp(const char* name, long first, long last) {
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
    tuple_dispose(t);
    return rel;
  }

  relation* make_dept() {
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
    tuple_dispose(t);
    return rel;
  }
};

using operator_run = std::function<relation*(operands&)>;
using input_size = std::function<long(const operands&)>;

// Runs op once per iteration, its result removed outside the timing.
void run_operator(benchmark::State& state, const operator_run& op, const input_size& input) {
  operands o(state.range(0));
  for (auto _ : state) {
    relation* result = op(o);
    state.PauseTiming();
    if (result != nullptr) relation_remove(o.db, result);
    indexes_dispose(o.db);  // SMJOIN's indexes are built again each time
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * input(o));
}

long one(const operands& o) {
  return o.n;
}
long two(const operands& o) {
  return 2 * o.n;
}
long with_dept(const operands& o) {
  return o.n + dept_count;
}
long tenth_with_dept(const operands& o) {
  return o.n / 10 + dept_count;
}

// SPECIDX EMP ENO, then IDXPRINT EMP ENO.
relation* index_then_print(operands& o) {
  bstr<25> primary[3];
  bstr<25> secondary[3];
  key_names_clear(primary);
  key_names_clear(secondary);
  primary[1] = "ENO";
  idx_ref_node* d = index_register(index_list, o.db, "EMP", primary, secondary, nullptr);
  index_build("EMP", o.db, d);
  index_display(o.db, d);
  return nullptr;
}

relation* divide_by_dnos(operands& o) {
  relation* dnos = project(o.db, o.dept, "DNO", "DNOS");
  relation* result = divide(o.db, o.emp, dnos, "DIV");
  relation_remove(o.db, dnos);
  return result;
}

}  // namespace

#define KOVA_OPERATOR(name, call, input)                           \
  BENCHMARK_CAPTURE(                                               \
      run_operator, name, [](operands& o) { return call; }, input) \
      ->Arg(20000)                                                 \
      ->Arg(40000)                                                 \
      ->Unit(benchmark::kMillisecond)

KOVA_OPERATOR(select, select(o.db, o.emp, "(DNO < '25')", "SEL"), one);
KOVA_OPERATOR(project, project(o.db, o.emp, "NAME, DNO", "PRJ"), one);
KOVA_OPERATOR(union, union_(o.db, o.emp, o.emp2, "UNI"), two);
KOVA_OPERATOR(intersect, intersect(o.db, o.emp, o.emp2, "INT"), two);
KOVA_OPERATOR(difference, difference(o.db, o.emp, o.emp2, "DIF"), two);
KOVA_OPERATOR(join_tenth, join(o.db, o.empj, o.dept, "(EMPJ.DNO = DEPT.DNO)", "JON"),
              tenth_with_dept);
KOVA_OPERATOR(smjoin, smjoin(o.db, o.emp, o.dept, "(EMP.DNO = DEPT.DNO)", "SMJ"), with_dept);
KOVA_OPERATOR(njoin, njoin(o.db, o.emp, o.dept, "NJN"), with_dept);
KOVA_OPERATOR(semijoin, semijoin(o.db, o.emp, o.emp2, "", "SMI"), two);
KOVA_OPERATOR(antijoin, antijoin(o.db, o.emp, o.emp2, "", "ANT"), two);
KOVA_OPERATOR(divide, divide_by_dnos(o), with_dept);
KOVA_OPERATOR(leftjoin_tenth, leftjoin(o.db, o.empj, o.dept, "(EMPJ.DNO = DEPT.DNO)", "LFT"),
              tenth_with_dept);
KOVA_OPERATOR(group, group_by(o.db, o.emp, "DNO; COUNT AS N, SUM(ENO) AS T", "GRP"), one);
KOVA_OPERATOR(sort, sort_by(o.db, o.emp, "NAME DESC", "SRT"), one);
KOVA_OPERATOR(index_build_and_print, index_then_print(o), one);

BENCHMARK_MAIN();
