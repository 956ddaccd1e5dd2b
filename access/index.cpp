// Indexes: the one list of index descriptors of the open database, a B-tree
// of order 2 per descriptor, the ordered walk over a tree, and the index
// build, the descriptor and key files and the commands that list them.
//
// Main invariants: the descriptors of one relation stand next to each other
// in the list (index_register places them so, index_find_next relies on it);
// the keys of a node are ascending and every node but the root holds 2 to 4
// keys; keys that compare equal stay in insertion order. A nil index_list is
// the empty list: it is made on the first registration and freed again by
// indexes_dispose.
//
// The descriptor and key files are laid out in index.h.
#include "access/index.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/heap.h"
#include "storage/dbase.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/settings.h"
#include "support/text.h"

idx_struct* index_list = nullptr;

namespace {

// Descriptors passed over by index_find before it gives up.
constexpr int find_limit = 20;
// Index files that cannot be stored or read back as they are: the general
// error, with a text that says which file and why.
constexpr unsigned index_file_error = 39;

// Key record layout (see index.h): the position, then four value fields.
constexpr std::size_t key_record_size = 1026;
constexpr std::size_t value_field_size = 256;  // length byte and 255 characters
constexpr std::size_t values_offset = 2;       // first value field

// Offset of value field k: 0 and 1 primary, 2 and 3 secondary.
constexpr std::size_t value_offset(int k) {
  return values_offset + static_cast<std::size_t>(k) * value_field_size;
}
static_assert(value_offset(4) == key_record_size, "four value fields end the record");
constexpr file_pos max_stored_position = 0xffff;

// Text comparison by character code, the shorter prefix the smaller.
bool byte_less(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}

// The rule of key_less applied to the key names of two descriptors.
bool names_less(const idx_ref_node* a, const idx_ref_node* b) {
  for (int i = 1; i <= 2; ++i)
    if (byte_less(a->primary_keys[i], b->primary_keys[i])) return true;
  for (int i = 1; i <= 2; ++i)
    if (byte_less(a->secondary_keys[i], b->secondary_keys[i])) return true;
  return false;
}

// Where a key goes in a node: r is the last key not greater than key (0 when
// key is less than every key); found when key_same holds for that key.
bool node_search(const idx_key& key, const idx_node* node, int& r) {
  if (key_less(key, node->keys[1])) {
    r = 0;
    return false;
  }
  r = node->count;
  while (key_less(key, node->keys[r]) && r > 1) --r;
  return key_same(key, node->keys[r]);
}

// Puts key, with child to its right, at place r + 1 of a node with room.
void node_put(idx_node* node, int r, const idx_key& key, idx_node* child) {
  for (int i = node->count; i >= r + 1; --i) {
    node->keys[i + 1] = node->keys[i];
    node->children[i + 1] = node->children[i];
  }
  node->keys[r + 1] = key;
  node->children[r + 1] = child;
  node->count += 1;
}

// Divides a full node and the new key 2 + 1 + 2; the middle key and the new
// right node go up.
void split(idx_key& up_key, idx_node*& up_child, idx_node* node, int r) {
  idx_node* right = heap_new<idx_node>();
  check_alloc(right, "index.split");
  int m = r <= 2 ? 2 : 3;
  for (int i = m + 1; i <= 4; ++i) {
    right->keys[i - m] = node->keys[i];
    right->children[i - m] = node->children[i];
    node->children[i] = nullptr;
  }
  right->count = 4 - m;
  node->count = m;
  if (r <= 2)
    node_put(node, r, up_key, up_child);
  else
    node_put(right, r - m, up_key, up_child);
  up_key = node->keys[node->count];
  right->children[0] = node->children[node->count];
  node->children[node->count] = nullptr;
  node->count -= 1;
  up_child = right;
}

// Inserts key into the subtree at node. When the subtree cannot hold it (a
// nil node, or a full node that split), grows is set and up_key with
// up_child to its right must be put into the parent.
void insert(const idx_key& key, idx_node* node, bool& grows, idx_key& up_key, idx_node*& up_child) {
  if (node == nullptr) {
    grows = true;
    up_key = key;
    up_child = nullptr;
    return;
  }
  int r = 0;
  if (node_search(key, node, r)) {
    out_directln("Error: inserting duplicate key");
    grows = false;
    return;
  }
  insert(key, node->children[r], grows, up_key, up_child);
  if (!grows) return;
  if (node->count < 4) {
    node_put(node, r, up_key, up_child);
    grows = false;
  } else {
    split(up_key, up_child, node, r);
  }
}

// Descends from node along first children, pushing every node passed.
idx_node* leftmost(idx_node* node, np_stack* stack) {
  while (node->children[0] != nullptr) {
    np_push_stack(stack, node, 1);
    node = node->children[0];
  }
  return node;
}

// Reports a fault of the index files on the screen even while the progress
// output of a database switch is silenced.
void report_visibly(unsigned number, const std::string& extra) {
  bool saved = run_state.output_on;
  run_state.output_on = true;
  errorproc(number, extra);
  run_state.output_on = saved;
}

std::string relation_dir(const database* db) {
  return path_join(db_dir(db), "RELATION");
}

// The path of the tuple file of db's relation name.
std::string tuple_file_of(const database* db, std::string_view name) {
  return path_join(relation_dir(db), std::string(name) + ".REL");
}

// Frees every descriptor of the list and their trees, and the list.
void list_free(idx_struct*& list) {
  if (list == nullptr) return;
  idx_ref_node* d = list->first;
  while (d != nullptr) {
    idx_ref_node* next = d->next;
    tree_dispose(d->root);
    heap_delete(d);
    d = next;
  }
  heap_delete(list);
}

// --- key records ----------------------------------------------------------

void put_value(unsigned char* at, std::string_view value) {
  std::size_t n = std::min(value.size(), value_field_size - 1);
  at[0] = static_cast<unsigned char>(n);
  std::memcpy(at + 1, value.data(), n);
}

std::string get_value(const unsigned char* at) {
  return std::string(reinterpret_cast<const char*>(at + 1), at[0]);
}

void key_encode(const idx_key& key, unsigned char* record) {
  std::memset(record, 0, key_record_size);
  put_u16le(record, static_cast<std::uint16_t>(key.position));
  for (int k = key_primary1; k <= key_secondary2; ++k)
    put_value(record + value_offset(k), key_value(key, k));
}

void key_decode(const unsigned char* record, idx_key& key) {
  key.position = get_u16le(record);
  for (int k = key_primary1; k <= key_secondary2; ++k)
    key_set_value(key, k, get_value(record + value_offset(k)));
}

// The largest position held by a tree, -1 for an empty tree.
file_pos largest_position(idx_node* root) {
  file_pos largest = -1;
  np_stack* stack = np_create_stack();
  int slot = 0;
  for (idx_node* n = tree_first(root, slot, stack); n != nullptr; n = tree_next(n, slot, stack))
    if (n->keys[slot].position > largest) largest = n->keys[slot].position;
  np_stack_dispose(stack);
  return largest;
}

std::string index_title(const idx_ref_node* d) {
  std::string title = "Index of " + d->indexed_relation + " on " + d->primary_keys[1];
  if (!d->primary_keys[2].empty()) title += ", " + d->primary_keys[2];
  return title;
}

void store_descriptor(const idx_ref_node* d, const std::string& path) {
  text_file file;
  int code = text_create(file, path);
  if (code != 0) io_fatal(code, "rewrite", path);
  text_writeln(file, d->indexed_relation);
  text_writeln(file, d->primary_keys[1]);
  text_writeln(file, d->secondary_keys[1]);
  text_writeln(file, d->primary_keys[2]);
  text_writeln(file, d->secondary_keys[2]);
  text_close(file);
}

void store_keys(const idx_ref_node* d, const std::string& path) {
  byte_file file;
  int code = byte_create(file, path);
  if (code != 0) io_fatal(code, "rewrite", path);
  unsigned char record[key_record_size];
  np_stack* stack = np_create_stack();
  int slot = 0;
  for (idx_node* n = tree_first(d->root, slot, stack); n != nullptr;
       n = tree_next(n, slot, stack)) {
    key_encode(n->keys[slot], record);
    byte_write(file, record, key_record_size);
  }
  np_stack_dispose(stack);
  byte_close(file);
}

// Reads a descriptor file: the relation line, then up to two pairs of
// primary and secondary key names. False when the file holds no line at all.
bool read_descriptor(const std::string& path, bstr<25> primary[3], bstr<25> secondary[3]) {
  key_names_clear(primary);
  key_names_clear(secondary);
  text_file file;
  int code = text_open_read(file, path);
  if (code != 0) io_fatal(code, "reset", path);
  std::string line;
  bool any = text_read_line(file, line);
  for (int i = 1; any && i <= 2; ++i) {
    if (!text_read_line(file, line)) break;
    primary[i] = line;
    if (!text_read_line(file, line)) break;
    secondary[i] = line;
  }
  text_close(file);
  return any;
}

// Reads a key file record by record into a new tree. A short final record
// and records pointing past the end of the tuple file are left out and
// reported.
idx_node* read_keys(const std::string& path, const std::string& tuple_path) {
  byte_file file;
  int code = byte_open_read(file, path);
  if (code != 0) io_fatal(code, "reset", path);
  std::int64_t size = byte_size(file);
  std::int64_t tuple_size = file_size(tuple_path);
  idx_node* root = nullptr;
  unsigned char record[key_record_size];
  long dropped = 0;
  for (std::int64_t done = 0; done + static_cast<std::int64_t>(key_record_size) <= size;
       done += key_record_size) {
    if (byte_read(file, record, key_record_size) != key_record_size) break;
    idx_key key;
    key_decode(record, key);
    if (key.position >= tuple_size) {
      ++dropped;
      continue;
    }
    keyinsert(key, root);
  }
  byte_close(file);
  if (size % static_cast<std::int64_t>(key_record_size) != 0)
    report_visibly(index_file_error, "Index file " + path + " ends in an incomplete key record (" +
                                         std::to_string(size % key_record_size) +
                                         " bytes); the incomplete record is ignored");
  if (dropped > 0)
    report_visibly(index_file_error, "Index file " + path + ": " + std::to_string(dropped) +
                                         " key(s) point past the end of the relation; ignored");
  return root;
}

}  // namespace

