// Each relation's ring of the 20 tuple lines read last, consulted only while
// the cache setting is on. A scan with the cache on gives exactly the tuples
// it gives with the cache off.
//
// How cache and file are kept in step:
// - Invariant: a slot holding position k holds line k of the tuple file as
//   the file is now, and its at_end is true exactly when that line was the
//   file's last. Lines are only ever appended, by tuple_write, and
//   tuple_write clears the relation's cache after every append, so no slot
//   outlives the file state it describes (tuples appended since a scan are
//   read from the file, never hidden behind an old at_end). The file can
//   also grow through another record of the same relation (the second
//   record of the master database's directory that USE MASTER makes), so a
//   scan that starts on a file of another size than the one the slots
//   describe clears them first.
// - Each open scan keeps its own ordinal of the next tuple and the number of
//   lines it has taken from its own file (tuple.cpp); the relation's
//   cache_position only mirrors the scan that moved last. Two scans of one
//   relation at once therefore neither skip nor store lines under another
//   scan's ordinal.
// - A scan served from the cache does not move its file. When it then misses,
//   it first skips the lines the cache gave it, so the line read from the
//   file is the line of the ordinal asked for.
// - The end of a scan: the file's end while the file is in step with the
//   scan, or the at_end of the slot of the tuple read last.
// tuples_read counts every lookup, hit or miss, so the figures are the same
// with the cache on or off.
#pragma once

#include <cstdint>
#include <string>

constexpr int cache_slots = 20;

struct cache_slot {
  int position = 0;     // ordinal (from 1) of the tuple in its file; 0 empty
  std::string line;     // the line as read from the file
  bool at_end = false;  // the file was at its end right after this line
};

struct tuple_cache {
  int current_slot = 1;               // slot the next line is stored into, 1..20
  cache_slot slots[cache_slots + 1];  // slots 1..20; index 0 unused
  std::int64_t file_size = -1;        // size of the tuple file the slots describe; -1 unknown
};

// A new empty cache, checked as "caching.cache_create"; its relation owns it
// and frees it with cache_dispose, which sets cache nil.
tuple_cache* cache_create();
void cache_dispose(tuple_cache*& cache);
// Stores line under position in the next slot of the ring, over the oldest.
void cache_store(tuple_cache* cache, const std::string& line, int position, bool at_end);
// Counts a tuple read. With the cache on and a hit: the line, position + 1.
// Otherwise line is empty and position unchanged.
void cache_lookup(tuple_cache* cache, std::string& line, int& position);
// True when the cache is on and holds the line before position as the last
// line of the file.
bool cache_at_end(const tuple_cache* cache, int position);
// Forgets every line (used when the cache could disagree with the file).
void cache_clear(tuple_cache* cache);
// Clears the cache unless it describes a tuple file of this size, which it
// then describes.
void cache_check_size(tuple_cache* cache, std::int64_t size);
