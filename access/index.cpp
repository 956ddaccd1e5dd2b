// Indexes: descriptor list, B-trees of order 2, the ordered walk, and the
// index build, files and commands. (Stubs: being filled in.)
#include "access/index.h"

idx_struct* index_list = nullptr;

idx_struct* creade_idx_struct() { return nullptr; }
idx_ref_node* create_idx_ref_node() { return nullptr; }
void key_names_clear(bstr<25> names[3]) {
  names[1] = "";
  names[2] = "";
}
idx_ref_node* index_register(idx_struct*, const database*, std::string_view, const bstr<25>[3],
                             const bstr<25>[3], idx_node*) {
  return nullptr;
}
idx_ref_node* index_find(const idx_struct*, std::string_view) { return nullptr; }
idx_ref_node* index_find_next(const idx_ref_node*) { return nullptr; }
idx_ref_node* index_find_key(const idx_struct*, const relation*, std::string_view) {
  return nullptr;
}
bool key_less(const idx_key&, const idx_key&) { return false; }
bool key_same(const idx_key&, const idx_key&) { return false; }
void keyinsert(const idx_key&, idx_node*&) {}
void index_tuple_key(const tuple*, idx_ref_node*, file_pos) {}
void indexes_update(const tuple*, std::string_view, file_pos, idx_struct*) {}
np_stack* np_create_stack() { return nullptr; }
void np_push_stack(np_stack*, idx_node*, int) {}
idx_node* np_pop_stack(np_stack*, int&) { return nullptr; }
bool np_stack_empty(const np_stack*) { return true; }
void np_stack_dispose(np_stack*&) {}
idx_node* tree_first(idx_node*, int&, np_stack*) { return nullptr; }
idx_node* tree_next(idx_node*, int&, np_stack*&) { return nullptr; }
void tree_dispose(idx_node*&) {}
void indexes_dispose(database*) {}
void index_build(std::string_view, database*, idx_ref_node*) {}
void indexes_print(const idx_struct*) {}
void indexes_store(const idx_struct*, database*) {}
void indexes_retrieve(database*) {}
tuple* tuple_at_first(byte_file&, file_pos, relation*) { return nullptr; }
tuple* tuple_at_next(byte_file&, tuple* t, file_pos) { return t; }
