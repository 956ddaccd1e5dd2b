// Hash tables of tuple keys. A table is one record of 53 chains; each chain
// is an ordered set of key nodes, so the chains keep their strictly ascending
// order while a lookup or an insertion costs a number of comparisons
// logarithmic in the chain's length. Each key node is accounted on the heap
// as a record of its own, so the memory figures count every stored key and a
// disposed table leaves nothing behind.
//
// The .HSH file is written and read record by record, 259 bytes each, byte by
// byte as laid out in hashing.h.
#include "access/hashing.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "platform/heap.h"
#include "storage/tuple.h"
#include "support/errors.h"
#include "support/output.h"

// One stored key of a chain.
struct chain_node {
  std::string key;  // the key, at most 255 characters
};

namespace {

// Text order of the chains: character codes over the common length, then the
// shorter text first. Transparent, so a chain is searched by a plain view.
struct chain_order {
  using is_transparent = void;
  static std::string_view view(const chain_node& n) { return n.key; }
  static std::string_view view(std::string_view s) { return s; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return view(a).compare(view(b)) < 0;
  }
};

using chain = std::set<chain_node, chain_order>;

// Byte offsets within a .HSH record (see hashing.h).
constexpr int record_chain = 0;
constexpr int record_key_length = 1;
constexpr int record_key = 2;
constexpr int record_ordinal = 257;

// Keys longer than a node holds are cut, the same way at every entry point.
std::string_view node_key(std::string_view key) {
  return key.substr(0, max_text);
}

// Accounts a new key node on the heap, then puts key into c at hint.
void chain_add(hash_table* table, chain& c, chain::const_iterator hint, std::string key) {
  bool room = heap_reserve(sizeof(chain_node));
  check_alloc(room ? table : nullptr, "hashing_insert/chain_node_create");
  c.emplace_hint(hint, chain_node{std::move(key)});
}

}  // namespace

struct hash_table {
  chain chains[hash_chains];  // chains 0..52, each in ascending key order
};

int hashing_bucket(std::string_view key) {
  if (key.empty()) return 0;
  std::uint16_t h = static_cast<unsigned char>(key[0]);
  for (std::size_t i = 1; i < key.size(); ++i) {
    h = static_cast<std::uint16_t>((h * 128u + static_cast<unsigned char>(key[i])) % hash_chains);
  }
  return h % hash_chains;
}

void hashing_create(hash_table*& table) {
  table = heap_new<hash_table>();
  check_alloc(table, "hashing.create");
}

void hashing_insert(hash_table*& table, std::string_view key, int bucket) {
  if (table == nullptr) hashing_create(table);
  key = node_key(key);
  // Any chain number outside the table is recomputed from the key.
  int b = (bucket >= 0 && bucket < hash_chains) ? bucket : hashing_bucket(key);
  chain& c = table->chains[b];
  auto at = c.lower_bound(key);
  if (at != c.end() && at->key == key) {
    out_directln("Duplicate entry!");
    return;
  }
  chain_add(table, c, at, std::string(key));
}

bool hashing_lookup(const hash_table* table, std::string_view key, std::string& found_key) {
  if (table == nullptr) return false;
  key = node_key(key);
  const chain& c = table->chains[hashing_bucket(key)];
  auto at = c.find(key);
  if (at == c.end()) return false;
  found_key = at->key;
  return true;
}

bool hashing_contains(const hash_table* table, std::string_view key) {
  std::string found;
  return hashing_lookup(table, key, found);
}

long hashing_count(const hash_table* table) {
  if (table == nullptr) return 0;
  long n = 0;
  for (const chain& c : table->chains) n += static_cast<long>(c.size());
  return n;
}

void hashing_dispose(hash_table*& table) {
  if (table == nullptr) return;
  for (chain& c : table->chains) {
    heap_release(c.size() * sizeof(chain_node));
    c.clear();
  }
  heap_delete(table);
}

void hashing_store(const hash_table* table, std::string_view path) {
  byte_file file;
  int code = byte_create(file, path);
  if (code != 0) io_fatal(code, "rewrite", path);
  if (table != nullptr) {
    unsigned char record[hash_record_size];
    for (int b = 0; b < hash_chains; ++b) {
      std::uint16_t counter = 0;
      for (const chain_node& node : table->chains[b]) {
        ++counter;
        std::fill(record, record + hash_record_size, 0);
        record[record_chain] = static_cast<unsigned char>(b);
        record[record_key_length] = static_cast<unsigned char>(node.key.size());
        std::copy(node.key.begin(), node.key.end(), record + record_key);
        put_u16le(record + record_ordinal, counter);
        byte_write(file, record, hash_record_size);
      }
    }
  }
  byte_close(file);
}

void hashing_load(hash_table*& table, std::string_view path) {
  hashing_dispose(table);
  hashing_create(table);
  byte_file file;
  if (byte_open_read(file, path) != 0) {
    errorproc(2, "File: " + std::string(path));
    return;
  }
  unsigned char record[hash_record_size];
  bool recomputed = false;
  for (;;) {
    std::size_t got = byte_read(file, record, hash_record_size);
    if (got == 0) break;
    if (got < hash_record_size) {
      // A cut-off last record: its key may be incomplete, so it is left out.
      report_write("Incomplete last record ignored in " + std::string(path));
      break;
    }
    std::string key(reinterpret_cast<const char*>(record + record_key), record[record_key_length]);
    // A key filed under a chain it does not hash to would never be found,
    // and its tuple would be let in a second time.
    int b = hashing_bucket(key);
    if (record[record_chain] != b) recomputed = true;
    chain& c = table->chains[b];
    if (c.empty() || c.rbegin()->key.compare(key) < 0) {
      // A file written by hashing_store holds each chain in ascending order,
      // so every key goes at the end of its chain.
      chain_add(table, c, c.end(), std::move(key));
    } else {
      hashing_insert(table, key, b);
    }
  }
  if (recomputed) report_write("Chain numbers recomputed from the keys in " + std::string(path));
  byte_close(file);
}

hash_table* hash_relation(relation* rel) {
  hash_table* table = nullptr;
  hashing_create(table);
  if (rel == nullptr) return table;
  text_file file;
  int count = 0;
  for (tuple* t = tuple_findfirst(rel, file, count); t != nullptr; tuple_findnext(t, file, count)) {
    hashing_insert(table, tuple_key(t), hash_compute_bucket);
  }
  return table;
}

void hashing_chain_keys(const hash_table* table, int chain_number, std::vector<std::string>& keys) {
  keys.clear();
  if (table == nullptr || chain_number < 0 || chain_number >= hash_chains) return;
  for (const chain_node& node : table->chains[chain_number]) keys.push_back(node.key);
}
