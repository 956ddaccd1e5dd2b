// Expression evaluation. Three evaluators turn an expression text into a
// result relation: the recursive prefix evaluator, the recursive infix
// evaluator, and the iterative parser, which builds a binary tree of parse
// nodes and then executes it bottom-up. Operation words are the command
// table's words and codes.
//
// The iterative parser never recurses: the build walks the tree over parent
// links and the two "done" flags of each node, execution keeps the nodes
// whose operands are still being worked on on a heap stack, and the display
// walks the tree over parent links. Every node is freed once it has been
// executed; nodes left unexecuted after an early stop are freed at the end of
// the execution, so a tree never outlives its execution.
//
// The recursive evaluators recurse once per operand level. Each level works
// on a text strictly inside the brackets of its caller's text, and the infix
// evaluator cuts its text to 255 characters, so its depth is bounded by the
// bracket pairs of one 255-character text; each frame holds only a few
// string handles. The prefix evaluator stops at depth 7 with error 22.
#include "eval/parser.h"

#include <string>

#include "ops/indexed.h"
#include "ops/join.h"
#include "ops/operators.h"
#include "ops/project.h"
#include "ops/select.h"
#include "ops/setops.h"
#include "platform/heap.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/command_words.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/settings.h"
#include "support/text.h"

namespace {

// The deepest operand level the prefix evaluator enters.
constexpr int prefix_depth_limit = 7;

// Code of a word compared exactly with the table's words, which are all upper
// case: a word with small letters matches none.
std::uint8_t exact_lookup(const std::string& word) {
  if (word.empty() || upper_case(word) != word) return 0;
  return command_lookup(word);
}

std::string counter_text(std::int16_t counter) {
  return std::to_string(static_cast<int>(counter));
}

void timing_line(std::string_view text) {
  if (settings.timing) out_writeln(time_stamp() + std::string(text));
}

// With the timing setting on: shows the line of a step begun and keeps in
// done the text its summary will show.
void timing_begin(std::string& done, const std::string& summary, const std::string& line) {
  if (!settings.timing) return;
  done = summary;
  timing_line(line);
}

// The read and written counts since the last clearing, under one time stamp.
void timing_summary(const std::string& stamp, std::string_view what) {
  out_writeln(stamp + " " + std::string(what));
  out_writeln(stamp + " Read " + counter_text(settings.tuples_read) + " tuples.");
  out_writeln(stamp + " Wrote " + counter_text(settings.tuples_written) + " tuples.");
}

// Label of a prefix operation in error 19; "UNKNOWN" for a command word that
// is no prefix operation.
const char* prefix_label(std::uint8_t code) {
  switch (code) {
    case code_display:
      return "DISPLAY";
    case code_project:
      return "PROJECT";
    case code_select:
      return "SELECT";
    case code_union:
      return "UNION";
    case code_intersect:
      return "INTERSECT";
    case code_difference:
      return "DIFFERENCE";
    case code_product:
      return "PRODUCT";
    case code_join:
    case code_smjoin:
      return "JOIN";
    default:
      return "UNKNOWN";
  }
}

relation* set_operation(std::uint8_t code, database* db, relation* r1, relation* r2,
                        std::string_view result_name) {
  switch (code) {
    case code_union:
      return union_(db, r1, r2, result_name);
    case code_intersect:
      return intersect(db, r1, r2, result_name);
    case code_difference:
      return difference(db, r1, r2, result_name);
    default:
      return product(db, r1, r2, result_name);
  }
}

bool is_binary(std::uint8_t code) {
  return code == code_union || code == code_intersect || code == code_difference ||
         code == code_product;
}

// One prefix operation whose word was found in the table; args is the
// bracketed group after the word. The operands handed to the operator are
// pushed onto stack.
relation* prefix_operation(database* db, std::uint8_t code, std::string args,
                           const std::string& word, std::string_view result_name,
                           rtion_stack*& stack, int depth) {
  const std::string args_copy = args;
  std::string op1 = bracket_extract(args, 1);
  if (op1 == args_copy) {
    errorproc(24, "Whilst evaluating " + op1);
    return nullptr;
  }
  timing_line(" Executing " + word);
  relation* r1 = evaluate_prefix(db, op1, "", stack, depth + 1);
  switch (code) {
    case code_display:
      if (r1 != nullptr) display_relation(r1);
      return r1;
    case code_project:
    case code_select: {
      std::string param = bracket_extract(args, 1);
      relation* result = code == code_project ? project(db, r1, param, result_name)
                                              : select(db, r1, param, result_name);
      rtion_push_stack(stack, r1);
      return result;
    }
    default: {
      std::string op2 = bracket_extract(args, 1);
      relation* r2 = evaluate_prefix(db, op2, "", stack, depth + 1);
      relation* result;
      if (code == code_join || code == code_smjoin) {
        std::string cond = bracket_extract(args, 1);
        result = code == code_join ? join(db, r1, r2, cond, result_name)
                                   : smjoin(db, r1, r2, cond, result_name);
      } else {
        result = set_operation(code, db, r1, r2, result_name);
      }
      rtion_push_stack(stack, r1);
      rtion_push_stack(stack, r2);
      return result;
    }
  }
}

bool is_prefix_operation(std::uint8_t code) {
  return code == code_display || code == code_project || code == code_select || is_binary(code) ||
         code == code_join || code == code_smjoin;
}

// The groups of an infix text: the first, the second, the word outside them
// and the third group; rest keeps the operation word only when there were
// three groups.
struct infix_parts {
  std::string g1, g2, word, g3, rest;
};

infix_parts infix_split(std::string_view expression) {
  infix_parts p;
  p.rest = text255(expression).str();
  p.g1 = bracket_extract(p.rest, 1);
  p.g2 = bracket_extract(p.rest, 1);
  p.word = first_word(p.rest, ' ');
  p.g3 = bracket_extract(p.rest, 1);
  return p;
}

relation* infix_operand(database* db, const std::string& text, rtion_stack*& stack, int depth) {
  return evaluate_infix(db, text, "", stack, depth + 1);
}

// An infix text of two groups with the operation word outside them.
relation* infix_two_groups(database* db, const infix_parts& p, std::string_view expression,
                           std::string_view result_name, rtion_stack*& stack, int depth,
                           std::string& done) {
  const std::string word = upper_case(p.word);
  const std::uint8_t code = command_lookup(word);
  if (code != code_none) {
    timing_begin(done, "Executed " + word, " Executing " + word);
    tuple_counters_reset();
    switch (code) {
      case code_select:
        return select(db, infix_operand(db, p.g1, stack, depth), p.g2, result_name);
      case code_project:
        return project(db, infix_operand(db, p.g1, stack, depth), p.g2, result_name);
      case code_union:
      case code_intersect:
      case code_difference:
      case code_product: {
        relation* r1 = infix_operand(db, p.g1, stack, depth);
        relation* r2 = infix_operand(db, p.g2, stack, depth);
        return set_operation(code, db, r1, r2, result_name);
      }
      case code_display: {
        relation* r = infix_operand(db, p.g1, stack, depth);
        display_relation(r);
        return r;
      }
      case code_rename:
        return relation_rename(db, p.g1, p.g2);
      default:
        return nullptr;
    }
  }
  // The word after a single group stands inside g2.
  const std::string postfix = first_word(p.g2, ' ');
  if (postfix == "DISPLAY") {
    timing_begin(done, "Displayed " + p.g1, " Displaying " + p.g1);
    relation* result = infix_operand(db, p.g1, stack, depth);
    tuple_counters_reset();
    display_relation(result);
    return result;
  }
  if (postfix == "DUPLICATE") {
    timing_begin(done, "Duplicate " + p.g1, " Duplicating " + p.g1);
    return duplicate_relation(db, infix_operand(db, p.g1, stack, depth), result_name);
  }
  errorproc(24, "Whilst evaluating " + std::string(expression));
  return nullptr;
}

// Hangs a new node for expression below node on the given side.
void add_child(parse_node* node, std::uint8_t side, const bstr<255>& expression) {
  parse_node* child = new_parse_node(node, side);
  child->expression = expression;
  (side == side_left ? node->left : node->right) = child;
}

// Parses one node of the tree: cuts its expression into groups, names the
// root, classifies the node and gives it its children.
void parse_node_parse(parse_node* node, std::string_view result_name) {
  const infix_parts p = infix_split(node->expression.str());
  node->g1 = p.g1;
  node->g2 = p.g2;
  node->word = p.word;
  node->g3 = p.g3;
  node->rest = p.rest;
  if (node->parent == nullptr) node->result_name = result_name;

  if (node->g2.empty()) {
    node->operation = op_relation;
    trace("Parser: (Leaf node) Relation: " + node->expression);
  } else if (first_word(node->g2, ' ') == "DUPLICATE") {
    add_child(node, side_left, node->g1);
    node->right_done = true;
    node->operation = code_duplicate;
  } else if (p.rest.empty()) {
    node->word = upper_case(node->word);
    const std::uint8_t code = command_lookup(node->word);
    if (code == code_none) return;
    node->operation = code;
    trace("Parser: (Branch node) Query: " + node->expression);
    if (code == code_project || code == code_select) {
      add_child(node, side_left, node->g1);
      node->right_done = true;
    } else if (is_binary(code)) {
      add_child(node, side_left, node->g1);
      add_child(node, side_right, node->g2);
    } else if (code == code_rename) {
      node->left_done = true;
      node->right_done = true;
    } else {
      errorproc(38, node->word);
    }
  } else if (first_word(p.rest, ' ') == "JOIN") {
    add_child(node, side_left, node->g1);
    add_child(node, side_right, node->g2);
    node->operation = code_join;
  }
}

// The next node of the pre-order build walk, nil when the build is complete.
parse_node* parse_next_node(parse_node* node) {
  if (node->left != nullptr && !node->left_done) {
    node->left_done = true;
    return node->left;
  }
  if (node->right != nullptr && !node->right_done) {
    node->right_done = true;
    return node->right;
  }
  // Climb until an ancestor still has a right subtree to enter.
  while (node->parent != nullptr) {
    node = node->parent;
    if (node->right != nullptr && !node->right_done) {
      node->right_done = true;
      return node->right;
    }
  }
  return nullptr;
}

// Runs one node's operation on its operands; a missing relation stops the
// execution.
void parse_node_execute(database* db, parse_node* node, bool& stopped) {
  switch (node->operation) {
    case op_relation:
      node->result = relation_find(db, node->g1);
      if (node->result == nullptr) {
        stopped = true;
        errorproc(14, node->g1);
      }
      break;
    case code_select:
      node->result = select(db, node->lresult, node->g2, node->result_name);
      break;
    case code_project:
      node->result = project(db, node->lresult, node->g2, node->result_name);
      break;
    case code_union:
    case code_intersect:
    case code_difference:
    case code_product:
      node->result =
          set_operation(node->operation, db, node->lresult, node->rresult, node->result_name);
      break;
    case code_join:
      node->result = join(db, node->lresult, node->rresult, node->g3, node->result_name);
      break;
    case code_duplicate:
      node->result = duplicate_relation(db, node->lresult, node->result_name);
      break;
    case code_rename:
      node->result = relation_rename(db, node->g1, node->g2);
      break;
    case code_display:
      display_relation(node->lresult);
      node->result = node->lresult;
      break;
    default:
      errorproc(38, "Can't determine operation");
      break;
  }
}

std::string result_text(const char* label, const relation* rel) {
  return std::string(label) + (rel != nullptr ? relation_name(rel) : std::string("<NOT KNOWN>"));
}

void parse_node_show(const parse_node* node, int depth) {
  static const char* const side_names[] = {"ROOT NODE", "LEFT NODE", "RIGHT NODE"};
  out_newline();
  out_writeln(node->side <= side_right ? side_names[node->side] : "ROOT NODE");
  out_writeln("Depth: " + std::to_string(depth));
  out_writeln("Expression: " + node->expression);
  out_writeln(result_text("result: ", node->result));
  out_writeln(result_text("lresult: ", node->lresult));
  out_writeln(result_text("rresult: ", node->rresult));
}

// Gives an executed node's result to its parent as the operand of its side
// and unlinks it there, so that the parent never points at a freed node.
void hand_to_parent(parse_node* node) {
  parse_node* parent = node->parent;
  if (node->side == side_left) {
    parent->lresult = node->result;
    parent->left = nullptr;
  } else if (node->side == side_right) {
    parent->rresult = node->result;
    parent->right = nullptr;
  } else {
    errorproc(999, "Oooer");
    if (parent->left == node) parent->left = nullptr;
    if (parent->right == node) parent->right = nullptr;
  }
}

void parse_node_returned(const parse_node* node, int depth) {
  out_writeln("Returned to Depth: " + std::to_string(depth) + " Expression: " + node->expression);
}

}  // namespace

