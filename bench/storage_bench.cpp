// Storage benchmark: writes 100000 tuples to one relation through the
// duplicate-checked write, stores its hash table, loads it back, reloads the
// relation as opening its database does, rebuilds the table from the tuple
// file and scans the relation, printing the time of each step.
// Usage: kova_storage_bench [tuples]. Works in a directory of its own under TEMP (or
// /tmp) and removes it at the end.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "access/hashing.h"
#include "access/store.h"
#include "bench/bench_common.h"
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

}  // namespace

int main(int argc, char** argv) {
  long tuples = argc > 1 ? std::atol(argv[1]) : 100000;
  if (tuples <= 0) tuples = 100000;
  std::string root = bench::scratch_database("kova-bench");
  run_state.output_on = false;

  database* db = create_db("BENCH");
  db->directory = root;
  relation* rel = relation_Create(db, "BIG", false);
  field_write(rel, "ID", type_integer);
  field_write(rel, "NAME", type_string);
  relation_close_files(rel);

  auto start = clock_type::now();
  tuple* t = tuple_new(rel);
  for (long i = 0; i < tuples; ++i) {
    t->tdatum[1]->value = std::to_string(i * 7919 % tuples);
    t->tdatum[2]->value = "NAME" + std::to_string(i);
    file_pos position = 0;
    tuple_write(t, position);
  }
  tuple_dispose(t, true);
  std::printf("write %ld tuples:       %8.3f s (%ld keys)\n", tuples, seconds_since(start),
              hashing_count(rel->hash_table));

  const std::string hsh = path_join(rel->directory, "BIG.HSH");
  start = clock_type::now();
  hashing_store(rel->hash_table, hsh);
  std::printf("store hash table:        %8.3f s (%lld bytes)\n", seconds_since(start),
              static_cast<long long>(file_size(hsh)));

  hash_table* loaded = nullptr;
  start = clock_type::now();
  hashing_load(loaded, hsh);
  std::printf("load hash table:         %8.3f s (%ld keys)\n", seconds_since(start),
              hashing_count(loaded));
  hashing_dispose(loaded);

  // What opening the database does: count the definitions, check the stored
  // table against the tuple lines, load it.
  start = clock_type::now();
  relation* reread = relation_Read(rel->directory, "BIG.REL");
  std::printf("reload relation:         %8.3f s (%ld keys)\n", seconds_since(start),
              hashing_count(reread->hash_table));
  relation_dispose(db, reread);

  start = clock_type::now();
  hash_table* rebuilt = hash_relation(rel);
  std::printf("rebuild from tuples:     %8.3f s (%ld keys)\n", seconds_since(start),
              hashing_count(rebuilt));
  hashing_dispose(rebuilt);

  start = clock_type::now();
  long seen = 0;
  text_file file;
  int count = 0;
  for (tuple* s = tuple_findfirst(rel, file, count); s != nullptr; tuple_findnext(s, file, count))
    ++seen;
  std::printf("scan:                    %8.3f s (%ld tuples)\n", seconds_since(start), seen);

  relation_dispose(db, rel);
  dispose_db(db);
  remove_tree(root);
  std::printf("records left: %ld bytes\n", heap_allocated());
  return 0;
}
