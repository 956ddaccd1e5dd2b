// Expression evaluation: the recursive prefix and infix evaluators, and the
// iterative parser, which builds a parse tree without recursion, shows it on
// request and executes it bottom-up, freeing each node once it has run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "eval/rt_stack.h"
#include "storage/records.h"
#include "support/command_words.h"

// Where a parse node hangs below its parent.
constexpr std::uint8_t side_root = 0;
constexpr std::uint8_t side_left = 1;
constexpr std::uint8_t side_right = 2;

struct parse_node {
  bstr<255> expression;                // the node's expression text
  parse_node* left = nullptr;          // first operand's node
  parse_node* right = nullptr;         // second operand's node
  parse_node* parent = nullptr;        // nil for the root
  bool left_done = false;              // build walk: left child entered or none to enter
  bool right_done = false;             // build walk: right child entered or none to enter
  relation* lresult = nullptr;         // execution: the left child's result
  relation* rresult = nullptr;         // execution: the right child's result
  relation* result = nullptr;          // execution: this node's result
  std::uint8_t side = side_root;       // side_*: the root, or which child of parent
  bstr<255> g1;                        // first bracketed group
  bstr<255> g2;                        // second bracketed group
  bstr<255> rest;                      // what was left after the groups
  bstr<255> word;                      // the operation word
  bstr<255> g3;                        // third group (the join condition)
  bstr<255> result_name;               // set only on the root
  command_code operation = code_none;  // operation code, code_relation for a leaf, or none
  bool refused = false;                // the parse could not use all of expression and said so
};

// The three evaluators. Each gives the expression's result relation, which
// belongs to db (a relation the expression names, or a new temporary result
// named result_name, or named at random when that is empty), or nil after
// reporting an error. depth is the operand level, 0 at the top. The prefix
// evaluator takes its words out of expression and pushes the operand
// relations it handed to operators onto stack.
relation* evaluate_prefix(database* db, std::string& expression, std::string_view result_name,
                          rtion_stack*& stack, int depth);
relation* evaluate_infix(database* db, std::string_view expression, std::string_view result_name,
                         rtion_stack*& stack, int depth);
// Builds the parse tree, shows it when the parse setting is on, executes it.
relation* evaluate_iterative(database* db, std::string_view expression,
                             std::string_view result_name);

// A new empty node below parent on the given side; allocation checked. It
// is freed by parse_node_dispose, which sets node nil.
parse_node* new_parse_node(parse_node* parent, std::uint8_t side);
void parse_node_dispose(parse_node*& node);
// The relation name of a leaf (operation code_relation): its first group
// without the blanks around it, as typed.
std::string leaf_name(const parse_node* node);
// Builds the tree of an expression (no recursion); the caller owns the root.
parse_node* parse_tree_build(std::string_view expression, std::string_view result_name);
// Frees the tree below and including root without recursion; root becomes nil.
void parse_tree_dispose(parse_node*& root);
// Executes the tree bottom-up and frees all of it, also after an early stop;
// root becomes nil. The root's result, or nil.
relation* parse_tree_execute(database* db, parse_node*& root);
// Shows the tree below and including node, depth being node's level.
void parse_tree_display(const parse_node* node, int depth);
