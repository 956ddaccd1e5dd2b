// Expression evaluation (being filled in).
#include "eval/parser.h"

#include "platform/heap.h"
#include "support/errors.h"

relation* evaluate_prefix(database*, std::string&, std::string_view, rtion_stack*&, int) {
  return nullptr;
}
relation* evaluate_infix(database*, std::string_view, std::string_view, rtion_stack*&, int) {
  return nullptr;
}
relation* evaluate_iterative(database*, std::string_view, std::string_view) { return nullptr; }

parse_node* new_parse_node(parse_node* parent, std::uint8_t side) {
  parse_node* node = heap_new<parse_node>();
  check_alloc(node, "parser.new_parse_node");
  node->parent = parent;
  node->side = side;
  return node;
}
void parse_node_dispose(parse_node*& node) { heap_delete(node); }
parse_node* parse_tree_build(std::string_view, std::string_view) { return nullptr; }
relation* parse_tree_execute(database*, parse_node*& root) {
  parse_node_dispose(root);
  return nullptr;
}
void parse_tree_display(const parse_node*, int) {}