relation* evaluate_prefix(database* db, std::string& expression, std::string_view result_name,
                          rtion_stack*& stack, int depth) {
  const std::string saved_text = expression;
  relation* result = nullptr;
  std::string word;
  if (depth >= prefix_depth_limit) {
    errorproc(22, "Check brackets are correct. (See help page #2)");
    set_error_state(1);
  } else {
    word = first_word(expression, ' ');
    if (settings.debug) report_write("DEBUG: Processing: " + expression);
    trim_leading(expression);
    std::string label = "UNKNOWN";
    const std::uint8_t code = exact_lookup(word);
    if (code == code_none) {
      timing_line(" Executing " + word);
      result = relation_find(db, word);
      label = "FIND RELATION";
    } else {
      std::string args = bracket_extract(expression, 1);
      label = prefix_label(code);
      if (is_prefix_operation(code))
        result = prefix_operation(db, code, args, word, result_name, stack, depth);
    }
    if (result == nullptr && error_state(false) != 1)
      errorproc(19, "Whilst executing: " + label + " in " + saved_text);
    if (settings.debug) report_write("DEBUG: Processed: " + saved_text);
  }
  timing_line(" Executed " + word);
  return result;
}

relation* evaluate_infix(database* db, std::string_view expression, std::string_view result_name,
                         rtion_stack*& stack, int depth) {
  tuple_counters_reset();
  std::string done;
  relation* result = nullptr;
  const infix_parts p = infix_split(expression);
  if (settings.debug) report_write("DEBUG: Processing: " + std::string(expression));

  if (p.g2.empty()) {
    timing_begin(done, "Retrieved " + p.g1, " Retrieving " + p.g1);
    result = relation_find(db, p.g1);
  } else if (!p.rest.empty()) {
    if (first_word(p.rest, ' ') == "JOIN") {
      timing_begin(done, "Executed JOIN", " Executing JOIN");
      relation* r1 = infix_operand(db, p.g1, stack, depth);
      relation* r2 = infix_operand(db, p.g2, stack, depth);
      result = join(db, r1, r2, p.g3, result_name);
    } else {
      errorproc(24, "Whilst evaluating " + std::string(expression));
    }
  } else {
    result = infix_two_groups(db, p, expression, result_name, stack, depth, done);
  }

  if (settings.debug) report_write("DEBUG: Processed: " + std::string(expression));
  if (settings.timing) timing_summary(time_stamp(), done);
  return result;
}

