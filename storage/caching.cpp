// Tuple cache (work in progress).
#include "storage/caching.h"

tuple_cache* cache_create() { return nullptr; }
void cache_dispose(tuple_cache*& cache) { cache = nullptr; }
void cache_store(tuple_cache*, const std::string&, int, bool) {}
void cache_lookup(tuple_cache*, std::string& line, int&) { line.clear(); }
bool cache_at_end(const tuple_cache*, int) { return false; }
void cache_clear(tuple_cache*) {}
