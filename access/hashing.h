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

struct chain_node;

struct hash_table;  // defined in hashing.cpp

int hashing_bucket(std::string_view key);
void hashing_create(hash_table*& table);  // "hashing.create"
// Inserts key in order; a key present already gives "Duplicate entry!".
void hashing_insert(hash_table*& table, std::string_view key, int bucket);
bool hashing_lookup(const hash_table* table, std::string_view key, std::string& found_key);
bool hashing_contains(const hash_table* table, std::string_view key);
long hashing_count(const hash_table* table);
void hashing_dispose(hash_table*& table);
void hashing_store(const hash_table* table, std::string_view path);
void hashing_load(hash_table*& table, std::string_view path);
hash_table* hash_relation(relation* rel);
// The keys of one chain in order, for tests and the file writer.
void hashing_chain_keys(const hash_table* table, int chain, std::vector<std::string>& keys);
