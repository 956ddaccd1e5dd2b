// Each relation's ring of the 20 tuple lines read last, consulted only while
// the cache setting is on. A scan with the cache on gives exactly the tuples
// it gives with the cache off.
#pragma once

#include <string>

constexpr int cache_slots = 20;

struct cache_slot {
  int position = 0;   // ordinal (from 1) of the tuple in its file; 0 empty
  std::string line;   // the line as read from the file
  bool at_end = false;  // the file was at its end right after this line
};

struct tuple_cache {
  int current_slot = 1;               // slot the next line is stored into, 1..20
  cache_slot slots[cache_slots + 1];  // slots 1..20; index 0 unused
};

tuple_cache* cache_create();  // checked as "caching.cache_create"
void cache_dispose(tuple_cache*& cache);
void cache_store(tuple_cache* cache, const std::string& line, int position, bool at_end);
// Counts a tuple read. With the cache on and a hit: the line, position + 1.
void cache_lookup(tuple_cache* cache, std::string& line, int& position);
bool cache_at_end(const tuple_cache* cache, int position);
// Forgets every line (used when the cache could disagree with the file).
void cache_clear(tuple_cache* cache);
