// Hash tables of tuple keys. A table is one record of 53 chains whose keys
// are held in one open-addressing set (key_set), so a lookup or an insertion
// costs one hash computation and a short probe; the chains' ascending order
// is made when they are written or listed. Each key is accounted on the heap as a node of its own,
// so the memory figures count every stored key and a disposed table leaves nothing behind.
//
// A table can be opened on a .HSH file without reading its keys: they are
// read the first time the table is asked about a key, and the figures count
// them from the start. The table remembers whether it changed since it was
// loaded or stored, so an unchanged table is not written again.
//
// The .HSH file is written and read in records of 259 bytes, laid out as in
// hashing.h.
#include "access/hashing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/heap.h"
#include "platform/system.h"
#include "storage/tuple.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/settings.h"

// One stored key of a chain, as the heap accounts it.
struct chain_node {
  std::string key;  // the key, at most 255 characters
};

namespace {

// The keys of all 53 chains in one open-addressing set: the characters of
// every key run together in one text, and each slot holds a key's place in
// it, its chain and its hash, so a lookup costs one hash of the key and a
// short probe, with no record per key.
class key_set {
 public:
  bool contains(std::string_view key, int chain) const {
    return find(key, chain, hash_of(key)) >= 0;
  }
  // Looks key up with room made for one more; false when the chain holds
  // it, else true with the free slot it goes into, for add_at.
  bool free_slot(std::string_view key, int chain, std::size_t& at) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    std::uint64_t h = hash_of(key);
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      const slot& s = slots_[i];
      if (!s.used) {
        at = i;
        pending_hash_ = h;
        return true;
      }
      if (s.hash == h && s.chain == chain && key_of(s) == key) return false;
    }
  }
  // Puts key into the slot free_slot found for it just before.
  void add_at(std::size_t at, std::string_view key, int chain) {
    slots_[at] =
        slot{pending_hash_, static_cast<std::uint32_t>(text_.size()),
             static_cast<std::uint16_t>(key.size()), static_cast<std::uint8_t>(chain), true};
    text_.append(key);
    ++count_;
  }
  long size() const { return static_cast<long>(count_); }
  void clear() {
    slots_.clear();
    text_.clear();
    count_ = 0;
  }
  // The keys of every chain, each chain in ascending order.
  std::vector<std::vector<std::string_view>> chains() const {
    std::vector<std::vector<std::string_view>> out(hash_chains);
    for (const slot& s : slots_)
      if (s.used) out[s.chain].push_back(key_of(s));
    for (auto& keys : out) std::sort(keys.begin(), keys.end());
    return out;
  }

 private:
  struct slot {
    std::uint64_t hash = 0;
    std::uint32_t offset = 0;  // the key's first character in text_
    std::uint16_t length = 0;
    std::uint8_t chain = 0;
    bool used = false;
  };

  static std::uint64_t hash_of(std::string_view key) { return std::hash<std::string_view>{}(key); }
  std::string_view key_of(const slot& s) const {
    return std::string_view(text_).substr(s.offset, s.length);
  }
  long find(std::string_view key, int chain, std::uint64_t h) const {
    if (slots_.empty()) return -1;
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      const slot& s = slots_[i];
      if (!s.used) return -1;
      if (s.hash == h && s.chain == chain && key_of(s) == key) return static_cast<long>(i);
    }
  }
  void place(const slot& entry) {
    std::size_t mask = slots_.size() - 1;
    std::size_t i = entry.hash & mask;
    while (slots_[i].used) i = (i + 1) & mask;
    slots_[i] = entry;
  }
  void grow() {
    std::vector<slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, slot{});
    for (const slot& s : old)
      if (s.used) place(s);
  }

  std::vector<slot> slots_;  // a power of two of them, at most half used
  std::string text_;         // the characters of every key
  std::size_t count_ = 0;
  std::uint64_t pending_hash_ = 0;  // the hash free_slot computed last
};