// --- descriptor list --------------------------------------------------------

idx_struct* creade_idx_struct() {
  idx_struct* list = heap_new<idx_struct>();
  check_alloc(list, "index.creade_idx_struct");
  return list;
}

idx_ref_node* create_idx_ref_node() {
  idx_ref_node* d = heap_new<idx_ref_node>();
  check_alloc(d, "index.create_idx_ref_node");
  return d;
}

void key_names_clear(bstr<25> names[3]) {
  names[1] = "";
  names[2] = "";
}

namespace {

// Links d into the list among the descriptors of its relation, before the
// first whose names are not smaller, or after the last of them; a
// relation's first descriptor goes at the end. The count is the caller's.
void index_place(idx_struct* list, idx_ref_node* d) {
  idx_ref_node* before = nullptr;  // d goes before this one, or
  idx_ref_node* after = nullptr;   // after this one
  idx_ref_node* last = nullptr;
  for (idx_ref_node* p = list->first; p != nullptr; p = p->next) {
    last = p;
    if (!(p->indexed_relation == d->indexed_relation.str())) {
      if (after != nullptr) break;
      continue;
    }
    if (!names_less(p, d)) {
      before = p;
      break;
    }
    after = p;
  }
  if (before == nullptr && after == nullptr) after = last;
  if (before != nullptr) {
    d->next = before;
    d->prev = before->prev;
    if (before->prev != nullptr)
      before->prev->next = d;
    else
      list->first = d;
    before->prev = d;
  } else if (after != nullptr) {
    d->prev = after;
    d->next = after->next;
    if (after->next != nullptr) after->next->prev = d;
    after->next = d;
  } else {
    list->first = d;
  }
}

// Takes d out of the list; its own links are cleared. The count is the caller's.
void index_unlink(idx_struct* list, idx_ref_node* d) {
  if (d->prev != nullptr)
    d->prev->next = d->next;
  else
    list->first = d->next;
  if (d->next != nullptr) d->next->prev = d->prev;
  d->next = d->prev = nullptr;
}

}  // namespace