relation* evaluate_iterative(database* db, std::string_view expression,
                             std::string_view result_name) {
  trace("Using Iterative parser");
  trace("Building Parse Tree");
  parse_node* root = parse_tree_build(expression, result_name);
  trace("Parse Tree build completed.");
  if (settings.parse) parse_tree_display(root, 0);
  return parse_tree_execute(db, root);
}

parse_node* new_parse_node(parse_node* parent, std::uint8_t side) {
  parse_node* node = heap_new<parse_node>();
  check_alloc(node, "parser.new_parse_node");
  node->parent = parent;
  node->side = side;
  return node;
}

void parse_node_dispose(parse_node*& node) {
  heap_delete(node);
}

// Leaves first, over parent links; a node's parent link is followed only
// below root, so root may be the top of a subtree.
void parse_tree_dispose(parse_node*& root) {
  parse_node* node = root;
  while (node != nullptr) {
    if (node->left != nullptr) {
      node = node->left;
    } else if (node->right != nullptr) {
      node = node->right;
    } else {
      parse_node* parent = node == root ? nullptr : node->parent;
      if (parent != nullptr) {
        if (parent->left == node)
          parent->left = nullptr;
        else
          parent->right = nullptr;
      }
      parse_node_dispose(node);
      node = parent;
    }
  }
  root = nullptr;
}

