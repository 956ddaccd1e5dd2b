// Expression evaluation. Three evaluators turn an expression text into a
// result relation: the recursive prefix evaluator, the recursive infix
// evaluator, and the iterative parser, which builds a binary tree of parse
// nodes and then executes it bottom-up. Operation words are the command
// table's words and codes; each evaluator finds the groups and the word its
// own way and runs the operation through apply_operation, whose table says
// which groups the operation takes. An expression must use its whole text:
// a word or group left over is error 24.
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

#include "eval/operation.h"
#include "ops/operators.h"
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
command_code exact_lookup(const std::string& word) {
  if (word.empty() || upper_case(word) != word) return code_none;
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
  out_writeln(stamp + " Read " + counter_text(run_state.tuples_read) + " tuples.");
  out_writeln(stamp + " Wrote " + counter_text(run_state.tuples_written) + " tuples.");
}

// True when text holds word delimiters only (blanks, brackets, ...).
bool all_delimiters(std::string_view text) {
  for (char c : text)
    if (!is_word_delimiter(c)) return false;
  return true;
}

// True when text holds nothing but word delimiters once its first word is
// taken out: the word was all an expression had outside its groups.
bool nothing_but_word(std::string text) {
  cut_word(text, ' ');
  return all_delimiters(text);
}

// The prefix evaluator's label of an operation in error 19; "UNKNOWN" for a
// command word that is no operation of this notation.
const char* prefix_label(const operation_entry* op) {
  return op != nullptr && op->in_prefix ? op->prefix_label : "UNKNOWN";
}

// One prefix operation whose word was found in the table; args is the
// bracketed group after the word, whole the expression it came from, and
// word_alone tells whether the word was all that whole held besides args. The
// operands handed to the operator are pushed onto stack; an operation that
// gives its operand back passes it through, and a missing one is not shown.
relation* prefix_operation(database* db, const operation_entry& op, std::string args,
                           bool word_alone, const std::string& word, const std::string& whole,
                           std::string_view result_name, rtion_stack*& stack, int depth) {
  const std::string args_copy = args;
  std::string op1 = bracket_extract(args, 1);
  if (op1 == args_copy) {
    errorproc(24, "Whilst evaluating " + op1);
    return nullptr;
  }
  const int operands = operand_count(op.form);
  std::string op2 = operands == 2 ? bracket_extract(args, 1) : std::string();
  std::string text = takes_text(op.form) ? bracket_extract(args, 1) : std::string();
  if (!word_alone || !all_delimiters(args)) {
    errorproc(24, "Whilst evaluating " + whole);
    return nullptr;
  }
  timing_line(" Executing " + word);
  operation_args a;
  a.left = evaluate_prefix(db, op1, "", stack, depth + 1);
  if (op.gives_operand)
    return a.left == nullptr ? nullptr : apply_operation(db, op.code, a, result_name);
  if (operands == 2) a.right = evaluate_prefix(db, op2, "", stack, depth + 1);
  a.text = text;
  relation* result = apply_operation(db, op.code, a, result_name);
  rtion_push_stack(stack, a.left);
  if (operands == 2) rtion_push_stack(stack, a.right);
  return result;
}

// The groups of an infix text: the first, the second, the word outside them
// and the third group; rest keeps the operation word only when there were
// three groups. A second group of blanks alone is empty.
struct infix_parts {
  std::string g1, g2, word, g3, rest;
};

infix_parts infix_split(std::string_view expression) {
  infix_parts p;
  p.rest = text255(expression).str();
  p.g1 = bracket_extract(p.rest, 1);
  p.g2 = bracket_extract(p.rest, 1);
  if (p.g2.find_first_not_of(' ') == std::string::npos) p.g2.clear();
  p.word = first_word(p.rest, ' ');
  p.g3 = bracket_extract(p.rest, 1);
  return p;
}

// The one-operand operation written after a single group ("(R) DISPLAY"):
// nothing stands outside the groups and the second holds just its word.
// Nil when the expression is no such form.
const operation_entry* postfix_operation(const infix_parts& p) {
  if (!p.word.empty()) return nullptr;
  const operation_entry* op = operation_find(command_lookup(first_word(p.g2, ' ')));
  if (op == nullptr || op->form != operand_form::one) return nullptr;
  return op;
}