idx_ref_node* index_register(idx_struct* list, const database* db, std::string_view relation_name,
                             const bstr<25> primary[3], const bstr<25> secondary[3],
                             idx_node* root) {
  if (list == nullptr) {
    if (index_list == nullptr) index_list = creade_idx_struct();
    list = index_list;
  }
  idx_ref_node* d = create_idx_ref_node();
  d->indexed_relation = relation_name;
  for (int i = 1; i <= 2; ++i) {
    d->primary_keys[i] = primary[i];
    d->secondary_keys[i] = secondary[i];
  }
  d->root = root;
  if (db != nullptr) d->tuple_file = tuple_file_of(db, d->indexed_relation);

  index_place(list, d);
  list->count += 1;
  return d;
}

void indexes_rename_attribute(idx_struct* list, std::string_view relation_name,
                              std::string_view old_attribute, std::string_view new_attribute) {
  for (idx_ref_node* d = index_find(list, relation_name); d != nullptr; d = index_find_next(d)) {
    for (int i = 1; i <= 2; ++i) {
      if (!d->primary_keys[i].empty() && upper_case(d->primary_keys[i]) == old_attribute)
        d->primary_keys[i] = new_attribute;
      if (!d->secondary_keys[i].empty() && upper_case(d->secondary_keys[i]) == old_attribute)
        d->secondary_keys[i] = new_attribute;
    }
  }
}

