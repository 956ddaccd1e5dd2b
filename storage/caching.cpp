// The tuple cache: a ring of 20 slots per relation holding the lines read
// last from its tuple file, each under its ordinal in the file. Lines are
// stored, and handed out, only while the cache setting is on (a slot left
// from before still describes its line). The slots only ever describe the file as it is now: every
// stored position is the ordinal of the line in the file, and the relation's cache is cleared
// whenever a tuple is appended (see caching.h).
#include "storage/caching.h"

#include "platform/heap.h"
#include "support/errors.h"
#include "support/settings.h"

namespace {

// The slot holding position, or nil.
const cache_slot* slot_of(const tuple_cache* cache, int position) {
  if (cache == nullptr || position <= 0) return nullptr;
  for (int i = 1; i <= cache_slots; ++i) {
    if (cache->slots[i].position == position) return &cache->slots[i];
  }
  return nullptr;
}

}  // namespace

tuple_cache* cache_create() {
  tuple_cache* cache = heap_new<tuple_cache>();
  check_alloc(cache, "caching.cache_create");
  return cache;
}

void cache_dispose(tuple_cache*& cache) {
  heap_delete(cache);
}

void cache_store(tuple_cache* cache, const std::string& line, int position, bool at_end) {
  if (cache == nullptr) return;
  if (cache->current_slot < 1 || cache->current_slot > cache_slots) cache->current_slot = 1;
  cache_slot& slot = cache->slots[cache->current_slot];
  slot.position = position;
  slot.line = line;
  slot.at_end = at_end;
  cache->current_slot = cache->current_slot == cache_slots ? 1 : cache->current_slot + 1;
}

void cache_lookup(tuple_cache* cache, std::string& line, int& position) {
  count_tuple(run_state.tuples_read);
  line.clear();
  if (!settings.cache) return;
  if (const cache_slot* slot = slot_of(cache, position)) {
    line = slot->line;
    ++position;
  }
}

bool cache_at_end(const tuple_cache* cache, int position) {
  if (!settings.cache) return false;
  const cache_slot* slot = slot_of(cache, position - 1);
  return slot != nullptr && slot->at_end;
}

void cache_clear(tuple_cache* cache) {
  if (cache == nullptr ||
      (cache->file_size == -1 && cache->current_slot == 1 && cache->slots[1].position == 0))
    return;
  for (cache_slot& slot : cache->slots) slot = cache_slot{};
  cache->current_slot = 1;
  cache->file_size = -1;
}

void cache_check_size(tuple_cache* cache, std::int64_t size) {
  if (cache == nullptr || cache->file_size == size) return;
  cache_clear(cache);
  cache->file_size = size;
}
