// Stub: filled in shortly.
#include "platform/heap.h"
namespace { long budget = 1L << 30; long allocated = 0; void (*hook)(long) = nullptr; }
void heap_init() {}
void heap_set_budget(long bytes) { budget = bytes; }
long heap_free() { return budget - allocated; }
long heap_largest_block() { return heap_free(); }
long heap_allocated() { return allocated; }
void heap_set_error_hook(void (*h)(long)) { hook = h; }
bool heap_reserve(std::size_t size) { allocated += static_cast<long>(size); return true; }
void heap_release(std::size_t size) { allocated -= static_cast<long>(size); }