void indexes_rename(idx_struct* list, const database* db, std::string_view old_name,
                    std::string_view new_name) {
  if (list == nullptr || db == nullptr) return;
  std::string old_file = tuple_file_of(db, old_name);
  std::vector<idx_ref_node*> moved;
  for (idx_ref_node* d = list->first; d != nullptr; d = d->next)
    if (d->indexed_relation == old_name && d->tuple_file == old_file) moved.push_back(d);
  for (idx_ref_node* d : moved) index_unlink(list, d);
  // Placed again one by one under the new name, so that they stand together
  // even beside descriptors already registered under that name.
  for (idx_ref_node* d : moved) {
    d->indexed_relation = new_name;
    d->tuple_file = tuple_file_of(db, d->indexed_relation);
    index_place(list, d);
  }
}

idx_ref_node* index_find(const idx_struct* list, std::string_view relation_name) {
  if (list == nullptr) return nullptr;
  idx_ref_node* d = list->first;
  int passed = 0;
  while (d != nullptr) {
    if (d->indexed_relation == relation_name) return d;
    if (passed == find_limit) return nullptr;  // the 21st was the last one compared
    d = d->next;
    ++passed;
    if (passed == find_limit && d != nullptr) errorproc(999, "idx");
  }
  return nullptr;
}

idx_ref_node* index_find_next(const idx_ref_node* d) {
  if (d == nullptr || d->next == nullptr) return nullptr;
  return d->next->indexed_relation == d->indexed_relation.str() ? d->next : nullptr;
}

idx_ref_node* index_find_key(const idx_struct* list, const relation* rel,
                             std::string_view attribute) {
  if (rel == nullptr) return nullptr;
  idx_ref_node* d = index_find(list, relation_name(rel));
  while (d != nullptr && !(d->primary_keys[1] == attribute)) d = index_find_next(d);
  return d;
}

// --- keys and trees ---------------------------------------------------------

namespace {

// The four values of a key.
void key_views(const idx_key& key, std::string_view out[4]) {
  std::string_view all(key.values);
  std::size_t start = 0;
  for (int k = 0; k < 4; ++k) {
    out[k] = all.substr(start, key.lengths[k]);
    start += key.lengths[k];
  }
}

// Where value k of a key starts among its values run together.
std::size_t value_start(const idx_key& key, int k) {
  std::size_t start = 0;
  for (int i = 0; i < k; ++i) start += key.lengths[i];
  return start;
}

}  // namespace

std::string_view key_value(const idx_key& key, int k) {
  return std::string_view(key.values).substr(value_start(key, k), key.lengths[k]);
}

void key_set_value(idx_key& key, int k, std::string_view value) {
  value = value.substr(0, max_text);
  key.values.replace(value_start(key, k), key.lengths[k], value);
  key.lengths[k] = static_cast<std::uint8_t>(value.size());
}

