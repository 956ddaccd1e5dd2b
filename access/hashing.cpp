// Hash tables of tuple keys (work in progress).
#include "access/hashing.h"

struct hash_table {
  int unused = 0;
};

int hashing_bucket(std::string_view) { return 0; }
void hashing_create(hash_table*& table) { table = nullptr; }
void hashing_insert(hash_table*&, std::string_view, int) {}
bool hashing_lookup(const hash_table*, std::string_view, std::string&) { return false; }
bool hashing_contains(const hash_table*, std::string_view) { return false; }
long hashing_count(const hash_table*) { return 0; }
void hashing_dispose(hash_table*& table) { table = nullptr; }
void hashing_store(const hash_table*, std::string_view) {}
void hashing_load(hash_table*& table, std::string_view) { table = nullptr; }
hash_table* hash_relation(relation*) { return nullptr; }
void hashing_chain_keys(const hash_table*, int, std::vector<std::string>& keys) { keys.clear(); }