// Byte offsets within a .HSH record (see hashing.h).
constexpr int record_chain = 0;
constexpr int record_key_length = 1;
constexpr int record_key = 2;
constexpr int record_ordinal = 257;
constexpr std::size_t records_at_once = 4096;  // records read or written per call

// Keys longer than a node holds are cut, the same way at every entry point.
std::string_view node_key(std::string_view key) {
  return key.substr(0, max_text);
}

}  // namespace

struct hash_table {
  key_set keys;               // the keys of chains 0..52
  bool changed = true;        // differs from its file: made, keys added, or mended
  std::string pending_path;   // .HSH file whose keys are not read yet, "" when none
  long pending_count = 0;     // keys in that file
  relation* owner = nullptr;  // the relation whose file it is, rebuilt when the file is unsound
};

namespace {

// Puts key into chain b unless it is there; a new key is accounted on the
// heap as a node of its own. False when it was there.
bool chain_add(hash_table* table, std::string_view key, int b) {
  std::size_t at = 0;
  if (!table->keys.free_slot(key, b, at)) return false;
  bool room = heap_reserve(sizeof(chain_node));
  check_alloc(room ? table : nullptr, "hashing_insert/chain_node_create");
  table->keys.add_at(at, key, b);
  return true;
}

void read_records(hash_table* table, std::string_view path);

// Empties every chain.
void clear_chains(hash_table* table) {
  heap_release(static_cast<std::size_t>(table->keys.size()) * sizeof(chain_node));
  table->keys.clear();
}

// Fills table with the keys of every tuple of rel.
void insert_tuple_keys(hash_table* table, relation* rel) {
  // A table of part of the tuples would let duplicates in: this scan never stops early.
  bool scans_stopped = interrupt_set_scan_stop(false);
  tuple_scan* scan = scan_open(rel);
  std::string room;
  for (tuple* t = scan_next(scan); t != nullptr; t = scan_next(scan))
    hashing_insert(table, scan_key(scan, room), hash_compute_bucket);
  scan_close(scan);
  interrupt_set_scan_stop(scans_stopped);
}

std::string hsh_path_of(const relation* rel) {
  return path_join(rel->directory, rel->name + ".HSH");
}

// Builds rel's table from its tuples into table and, for a relation that is
// kept, stores it at once.
void rebuild_into(hash_table* table, relation* rel) {
  out_write("No hash table exists for relation " + rel->name + " - Creating...");
  insert_tuple_keys(table, rel);
  if (!rel->temporary) hashing_store(table, hsh_path_of(rel));
  // A temporary relation's table is written only should it be kept.
  table->changed = rel->temporary;
  out_writeln(" Done.");
}

// True when table holds the key of every tuple of rel and no other: as many
// keys as rel has lines (expected), each tuple's key among them. A table of
// another relation, of random bytes or of keys made another way fails.
bool holds_tuple_keys(const hash_table* table, relation* rel, long expected) {
  if (hashing_count(table) != expected) return false;
  bool all = true;
  tuple_scan* scan = scan_open(rel);
  std::string room;
  for (tuple* t = scan_next(scan); all && t != nullptr; t = scan_next(scan)) {
    std::string_view key = node_key(scan_key(scan, room));
    all = table->keys.contains(key, hashing_bucket(key));
  }
  scan_close(scan);
  return all;
}

// Builds table anew from rel's tuples unless it holds the key of every
// tuple of rel and no other (expected of them).
void rebuild_unless_sound(hash_table* table, relation* rel, long expected) {
  if (holds_tuple_keys(table, rel, expected)) return;
  clear_chains(table);
  rebuild_into(table, rel);
}

// Reads the keys of an opened file when they are needed. A file that does
// not hold the key of every tuple is replaced by a table built from the
// tuples.
void ensure_loaded(const hash_table* table) {
  if (table == nullptr || table->pending_path.empty()) return;
  hash_table* t = const_cast<hash_table*>(table);
  std::string path = std::move(t->pending_path);
  t->pending_path.clear();
  long expected = t->pending_count;
  // The keys were accounted when the file was opened.
  heap_release(static_cast<std::size_t>(t->pending_count) * sizeof(chain_node));
  t->pending_count = 0;
  read_records(t, path);
  if (t->owner != nullptr) rebuild_unless_sound(t, t->owner, expected);
}

// Fills table from the records of a .HSH file; a file that cannot be opened
// gives error 2. A cut-off last record is left out and keys filed under a
// wrong chain go to their own, each reported; the table counts as changed
// then, so a sound file is written at the next store.
void read_records(hash_table* table, std::string_view path) {
  byte_file file;
  if (byte_open_read(file, path) != 0) {
    errorproc(2, "File: " + std::string(path));
    return;
  }
  std::vector<unsigned char> buffer(records_at_once * hash_record_size);
  bool recomputed = false;
  for (;;) {
    std::size_t got = byte_read(file, buffer.data(), buffer.size());
    std::size_t whole = got / hash_record_size;
    for (std::size_t i = 0; i < whole; ++i) {
      const unsigned char* record = buffer.data() + i * hash_record_size;
      std::string_view key(reinterpret_cast<const char*>(record + record_key),
                           record[record_key_length]);
      // A key filed under a chain it does not hash to would never be found,
      // and its tuple would be let in a second time.
      int b = hashing_bucket(key);
      if (record[record_chain] != b) recomputed = true;
      if (!chain_add(table, key, b)) {
        out_directln("Duplicate entry!");
        table->changed = true;
      }
    }
    if (got < buffer.size()) {
      if (got % hash_record_size != 0) {
        // A cut-off last record: its key may be incomplete, so it is left out.
        report_write("Incomplete last record ignored in " + std::string(path));
        table->changed = true;
      }
      break;
    }
  }
  if (recomputed) {
    report_write("Chain numbers recomputed from the keys in " + std::string(path));
    table->changed = true;
  }
  byte_close(file);
}

}  // namespace