bool key_less(const idx_key& a, const idx_key& b) {
  // The values in the order the rule takes them: primary 1 and 2, then
  // secondary 1 and 2, which is also their order within a key. Views
  // compare by unsigned character code, the shorter prefix the smaller.
  std::string_view va[4];
  std::string_view vb[4];
  key_views(a, va);
  key_views(b, vb);
  for (int k = key_primary1; k <= key_secondary2; ++k)
    if (va[k].compare(vb[k]) < 0) return true;
  return false;
}

bool key_same(const idx_key& a, const idx_key& b) {
  std::string_view va[4];
  std::string_view vb[4];
  key_views(a, va);
  key_views(b, vb);
  int primary = (va[key_primary1] == vb[key_primary1]) + (va[key_primary2] == vb[key_primary2]);
  int secondary =
      (va[key_secondary1] == vb[key_secondary1]) + (va[key_secondary2] == vb[key_secondary2]);
  return primary == 1 && secondary == 1;
}

void keyinsert(const idx_key& key, idx_node*& root) {
  bool grows = false;
  idx_key up_key;
  idx_node* up_child = nullptr;
  insert(key, root, grows, up_key, up_child);
  if (!grows) return;
  idx_node* top = heap_new<idx_node>();
  check_alloc(top, "index.keyinsert");
  top->count = 1;
  top->keys[1] = up_key;
  top->children[0] = root;
  top->children[1] = up_child;
  root = top;
}

void index_tuple_key(const tuple* t, idx_ref_node* d, file_pos position) {
  if (d == nullptr) return;
  idx_key key;
  auto value_of = [t](const bstr<25>& name) -> std::string {
    if (name.empty() || t == nullptr) return "";
    int slot = tff(t, name);
    if (slot == 0) return "";
    return t->tdatum[slot]->value;
  };
  for (int i = 1; i <= 2; ++i) {
    key_set_value(key, i - 1, value_of(d->primary_keys[i]));
    key_set_value(key, i + 1, value_of(d->secondary_keys[i]));
  }
  key.position = position;
  keyinsert(key, d->root);
}

void indexes_update(const tuple* t, std::string_view relation_name, file_pos position,
                    idx_struct* list) {
  for (idx_ref_node* d = index_find(list, relation_name); d != nullptr; d = index_find_next(d))
    index_tuple_key(t, d, position);
}

// --- walk stack and ordered walk ------------------------------------------

// The procedure names index.np_create_stack and index.np_push_stack are
// shown to users by error 4: they stay as they are.
np_stack* np_create_stack() {
  return stack_create<np_entry>("index.np_create_stack");
}

void np_push_stack(np_stack* stack, idx_node* node, int slot) {
  stack_push(stack, np_entry{node, slot}, "index.np_push_stack");
}

idx_node* np_pop_stack(np_stack* stack, int& slot) {
  np_entry top;
  if (!stack_pop(stack, top)) {
    errorproc(21, "Attempt pop empty stack");
    return nullptr;
  }
  slot = top.slot;
  return top.node;
}

bool np_stack_empty(const np_stack* stack) {
  return stack_empty(stack);
}

void np_stack_dispose(np_stack*& stack) {
  stack_free(stack);
}

idx_node* tree_first(idx_node* root, int& slot, np_stack* stack) {
  if (root == nullptr) {
    slot = 0;
    return nullptr;
  }
  slot = 1;
  return leftmost(root, stack);
}

idx_node* tree_next(idx_node* node, int& slot, np_stack*& stack) {
  if (node != nullptr && node->children[slot] != nullptr) {
    idx_node* child = node->children[slot];
    if (slot < node->count) np_push_stack(stack, node, slot + 1);
    slot = 1;
    return leftmost(child, stack);
  }
  if (node != nullptr && slot < node->count) {
    slot += 1;
    return node;
  }
  if (node != nullptr && !np_stack_empty(stack)) return np_pop_stack(stack, slot);
  slot = 0;
  np_stack_dispose(stack);
  return nullptr;
}

void tree_dispose(idx_node*& root) {
  if (root == nullptr) return;
  np_stack* pending = np_create_stack();
  np_push_stack(pending, root, 0);
  int slot = 0;
  while (!np_stack_empty(pending)) {
    idx_node* node = np_pop_stack(pending, slot);
    for (int i = 0; i <= node->count; ++i)
      if (node->children[i] != nullptr) np_push_stack(pending, node->children[i], 0);
    heap_delete(node);
  }
  np_stack_dispose(pending);
  root = nullptr;
}