relation* infix_operand(database* db, const std::string& text, rtion_stack*& stack, int depth) {
  return evaluate_infix(db, text, "", stack, depth + 1);
}

// How the infix evaluator's timing lines name a postfix operation, and
// whether its counts leave out the work of its operand.
struct postfix_timing {
  command_code code;
  const char* doing;  // "Displaying " + operand
  const char* done;   // "Displayed " + operand
  bool own_counts;    // counters cleared after the operand is evaluated
};

const postfix_timing postfix_timings[] = {
    {code_display, " Displaying ", "Displayed ", true},
    {code_duplicate, " Duplicating ", "Duplicate ", false},
};

relation* infix_postfix(database* db, const operation_entry& op, const infix_parts& p,
                        std::string_view result_name, rtion_stack*& stack, int depth,
                        std::string& done) {
  postfix_timing timing = {op.code, " Executing ", "Executed ", false};
  for (const postfix_timing& t : postfix_timings)
    if (t.code == op.code) timing = t;
  timing_begin(done, timing.done + p.g1, timing.doing + p.g1);
  operation_args a;
  a.left = infix_operand(db, p.g1, stack, depth);
  if (timing.own_counts) tuple_counters_reset();
  return apply_operation(db, op.code, a, result_name);
}

// An infix text of two groups with the operation word outside them, or of
// one group followed by a postfix word. A command word that is no operation
// fails without a message; an operation whose condition is missing too.
relation* infix_two_groups(database* db, const infix_parts& p, std::string_view expression,
                           std::string_view result_name, rtion_stack*& stack, int depth,
                           std::string& done) {
  const std::string word = upper_case(p.word);
  const command_code code = command_lookup(word);
  const operation_entry* op = operation_find(code);
  if (code != code_none && (op == nullptr || op->form != operand_form::one) &&
      nothing_but_word(p.g3)) {
    timing_begin(done, "Executed " + word, " Executing " + word);
    tuple_counters_reset();
    if (op == nullptr) return nullptr;
    operation_args a;
    switch (op->form) {
      case operand_form::one_and_text:
        a.left = infix_operand(db, p.g1, stack, depth);
        a.text = p.g2;
        break;
      case operand_form::two:
      case operand_form::two_and_optional_text:
        a.left = infix_operand(db, p.g1, stack, depth);
        a.right = infix_operand(db, p.g2, stack, depth);
        break;
      case operand_form::names:
        a.left_text = p.g1;
        a.text = p.g2;
        break;
      case operand_form::one:
      case operand_form::two_and_text:
        return nullptr;
    }
    return apply_operation(db, code, a, result_name);
  }
  if (code == code_none) {
    const operation_entry* postfix = postfix_operation(p);
    if (postfix != nullptr && nothing_but_word(p.g2))
      return infix_postfix(db, *postfix, p, result_name, stack, depth, done);
  }
  errorproc(24, "Whilst evaluating " + std::string(expression));
  return nullptr;
}

// An infix text of three groups: the operation of two operands and a
// condition, its word outside the groups.
relation* infix_three_groups(database* db, const infix_parts& p, std::string_view expression,
                             std::string_view result_name, rtion_stack*& stack, int depth,
                             std::string& done) {
  const std::string word = upper_case(first_word(p.rest, ' '));
  const operation_entry* op = operation_find(command_lookup(word));
  if (op == nullptr || !takes_third_group(op->form) || !nothing_but_word(p.rest)) {
    errorproc(24, "Whilst evaluating " + std::string(expression));
    return nullptr;
  }
  timing_begin(done, "Executed " + word, " Executing " + word);
  operation_args a;
  a.left = infix_operand(db, p.g1, stack, depth);
  a.right = infix_operand(db, p.g2, stack, depth);
  a.text = p.g3;
  return apply_operation(db, op->code, a, result_name);
}

// Hangs a new node for expression below node on the given side.
void add_child(parse_node* node, std::uint8_t side, const bstr<255>& expression) {
  parse_node* child = new_parse_node(node, side);
  child->expression = expression;
  (side == side_left ? node->left : node->right) = child;
}

