// KOVA's accounted heap. Every record is made by heap_new and freed by
// heap_delete, which know its size, so the free heap is exactly the budget
// minus the bytes allocated and not yet freed. An allocation beyond the budget
// calls the error hook and yields nil.
//
// The budget is 1 GiB unless the environment variable KOVA_HEAP gives another
// number of bytes.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

// Reads KOVA_HEAP (called at start; the default budget holds before).
void heap_init();
void heap_set_budget(long bytes);
long heap_free();           // budget minus allocated bytes
long heap_largest_block();  // equals heap_free()
long heap_allocated();

// Called with the requested size when an allocation cannot be met.
void heap_set_error_hook(void (*hook)(long size));

// Reserves size bytes of the budget; false (after the hook) when they do not fit.
bool heap_reserve(std::size_t size);
void heap_release(std::size_t size);

template <class T, class... Args>
T* heap_new(Args&&... args) {
  if (!heap_reserve(sizeof(T))) return nullptr;
  return new T(std::forward<Args>(args)...);
}

template <class T>
void heap_delete(T*& p) {
  if (p == nullptr) return;
  delete p;
  heap_release(sizeof(T));
  p = nullptr;
}