int hashing_bucket(std::string_view key) {
  // The key read in base 128 modulo 53, one character after the other;
  // eight characters are taken in one step (53 times 128 to the eighth,
  // plus eight characters, stays below 2 to the 64th), which leaves the
  // same remainder.
  std::uint64_t h = 0;
  std::size_t i = 0;
  for (; i + 8 <= key.size(); i += 8) {
    std::uint64_t step = 0;
    for (std::size_t k = 0; k < 8; ++k) step = step * 128u + static_cast<unsigned char>(key[i + k]);
    h = ((h << 56) + step) % hash_chains;
  }
  for (; i < key.size(); ++i) h = (h * 128u + static_cast<unsigned char>(key[i])) % hash_chains;
  return static_cast<int>(h);
}

void hashing_create(hash_table*& table) {
  table = heap_new<hash_table>();
  check_alloc(table, "hashing.create");
}

void hashing_insert(hash_table*& table, std::string_view key, int bucket) {
  if (table == nullptr) hashing_create(table);
  ensure_loaded(table);
  key = node_key(key);
  // Any chain number outside the table is recomputed from the key.
  int b = (bucket >= 0 && bucket < hash_chains) ? bucket : hashing_bucket(key);
  if (!chain_add(table, key, b)) {
    out_directln("Duplicate entry!");
    return;
  }
  table->changed = true;
}

bool hashing_add(hash_table*& table, std::string_view key) {
  if (table == nullptr) hashing_create(table);
  ensure_loaded(table);
  key = node_key(key);
  if (!chain_add(table, key, hashing_bucket(key))) return false;
  table->changed = true;
  return true;
}

bool hashing_lookup(const hash_table* table, std::string_view key, std::string& found_key) {
  if (!hashing_contains(table, key)) return false;
  found_key = node_key(key);
  return true;
}

