// The two run-time stacks, both the one cell stack of support/stack.h. A
// stack owns its header and its cells, never the items in them, so popping
// or disposing never frees a parse node or a relation; only
// rtion_stack_remove_temporaries removes relations, and only temporary ones
// that are still in the database.
#include "eval/rt_stack.h"

#include "platform/heap.h"
#include "storage/relation.h"
#include "support/errors.h"
#include "support/output.h"

namespace {

relation* rtion_pop_named(rtion_stack*& stack, std::string& name) {
  name.clear();
  stacked_relation top;
  if (!stack_pop(stack, top)) {
    errorproc(21, "(rtion_pop_stack)");
    if (stack != nullptr) stack->count = 0;
    return nullptr;
  }
  name = top.name.str();
  return top.rel;
}

}  // namespace

// The procedure names below (rt_stack.pt_push_stack, ...) and the trace
// lines of pt_push_stack ("Populating stack...", "Beep", "Done.") are shown
// to users by error 4 and by the trace: they stay as they are.

pt_stack* pt_create_stack() {
  return stack_create<parse_node*>("rt_stack.pt_create_stack");
}

void pt_push_stack(pt_stack* stack, parse_node* item) {
  if (stack == nullptr) return;
  stack_push(stack, item, "rt_stack.pt_push_stack");
  trace("Populating stack...");
  trace("Beep");
  trace("Beep");
  trace("Beep");
  trace("Done.");
}

parse_node* pt_pop_stack(pt_stack*& stack) {
  parse_node* item = nullptr;
  if (!stack_pop(stack, item)) {
    errorproc(21, "(pt_pop_stack)");
    if (stack != nullptr) stack->count = 0;
    return nullptr;
  }
  return item;
}

bool pt_stack_empty(const pt_stack* stack) {
  return stack_empty(stack);
}

void pt_stack_dispose(pt_stack*& stack) {
  if (stack == nullptr) {
    errorproc(21, "(pt_stack_dispose)");
    return;
  }
  stack_free(stack);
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
  return stack_create<stacked_relation>("rt_stack.rtion_create_stack");
}

void rtion_push_stack(rtion_stack* stack, relation* item) {
  stacked_relation entry;
  entry.rel = item;
  if (item != nullptr) entry.name = relation_name(item);
  stack_push(stack, entry, "rt_stack.rtion_push_stack");
}

relation* rtion_pop_stack(rtion_stack*& stack) {
  std::string name;
  return rtion_pop_named(stack, name);
}

bool rtion_stack_empty(const rtion_stack* stack) {
  return stack_empty(stack);
}

void rtion_stack_dispose(rtion_stack*& stack) {
  if (stack == nullptr) {
    errorproc(21, "(rtion_stack_dispose)");
    return;
  }
  stack_free(stack);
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
