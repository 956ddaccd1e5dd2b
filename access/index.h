// Indexes: the one list of index descriptors of the open database, and for
// each descriptor a B-tree of order 2 (1 to 4 keys a node) of the tuples of
// its relation, ordered by up to two key attributes. Every tuple written to a
// relation enters all of its indexes. The descriptors of one relation always
// stand next to each other in the list.
#pragma once

#include <string>
#include <string_view>

#include "storage/records.h"

struct idx_key {
  file_pos position = 0;          // byte offset of the tuple's line in its tuple file
  bstr<255> primary_values[3];    // [1], [2]: values of the primary key attributes
  bstr<255> secondary_values[3];  // [1], [2]: values of the secondary key attributes
};

struct idx_node {
  int count = 0;               // keys held, 1..4
  idx_key keys[5];             // keys[1..count], ascending
  idx_node* children[5] = {};  // children[0..count]; all nil in a leaf
};

struct idx_ref_node {
  idx_ref_node* next = nullptr;  // next descriptor of the list
  idx_ref_node* prev = nullptr;  // previous descriptor
  bstr<8> indexed_relation;      // name of the indexed relation
  bstr<25> primary_keys[3];      // [1], [2]; empty means not used
  bstr<25> secondary_keys[3];    // [1], [2]
  idx_node* root = nullptr;      // tree root, nil when empty
  std::string tuple_file;        // path of the relation's tuple file
};

struct idx_struct {
  idx_ref_node* first = nullptr;  // first descriptor, nil when empty
  int count = 0;                  // number of descriptors
};

struct np_cell {
  idx_node* node = nullptr;  // node to resume in
  int slot = 0;              // key number at which the walk resumes
  np_cell* below = nullptr;  // cell below
};

struct np_stack {
  np_cell* top = nullptr;  // newest cell
  int count = 0;           // number of cells
};

// The index list of the open database.
extern idx_struct* index_list;

idx_struct* creade_idx_struct();
idx_ref_node* create_idx_ref_node();
void key_names_clear(bstr<25> names[3]);
// Makes a descriptor for the relation (its tuple file in db) and places it.
idx_ref_node* index_register(idx_struct* list, const database* db, std::string_view relation_name,
                             const bstr<25> primary[3], const bstr<25> secondary[3],
                             idx_node* root);
// After relation old_name of db was renamed to new_name: its descriptors
// take the new name and tuple file, and stay together in the list.
void indexes_rename(idx_struct* list, const database* db, std::string_view old_name,
                    std::string_view new_name);
// After attribute old_attribute of relation relation_name was renamed to
// new_attribute (both upper case): the relation's descriptors name the new
// attribute wherever they named the old one, so tuples written from now on
// keep entering them with their values.
void indexes_rename_attribute(idx_struct* list, std::string_view relation_name,
                              std::string_view old_attribute, std::string_view new_attribute);
idx_ref_node* index_find(const idx_struct* list, std::string_view relation_name);
idx_ref_node* index_find_next(const idx_ref_node* d);
idx_ref_node* index_find_key(const idx_struct* list, const relation* rel,
                             std::string_view attribute);
bool key_less(const idx_key& a, const idx_key& b);
bool key_same(const idx_key& a, const idx_key& b);
void keyinsert(const idx_key& key, idx_node*& root);
void index_tuple_key(const tuple* t, idx_ref_node* d, file_pos position);
void indexes_update(const tuple* t, std::string_view relation_name, file_pos position,
                    idx_struct* list);

np_stack* np_create_stack();
void np_push_stack(np_stack* stack, idx_node* node, int slot);
idx_node* np_pop_stack(np_stack* stack, int& slot);
bool np_stack_empty(const np_stack* stack);
void np_stack_dispose(np_stack*& stack);

idx_node* tree_first(idx_node* root, int& slot, np_stack* stack);
// Next key in order; nil at the end, when the stack is also disposed.
idx_node* tree_next(idx_node* node, int& slot, np_stack*& stack);
void tree_dispose(idx_node*& root);
void indexes_dispose(database* db);

// Index build, files and commands.
void index_build(std::string_view relation_name, database* db, idx_ref_node* d);
void indexes_print(const idx_struct* list);
void indexes_store(const idx_struct* list, database* db);
void indexes_retrieve(database* db);
tuple* tuple_at_first(byte_file& file, file_pos position, relation* rel);
tuple* tuple_at_next(byte_file& file, tuple* t, file_pos position);
