// The two run-time stacks: linked cells on the accounted heap, newest on top.
// A stack owns its header and its cells, never the items in them, so popping
// or disposing never frees a parse node or a relation; only
// rtion_stack_remove_temporaries removes relations, and only temporary ones
// that are still in the database.
#include "eval/rt_stack.h"

#include "platform/heap.h"
#include "storage/relation.h"
#include "support/errors.h"
#include "support/output.h"

namespace {

// A relation stack cell that also keeps the name its relation had when it
// was pushed. A relation removed meanwhile (DELETE) leaves a stale link on
// the stack, and a relation created later may be given the same address;
// the name tells such a newcomer apart, so that it is never removed in the
// place of the one that was pushed.
struct named_cell : rtion_cell {
  bstr<8> name;  // the relation's name at the push, empty for nil
};

relation* rtion_pop_named(rtion_stack*& stack, std::string& name) {
  name.clear();
  if (stack == nullptr || stack->top == nullptr) {
    errorproc(21, "(rtion_pop_stack)");
    if (stack != nullptr) stack->count = 0;
    return nullptr;
  }
  named_cell* cell = static_cast<named_cell*>(stack->top);
  relation* item = cell->item;
  name = cell->name.str();
  stack->top = cell->next;
  heap_delete(cell);
  --stack->count;
  return item;
}

}  // namespace

pt_stack* pt_create_stack() {
  pt_stack* stack = heap_new<pt_stack>();
  check_alloc(stack, "rt_stack.pt_create_stack");
  return stack;
}

void pt_push_stack(pt_stack* stack, parse_node* item) {
  if (stack == nullptr) return;
  pt_cell* cell = heap_new<pt_cell>();
  check_alloc(cell, "rt_stack.pt_push_stack");
  trace("Populating stack...");
  cell->item = item;
  trace("Beep");
  cell->next = stack->top;
  trace("Beep");
  stack->top = cell;
  trace("Beep");
  ++stack->count;
  trace("Done.");
}

parse_node* pt_pop_stack(pt_stack*& stack) {
  if (stack == nullptr || stack->top == nullptr) {
    errorproc(21, "(pt_pop_stack)");
    if (stack != nullptr) stack->count = 0;
    return nullptr;
  }
  pt_cell* cell = stack->top;
  parse_node* item = cell->item;
  stack->top = cell->next;
  heap_delete(cell);
  --stack->count;
  return item;
}

bool pt_stack_empty(const pt_stack* stack) {
  return stack == nullptr || stack->count == 0;
}

void pt_stack_dispose(pt_stack*& stack) {
  if (stack == nullptr) {
    errorproc(21, "(pt_stack_dispose)");
    return;
  }
  heap_delete(stack);
}

void pt_stack_clear(pt_stack*& stack) {
  if (stack == nullptr) {
    pt_stack_dispose(stack);
    return;
  }
  while (stack->top != nullptr) pt_pop_stack(stack);
  stack->count = 0;
  pt_stack_dispose(stack);
}

rtion_stack* rtion_create_stack() {
  rtion_stack* stack = heap_new<rtion_stack>();
  check_alloc(stack, "rt_stack.rtion_create_stack");
  return stack;
}

void rtion_push_stack(rtion_stack* stack, relation* item) {
  if (stack == nullptr) return;
  named_cell* cell = heap_new<named_cell>();
  check_alloc(cell, "rt_stack.rtion_push_stack");
  cell->item = item;
  if (item != nullptr) cell->name = relation_name(item);
  cell->next = stack->top;
  stack->top = cell;
  ++stack->count;
}

relation* rtion_pop_stack(rtion_stack*& stack) {
  std::string name;
  return rtion_pop_named(stack, name);
}

bool rtion_stack_empty(const rtion_stack* stack) {
  return stack == nullptr || stack->count == 0;
}

void rtion_stack_dispose(rtion_stack*& stack) {
  if (stack == nullptr) {
    errorproc(21, "(rtion_stack_dispose)");
    return;
  }
  heap_delete(stack);
}

void rtion_stack_clear(rtion_stack*& stack) {
  if (stack == nullptr) {
    rtion_stack_dispose(stack);
    return;
  }
  while (stack->top != nullptr) rtion_pop_stack(stack);
  stack->count = 0;
  rtion_stack_dispose(stack);
}

void rtion_stack_remove_temporaries(database* db, rtion_stack*& stack) {
  if (stack == nullptr) {
    rtion_stack_dispose(stack);
    return;
  }
  while (!rtion_stack_empty(stack)) {
    std::string name;
    relation* rel = rtion_pop_named(stack, name);
    // A relation pushed twice is gone from the list after its first removal,
    // and one deleted meanwhile is not in it either: the membership test
    // comes first, so that a stale link is never followed.
    if (rel != nullptr && relation_is_member(db, rel) && relation_name(rel) == name &&
        relation_is_temporary(rel))
      relation_remove(db, rel);
  }
  rtion_stack_clear(stack);
}
