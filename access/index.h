// Indexes: the one list of index descriptors of the open database, and for
// each descriptor a B-tree of order 2 (1 to 4 keys a node) of the tuples of
// its relation, ordered by up to two key attributes. Every tuple written to a
// relation enters all of its indexes. The descriptors of one relation always
// stand next to each other in the list.
//
// IDXSTORE writes two files per index into the relation directory, numbered
// nn = 01, 02, ... in list order among the relation's descriptors.
//
// Descriptor file (NAME.Dnn): a text file of five CR LF ended lines.
//   line 1  the indexed relation's name
//   line 2  first primary key attribute
//   line 3  first secondary key attribute (empty when not used)
//   line 4  second primary key attribute (empty when not used)
//   line 5  second secondary key attribute (empty when not used)
//
// Key file (NAME.Inn): one record of 1026 bytes per key, no header, in key
// order, little endian, written and read byte by byte.
//   offset  size  content
//        0     2  byte position of the tuple's line in the tuple file
//        2   256  first primary value: length byte, then 255 character bytes
//      258   256  second primary value, same form
//      514   256  first secondary value, same form
//      770   256  second secondary value, same form
// Positions are wide in memory; an index holding a position past 65535 is
// not stored, since its record could not say where its tuple is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/records.h"
#include "support/stack.h"

// Numbers of a key's four values, in the order of the key record's fields.
constexpr int key_primary1 = 0;
constexpr int key_primary2 = 1;
constexpr int key_secondary1 = 2;
constexpr int key_secondary2 = 3;

struct idx_key {
  file_pos position = 0;         // byte offset of the tuple's line in its tuple file
  std::string values;            // the four values (at most 255 characters each) run together
  std::uint8_t lengths[4] = {};  // the length of each value in values
};

// Value k (key_primary1 .. key_secondary2) of a key.
std::string_view key_value(const idx_key& key, int k);
// Sets value k, cut to 255 characters.
void key_set_value(idx_key& key, int k, std::string_view value);
// Primary value i (1 or 2), as the descriptors number them.
inline std::string_view key_primary(const idx_key& key, int i) {
  return key_value(key, i - 1);
}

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

// Where the ordered walk resumes after a subtree.
struct np_entry {
  idx_node* node = nullptr;  // node to resume in
  int slot = 0;              // key number at which the walk resumes
};

using np_stack = cell_stack<np_entry>;

// The index list of the open database.
extern idx_struct* index_list;

// A new empty list; allocation checked. It is freed whole, descriptors and
// trees with it, by indexes_dispose or indexes_retrieve once it is index_list.
idx_struct* creade_idx_struct();
// A new empty descriptor; allocation checked. It belongs to the list it is
// placed in and is freed with that list.
idx_ref_node* create_idx_ref_node();
// Empties names[1] and names[2].
void key_names_clear(bstr<25> names[3]);
// Makes a descriptor for the relation (its tuple file in db; none when db is
// nil) and places it among the relation's others. A nil list means
// index_list, made when it does not exist yet. The list takes over root; the
// descriptor returned belongs to the list.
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
// The first descriptor of the relation, or nil (also for a nil list). Only
// the first 21 descriptors of the list are compared; passing the 20th
// reports error 999.
idx_ref_node* index_find(const idx_struct* list, std::string_view relation_name);
// The descriptor after d when it indexes the same relation, else nil.
idx_ref_node* index_find_next(const idx_ref_node* d);
// The descriptor of rel whose first primary key is attribute, or nil.
idx_ref_node* index_find_key(const idx_struct* list, const relation* rel,
                             std::string_view attribute);
// The order of the tree: true when any value of a, primary values first, is
// smaller by character code than the same value of b.
bool key_less(const idx_key& a, const idx_key& b);
// The duplicate test of keyinsert: exactly one primary and exactly one
// secondary value of a equal b's.
bool key_same(const idx_key& a, const idx_key& b);
// Puts a copy of key into the tree (root may be nil); a key_same key already
// there refuses it with "Error: inserting duplicate key".
void keyinsert(const idx_key& key, idx_node*& root);
// t's values of d's key attributes, with position, enter d's tree. A nil d
// does nothing; a nil t or a missing attribute gives empty values.
void index_tuple_key(const tuple* t, idx_ref_node* d, file_pos position);
// t, stored at position, enters every index of the relation.
void indexes_update(const tuple* t, std::string_view relation_name, file_pos position,
                    idx_struct* list);

// The walk stack of tree_first and tree_next. The caller owns the stack and
// frees it with np_stack_dispose; cells are freed as they are popped.
np_stack* np_create_stack();
// Pushes (node, slot); a nil stack does nothing.
void np_push_stack(np_stack* stack, idx_node* node, int slot);
// Pops the newest cell into its node and slot; nil and error 21 when empty.
idx_node* np_pop_stack(np_stack* stack, int& slot);
bool np_stack_empty(const np_stack* stack);
// Frees the cells left and the stack, and sets stack nil.
void np_stack_dispose(np_stack*& stack);

// The smallest key of the tree: its node, with slot its number there; nil
// (slot 0) for an empty tree. The path down is pushed onto stack.
idx_node* tree_first(idx_node* root, int& slot, np_stack* stack);
// Next key in order; nil at the end, when the stack is also disposed.
idx_node* tree_next(idx_node* node, int& slot, np_stack*& stack);
// Frees every node of the tree and sets root nil.
void tree_dispose(idx_node*& root);
// Frees index_list whole, every descriptor and tree, and sets it nil.
void indexes_dispose(database* db);

// Index build, files and commands.
// Every tuple of the relation is displayed and enters d's tree.
void index_build(std::string_view relation_name, database* db, idx_ref_node* d);
// Lists every descriptor, numbered from 1.
void indexes_print(const idx_struct* list);
// Writes the .Dnn and .Inn files of every index of db's relations. An index
// holding a position past 65535 is reported and not written.
void indexes_store(const idx_struct* list, database* db);
// Replaces index_list by the indexes stored in db's relation directory. A
// descriptor without its key file ends the program; damaged key files are
// read as far as they are sound and reported.
void indexes_retrieve(database* db);
