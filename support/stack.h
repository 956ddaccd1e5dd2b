// The one hand-written stack: linked cells on the accounted heap, newest on
// top. A stack owns its header and its cells, never what its items point at,
// so popping or freeing frees no item. The evaluators' parse node and operand
// stacks and the index walk's stack are this stack with their own items; each
// keeps its own error texts. Allocation is checked with the procedure name
// the caller gives, which error 4 shows.
#pragma once

#include <string_view>

#include "platform/heap.h"
#include "support/errors.h"

template <typename T>
struct cell_stack {
  struct cell {
    T item{};               // what was pushed
    cell* below = nullptr;  // the cell under it
  };
  cell* top = nullptr;  // newest cell, nil when empty
  int count = 0;        // number of cells
};

// A new empty stack; the caller frees it with stack_free.
template <typename T>
cell_stack<T>* stack_create(std::string_view procedure) {
  cell_stack<T>* stack = heap_new<cell_stack<T>>();
  check_alloc(stack, procedure);
  return stack;
}

// Pushes item; a nil stack does nothing.
template <typename T>
void stack_push(cell_stack<T>* stack, const T& item, std::string_view procedure) {
  if (stack == nullptr) return;
  auto* cell = heap_new<typename cell_stack<T>::cell>();
  check_alloc(cell, procedure);
  cell->item = item;
  cell->below = stack->top;
  stack->top = cell;
  ++stack->count;
}

// Takes the newest item into item; false, item untouched, when the stack is
// nil or empty.
template <typename T>
bool stack_pop(cell_stack<T>* stack, T& item) {
  if (stack == nullptr || stack->top == nullptr) return false;
  auto* cell = stack->top;
  item = cell->item;
  stack->top = cell->below;
  heap_delete(cell);
  --stack->count;
  return true;
}

template <typename T>
bool stack_empty(const cell_stack<T>* stack) {
  return stack == nullptr || stack->count == 0;
}

// Frees the cells left and the header, and sets stack nil.
template <typename T>
void stack_free(cell_stack<T>*& stack) {
  if (stack == nullptr) return;
  T item{};
  while (stack_pop(stack, item)) {
  }
  heap_delete(stack);
}