// Refuses a node whose text the parse cannot wholly use: error 24 now, and
// the execution stops there.
void refuse(parse_node* node) {
  errorproc(24, "Whilst evaluating " + node->expression);
  node->refused = true;
}

// A node of two groups with the operation word outside them.
void parse_two_groups(parse_node* node, const infix_parts& p) {
  node->word = upper_case(node->word);
  const command_code code = command_lookup(node->word);
  if (code == code_none) return;
  if (!nothing_but_word(p.g3)) {
    refuse(node);
    return;
  }
  node->operation = code;
  trace("Parser: (Branch node) Query: " + node->expression);
  const operation_entry* op = operation_find(code);
  if (op == nullptr) {
    errorproc(38, node->word);  // a command word, no operation
    return;
  }
  switch (op->form) {
    case operand_form::one:
      refuse(node);  // the second group would go unused
      break;
    case operand_form::one_and_text:
      add_child(node, side_left, node->g1);
      node->right_done = true;
      break;
    case operand_form::two:
    case operand_form::two_and_optional_text:
      add_child(node, side_left, node->g1);
      add_child(node, side_right, node->g2);
      break;
    case operand_form::names:
      node->left_done = true;
      node->right_done = true;
      break;
    case operand_form::two_and_text:
      errorproc(38, node->word);  // its third group is missing
      break;
  }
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
    node->operation = code_relation;
    trace("Parser: (Leaf node) Relation: " + node->expression);
  } else if (const operation_entry* postfix = postfix_operation(p)) {
    if (!nothing_but_word(p.g2)) {
      refuse(node);
      return;
    }
    add_child(node, side_left, node->g1);
    node->right_done = true;
    node->operation = postfix->code;
  } else if (p.rest.empty()) {
    parse_two_groups(node, p);
  } else {
    const command_code code = command_lookup(upper_case(first_word(p.rest, ' ')));
    const operation_entry* op = operation_find(code);
    if (op == nullptr || !takes_third_group(op->form)) return;
    if (!nothing_but_word(p.rest)) {
      refuse(node);
      return;
    }
    add_child(node, side_left, node->g1);
    add_child(node, side_right, node->g2);
    node->operation = code;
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

// Runs one node's operation on its operands; a missing relation, or a node
// the parse refused, stops the execution.
void parse_node_execute(database* db, parse_node* node, bool& stopped) {
  if (node->refused) {
    stopped = true;
    return;
  }
  if (node->operation == code_relation) {
    node->result = relation_find(db, node->g1);
    if (node->result == nullptr) {
      stopped = true;
      errorproc(14, node->g1);
    }
    return;
  }
  const operation_entry* op = operation_find(node->operation);
  operation_args a;
  a.left = node->lresult;
  a.right = node->rresult;
  a.left_text = node->g1;
  // The text of an operation of three groups is the third; when its third
  // group may be missing and is (the node had two groups), it has none.
  a.text = node->g2;
  if (op != nullptr && takes_third_group(op->form))
    a.text = node->rest.empty() ? std::string_view() : std::string_view(node->g3);
  node->result = apply_operation(db, node->operation, a, node->result_name);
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
    const command_code code = exact_lookup(word);
    if (code == code_none) {
      timing_line(" Executing " + word);
      label = "FIND RELATION";
      std::string rest = expression;
      cut_word(rest, ' ');
      if (all_delimiters(rest))
        result = relation_find(db, word);
      else
        errorproc(24, "Whilst evaluating " + saved_text);
    } else {
      std::string args = bracket_extract(expression, 1);
      const operation_entry* op = operation_find(code);
      label = prefix_label(op);
      if (op != nullptr && op->in_prefix)
        result = prefix_operation(db, *op, args, nothing_but_word(expression), word, saved_text,
                                  result_name, stack, depth);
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
    result = infix_three_groups(db, p, expression, result_name, stack, depth, done);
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
  check_alloc(node, "parser.new_parse_node");  // error 4 shows this name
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

std::string leaf_name(const parse_node* node) {
  std::string name = node->g1.str();
  trim_leading(name);
  trim_trailing(name);
  return name;
}