bool hashing_contains(const hash_table* table, std::string_view key) {
  if (table == nullptr) return false;
  ensure_loaded(table);
  key = node_key(key);
  return table->keys.contains(key, hashing_bucket(key));
}

long hashing_count(const hash_table* table) {
  if (table == nullptr) return 0;
  long n = table->pending_count;
  n += table->keys.size();
  return n;
}

bool hashing_changed(const hash_table* table) {
  return table != nullptr && table->changed;
}

void hashing_dispose(hash_table*& table) {
  if (table == nullptr) return;
  heap_release(static_cast<std::size_t>(table->pending_count) * sizeof(chain_node));
  clear_chains(table);
  heap_delete(table);
}

void hashing_store(hash_table* table, std::string_view path) {
  ensure_loaded(table);
  byte_file file;
  int code = byte_create(file, path);
  if (code != 0) io_fatal(code, "rewrite", path);
  if (table != nullptr) {
    std::vector<unsigned char> out;
    out.reserve(records_at_once * hash_record_size);
    std::vector<std::vector<std::string_view>> chains = table->keys.chains();
    for (int b = 0; b < hash_chains; ++b) {
      std::uint16_t counter = 0;
      for (std::string_view key : chains[b]) {
        ++counter;
        std::size_t at = out.size();
        out.resize(at + hash_record_size, 0);
        unsigned char* record = out.data() + at;
        record[record_chain] = static_cast<unsigned char>(b);
        record[record_key_length] = static_cast<unsigned char>(key.size());
        std::memcpy(record + record_key, key.data(), key.size());
        put_u16le(record + record_ordinal, counter);
        if (out.size() >= records_at_once * hash_record_size) {
          byte_write(file, out.data(), out.size());
          out.clear();
        }
      }
    }
    byte_write(file, out.data(), out.size());
    table->changed = false;
  }
  byte_close(file);
}

void hashing_load(hash_table*& table, std::string_view path) {
  hashing_dispose(table);
  hashing_create(table);
  table->changed = false;
  read_records(table, path);
}

void hashing_open(hash_table*& table, std::string_view path, long records) {
  hashing_dispose(table);
  hashing_create(table);
  bool room = heap_reserve(static_cast<std::size_t>(records) * sizeof(chain_node));
  check_alloc(room ? table : nullptr, "hashing_insert/chain_node_create");
  table->changed = false;
  table->pending_path = path;
  table->pending_count = records;
}

hash_table* hash_relation(relation* rel) {
  hash_table* table = nullptr;
  hashing_create(table);
  if (rel != nullptr) insert_tuple_keys(table, rel);
  return table;
}

void hash_attach(relation* rel) {
  hashing_dispose(rel->hash_table);
  hashing_create(rel->hash_table);
  std::string hsh_path = hsh_path_of(rel);
  std::int64_t size = file_size(hsh_path);
  long lines = size < 0 ? 0 : file_line_count(rel->tuple_path);
  if (size < 0 || size % hash_record_size != 0 || size / hash_record_size != lines) {
    rebuild_into(rel->hash_table, rel);
    return;
  }
  if (!settings.trace) {
    hashing_open(rel->hash_table, hsh_path, lines);
    rel->hash_table->owner = rel;
    return;
  }
  out_write("Loading hash table for relation " + rel->name + "...");
  hashing_load(rel->hash_table, hsh_path);
  out_writeln(" Done.");
  rebuild_unless_sound(rel->hash_table, rel, lines);
}

void hashing_chain_keys(const hash_table* table, int chain_number, std::vector<std::string>& keys) {
  keys.clear();
  if (table == nullptr || chain_number < 0 || chain_number >= hash_chains) return;
  ensure_loaded(table);
  std::vector<std::vector<std::string_view>> chains = table->keys.chains();
  for (std::string_view key : chains[chain_number]) keys.emplace_back(key);
}