parse_node* parse_tree_build(std::string_view expression, std::string_view result_name) {
  parse_node* root = new_parse_node(nullptr, side_root);
  root->expression = expression;
  for (parse_node* current = root; current != nullptr; current = parse_next_node(current))
    parse_node_parse(current, result_name);
  return root;
}

relation* parse_tree_execute(database* db, parse_node*& root) {
  trace("Processing parse tree...");
  pt_stack* stack = pt_create_stack();
  parse_node* current = root;
  parse_node* finished = nullptr;
  bool stopped = false;
  while (current != nullptr && finished == nullptr && !stopped) {
    while (current->left != nullptr) {
      pt_push_stack(stack, current);
      current = current->left;
      trace("Done assignment");
    }
    tuple_counters_reset();
    parse_node_execute(db, current, stopped);
    if (settings.timing) timing_summary(time_stamp(), current->expression.str());

    if (current->parent != nullptr) {
      hand_to_parent(current);
      parse_node_dispose(current);
      if (pt_stack_empty(stack)) {
        errorproc(999, "parser.pop: Node not available when expected");
        stopped = true;
        break;
      }
      current = pt_pop_stack(stack);
    } else {
      finished = current;
    }
    if (current != nullptr && current->right != nullptr) {
      pt_push_stack(stack, current);
      current = current->right;
    }
  }
  trace("Finished processing...");
  relation* result = finished != nullptr ? finished->result : nullptr;
  trace("Tidying up...");
  // The executed root has no children left; after an early stop the nodes
  // not yet executed hang below it and go with it.
  parse_tree_dispose(root);
  pt_stack_clear(stack);
  trace("Completed parse tree execution.");
  return result;
}

void parse_tree_display(const parse_node* node, int depth) {
  if (node == nullptr) return;
  // Pre-order over parent links: a node's lines, its left subtree, a
  // "Returned" line, its right subtree, another "Returned" line.
  const parse_node* const top = node;
  const parse_node* from = nullptr;  // the child just left, nil when entering node
  parse_node_show(node, depth);
  for (;;) {
    const parse_node* next = nullptr;
    if (from == nullptr && node->left != nullptr) {
      next = node->left;
    } else if (from != nullptr && from == node->left && node->right != nullptr) {
      parse_node_returned(node, depth);
      next = node->right;
    } else if (from == nullptr && node->right != nullptr) {
      next = node->right;
    }
    if (next != nullptr) {
      node = next;
      ++depth;
      from = nullptr;
      parse_node_show(node, depth);
      continue;
    }
    if (from != nullptr) parse_node_returned(node, depth);
    if (node == top) return;
    from = node;
    node = node->parent;
    --depth;
  }
}