void indexes_dispose(database* db) {
  out_writeln("--- Disposing Indexes ---");
  (void)db;
  // Every tree goes, also those of descriptors whose relation is not in db:
  // the list is freed whole. The empty list that follows is nil.
  list_free(index_list);
}

// --- build, files and commands ---------------------------------------------

void index_build(std::string_view relation_name, database* db, idx_ref_node* d) {
  relation* rel = relation_find(db, relation_name);
  out_writeln("--- Building Index for " + std::string(relation_name) + " ---");
  if (rel == nullptr || d == nullptr) return;
  tuple_scan* scan = scan_open(rel);
  file_pos position = 0;
  file_pos next_position = 0;
  for (tuple* t = scan_fetch(scan, position, next_position); t != nullptr;
       t = scan_fetch(scan, position, next_position)) {
    tuple_display(t);
    index_tuple_key(t, d, position);
    position = next_position;
  }
  scan_close(scan);
}

void indexes_print(const idx_struct* list) {
  if (list == nullptr) return;
  int n = 1;
  for (const idx_ref_node* d = list->first; d != nullptr; d = d->next, ++n) {
    std::string num = std::to_string(n);
    out_writeln(num + " -> Relation: " + d->indexed_relation);
    for (int i = 1; i <= 2; ++i)
      out_writeln(num + " -> Primary Key #" + std::to_string(i) + ": " + d->primary_keys[i]);
    for (int i = 1; i <= 2; ++i)
      out_writeln(num + " -> Secondary Key #" + std::to_string(i) + ": " + d->secondary_keys[i]);
    out_directln("");
  }
}

void indexes_store(const idx_struct* list, database* db) {
  out_directln("--- Storing Indexes ---");
  if (db == nullptr) return;
  std::string dir = relation_dir(db);
  for (relation* rel = relation_first(db); rel != nullptr; rel = relation_next(rel)) {
    std::string name = relation_name(rel);
    unsigned nn = 1;
    for (idx_ref_node* d = index_find(list, name); d != nullptr; d = index_find_next(d), ++nn) {
      file_pos largest = largest_position(d->root);
      if (largest > max_stored_position) {
        errorproc(index_file_error, index_title(d) + ": tuple position " + std::to_string(largest) +
                                        " is past 65535 and cannot be stored; index " + name +
                                        ".I" + two_digits(nn) + " not written");
        continue;
      }
      store_descriptor(d, path_join(dir, name + ".D" + two_digits(nn)));
      store_keys(d, path_join(dir, name + ".I" + two_digits(nn)));
    }
  }
}

void indexes_retrieve(database* db) {
  list_free(index_list);
  index_list = creade_idx_struct();
  out_writeln("--- Retrieving Indexes ---");
  if (db == nullptr) return;
  std::string dir = relation_dir(db);
  for (relation* rel = relation_first(db); rel != nullptr; rel = relation_next(rel)) {
    std::string name = relation_name(rel);
    for (const std::string& found : list_matching(dir, name + ".D*")) {
      std::string descriptor_path = path_join(dir, found);
      bstr<25> primary[3];
      bstr<25> secondary[3];
      if (!read_descriptor(descriptor_path, primary, secondary)) {
        report_visibly(index_file_error,
                       "Index descriptor file " + descriptor_path + " is empty; index not loaded");
        continue;
      }
      std::string key_name = found;
      std::size_t dot = key_name.find('.');
      if (dot != std::string::npos && dot + 1 < key_name.size())
        key_name[dot + 1] = key_name[dot + 1] == 'd' ? 'i' : 'I';
      std::string key_path = path_join(dir, key_name);
      if (!file_exists(key_path)) {
        // The database stays usable: only this index is left out.
        report_visibly(index_file_error, "Index key file " + key_path + " is missing; index " +
                                             found + " not loaded");
        continue;
      }
      idx_node* root = read_keys(key_path, rel->tuple_path);
      index_register(index_list, db, name, primary, secondary, root);
    }
  }
}
