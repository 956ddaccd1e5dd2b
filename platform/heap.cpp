// KOVA's accounted heap: the free heap is the budget minus the bytes of the
// records allocated and not yet freed. An allocation that does not fit calls
// the error hook and fails, which lets tests drive the low-memory paths with
// a small KOVA_HEAP.
#include "platform/heap.h"

#include <cerrno>
#include <cstdlib>

namespace {

constexpr long default_budget = 1L << 30;  // 1 GiB
long budget = default_budget;              // bytes the records may take
long allocated = 0;                        // bytes taken by live records
void (*error_hook)(long) = nullptr;        // called when an allocation fails

}  // namespace

void heap_init() {
  const char* value = std::getenv("KOVA_HEAP");
  if (value == nullptr || *value == '\0') return;
  char* end = nullptr;
  errno = 0;
  long bytes = std::strtol(value, &end, 10);
  if (errno == 0 && end != nullptr && *end == '\0' && bytes >= 0) budget = bytes;
}

void heap_set_budget(long bytes) {
  budget = bytes;
}
long heap_free() {
  return budget - allocated;
}
long heap_largest_block() {
  return heap_free();
}
long heap_allocated() {
  return allocated;
}
void heap_set_error_hook(void (*hook)(long size)) {
  error_hook = hook;
}

bool heap_reserve(std::size_t size) {
  long want = static_cast<long>(size);
  if (want > heap_free()) {
    if (error_hook != nullptr) error_hook(want);
    return false;
  }
  allocated += want;
  return true;
}

void heap_release(std::size_t size) {
  allocated -= static_cast<long>(size);
}
