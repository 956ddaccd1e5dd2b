// The two run-time stacks of expression evaluation: parse nodes whose
// subtrees are being executed, and the operand relations the prefix evaluator
// handed to operators. A stack owns its header and cells, never its items.
#pragma once

#include "storage/records.h"
#include "support/stack.h"

struct parse_node;

// The relation stack keeps, beside each relation, the name it had when it
// was pushed. A relation removed meanwhile (DELETE) leaves a stale link on
// the stack, and a relation created later may be given the same address; the
// name tells such a newcomer apart, so that it is never removed in the place
// of the one that was pushed.
struct stacked_relation {
  relation* rel = nullptr;  // the relation pushed (may be nil)
  bstr<8> name;             // its name at the push, empty for nil
};

using pt_stack = cell_stack<parse_node*>;
using rtion_stack = cell_stack<stacked_relation>;

// Both stacks work alike. create: a new empty stack, allocation checked; the
// caller owns it and frees it with clear. push: a nil stack does nothing.
// pop: the newest item, or nil with error 21 when the stack is empty.
// dispose: frees the stack (cells left included) and sets stack nil; error
// 21 for nil. clear: pops every cell, then disposes.
pt_stack* pt_create_stack();
void pt_push_stack(pt_stack* stack, parse_node* item);
parse_node* pt_pop_stack(pt_stack*& stack);
bool pt_stack_empty(const pt_stack* stack);
void pt_stack_dispose(pt_stack*& stack);
void pt_stack_clear(pt_stack*& stack);

rtion_stack* rtion_create_stack();
void rtion_push_stack(rtion_stack* stack, relation* item);
relation* rtion_pop_stack(rtion_stack*& stack);
bool rtion_stack_empty(const rtion_stack* stack);
void rtion_stack_dispose(rtion_stack*& stack);
void rtion_stack_clear(rtion_stack*& stack);
// Empties and disposes the stack, removing each temporary relation on it
// that is still in db (once). The stack is nil afterwards.
void rtion_stack_remove_temporaries(database* db, rtion_stack*& stack);
