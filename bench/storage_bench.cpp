// Storage benchmarks on one relation BIG (ID INTEGER, NAME STRING) of n
// tuples (the argument; 10^4 and 10^5): the duplicate-checked write, storing
// and loading its hash table, reading it back as opening its database does,
// rebuilding the table from the tuple file, and a scan. Each benchmark works
// in a directory of its own under TEMP (or /tmp) and removes it at the end.
// Run: build/kova_storage_bench (Google Benchmark's options apply).
#include <benchmark/benchmark.h>

#include <string>

#include "access/hashing.h"
#include "access/store.h"
#include "bench/bench_common.h"
#include "platform/files.h"
#include "storage/dbase.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/settings.h"

namespace {

// A database record on a scratch directory with BIG of n tuples written.
struct big_relation {
  bench::scratch_database scratch{"kova-bench"};
  database* db = nullptr;
  relation* rel = nullptr;

  explicit big_relation(long n) {
    run_state.output_on = false;
    db = create_db("BENCH");
    db->directory = scratch.root;
    rel = make(n);
  }
  ~big_relation() {
    relations_dispose(db);
    dispose_db(db);
  }

  relation* make(long n) {
    relation* r = relation_Create(db, "BIG", false);
    field_write(r, "ID", type_integer);
    field_write(r, "NAME", type_string);
    relation_close_files(r);
    tuple* t = tuple_new(r);
    for (long i = 0; i < n; ++i) {
      t->tdatum[1]->value = std::to_string(i * 7919 % n);
      t->tdatum[2]->value = "NAME" + std::to_string(i);
      file_pos position = 0;
      tuple_write(t, position);
    }
    tuple_dispose(t);
    return r;
  }

  std::string hsh() const { return path_join(rel->directory, "BIG.HSH"); }
};

void tuples_per_iteration(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WriteTuples(benchmark::State& state) {
  run_state.output_on = false;
  for (auto _ : state) {
    state.PauseTiming();
    bench::scratch_database scratch("kova-bench-write");
    database* db = create_db("BENCH");
    db->directory = scratch.root;
    relation* rel = relation_Create(db, "BIG", false);
    field_write(rel, "ID", type_integer);
    field_write(rel, "NAME", type_string);
    relation_close_files(rel);
    tuple* t = tuple_new(rel);
    state.ResumeTiming();
    for (long i = 0; i < state.range(0); ++i) {
      t->tdatum[1]->value = std::to_string(i);
      t->tdatum[2]->value = "NAME" + std::to_string(i);
      file_pos position = 0;
      tuple_write(t, position);
    }
    state.PauseTiming();
    tuple_dispose(t);
    relations_dispose(db);
    dispose_db(db);
    state.ResumeTiming();
  }
  tuples_per_iteration(state);
}

void BM_StoreHashTable(benchmark::State& state) {
  big_relation big(state.range(0));
  for (auto _ : state) hashing_store(big.rel->hash_table, big.hsh());
  tuples_per_iteration(state);
}

void BM_LoadHashTable(benchmark::State& state) {
  big_relation big(state.range(0));
  hashing_store(big.rel->hash_table, big.hsh());
  for (auto _ : state) {
    hash_table* loaded = nullptr;
    hashing_load(loaded, big.hsh());
    benchmark::DoNotOptimize(hashing_count(loaded));
    hashing_dispose(loaded);
  }
  tuples_per_iteration(state);
}

// What opening the database does for one relation: its definitions, the
// check of the stored table against the tuple lines (its keys are read only
// when first needed).
void BM_OpenRelation(benchmark::State& state) {
  big_relation big(state.range(0));
  hashing_store(big.rel->hash_table, big.hsh());
  for (auto _ : state) {
    relation* reread = relation_Read(big.rel->directory, "BIG.REL");
    hash_attach(reread);
    reread->hash_release = hashing_dispose;
    relation_dispose(big.db, reread);
  }
  tuples_per_iteration(state);
}

void BM_RebuildHashTable(benchmark::State& state) {
  big_relation big(state.range(0));
  for (auto _ : state) {
    hash_table* rebuilt = hash_relation(big.rel);
    hashing_dispose(rebuilt);
  }
  tuples_per_iteration(state);
}

void BM_Scan(benchmark::State& state) {
  big_relation big(state.range(0));
  for (auto _ : state) {
    long seen = 0;
    tuple_scan* scan = scan_open(big.rel);
    while (scan_next(scan) != nullptr) ++seen;
    scan_close(scan);
    benchmark::DoNotOptimize(seen);
  }
  tuples_per_iteration(state);
}

}  // namespace

BENCHMARK(BM_WriteTuples)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreHashTable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHashTable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRelation)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildHashTable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
