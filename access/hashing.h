// The hash table of a relation's tuple keys, through which duplicate tuples
// are refused. 53 chains; within a chain the keys stand in strictly ascending
// text order and no key occurs twice in a table.
//
// The .HSH file: records of exactly 259 bytes, no header, in chain order 0..52
// and ascending key order within a chain.
//   offset 0   size 1    chain number 0..52
//   offset 1   size 1    key length n
//   offset 2   size 255  key characters (the first n are significant)
//   offset 257 size 2    position of the key within its chain, from 1, LE
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "storage/records.h"

constexpr int hash_chains = 53;
constexpr int hash_record_size = 259;
constexpr int hash_compute_bucket = 54;  // hashing_insert: compute the chain

struct hash_table;  // defined in hashing.cpp

// The chain of key, 0..52; 0 for the empty key.
int hashing_bucket(std::string_view key);
// A new empty table into table; allocation checked as "hashing.create". The
// caller owns it and frees it with hashing_dispose.
void hashing_create(hash_table*& table);
// Inserts key (cut to 255 characters) in order into chain bucket, or into
// the chain computed from the key when bucket is outside 0..52 (pass
// hash_compute_bucket); a nil table is made first. A key present already
// gives "Duplicate entry!" and the table is unchanged.
void hashing_insert(hash_table*& table, std::string_view key, int bucket);
// Inserts key (cut to 255 characters) into its own chain unless it is there
// already: true when it was added. Nothing is reported. A nil table is made
// first.
bool hashing_add(hash_table*& table, std::string_view key);
// True when key is stored, with the stored key in found_key; false for nil.
bool hashing_lookup(const hash_table* table, std::string_view key, std::string& found_key);
bool hashing_contains(const hash_table* table, std::string_view key);
// Number of keys stored, 0 for nil.
long hashing_count(const hash_table* table);
// True when keys were added since the table was made, loaded or stored (or
// its file needed mending); false for nil.
bool hashing_changed(const hash_table* table);
// Frees the table and its keys and sets table nil; nil does nothing.
void hashing_dispose(hash_table*& table);
// Writes the table (nil: no records) as a .HSH file; a file that cannot be
// created ends the program. The table is unchanged afterwards.
void hashing_store(hash_table* table, std::string_view path);
// Replaces table by a new one holding the keys of the .HSH file. A file that
// cannot be opened gives error 2 and leaves the table empty; a short last
// record is left out and keys filed under a wrong chain are moved to their
// own, each reported.
void hashing_load(hash_table*& table, std::string_view path);
// Replaces table by one that holds the keys of the .HSH file of records
// records (its size already checked), reading them only when the table is
// first asked about a key, listed or stored; hashing_load's reports come
// then. The records count at once.
void hashing_open(hash_table*& table, std::string_view path, long records);
// A new table of the keys of every tuple of rel (empty for nil); the caller
// owns it.
hash_table* hash_relation(relation* rel);
// Gives a relation just read from its files its table: the stored one when
// its .HSH file holds one record per tuple line (its keys read when first
// needed; at once, with a message, when TRACE is on), else one built from
// the tuples with the message "No hash table exists for relation ... -
// Creating... Done." and stored at once unless the relation is temporary.
void hash_attach(relation* rel);
// For tests: the keys of one chain in order.
void hashing_chain_keys(const hash_table* table, int chain, std::vector<std::string>& keys);
