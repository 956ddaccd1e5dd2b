// EXPLAIN. The expression is parsed by the iterative parser's tree builder
// and run here node by node, operands before their operation, through the
// shared operator dispatcher; a node's result stays in hand until the tree
// has been shown. A tuple asked about is followed down the tree: at each
// node the question is whether the node's result holds a tuple with the
// values known at that node (a projection knows only some of them), and the
// first node whose operands hold it but whose result does not is the one
// that dropped it.
#include "eval/explain.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "eval/operation.h"
#include "eval/parser.h"
#include "ops/rows.h"
#include "platform/system.h"
#include "storage/relation.h"
#include "support/command_words.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/text.h"

namespace {

constexpr unsigned explain_error = 74;
constexpr long shown_tuples = 3;  // tuples shown on a node's line

// What running one node gave.
struct node_run {
  relation* result = nullptr;  // the node's relation
  bool made = false;           // a new result of this run, removed at the end
  long long micros = 0;        // time of the node's own operation
};

// One EXPLAIN's evaluation: the results of its nodes, held until the end.
struct explain_state {
  database* db = nullptr;                      // where the expression is evaluated
  std::map<const parse_node*, node_run> runs;  // every node that ran
  std::vector<relation*> made;                 // results to remove, in making order
};

// One value a pattern may know: nullopt where the node's tuple is not known.
using pattern = std::vector<std::optional<std::string>>;

// The text group an operation takes: the third group of the three-group
// forms (none when an optional one is missing), else the second.
std::string node_text(const parse_node* node, const operation_entry* op) {
  if (op == nullptr || !takes_third_group(op->form)) return node->g2.str();
  return node->rest.empty() ? std::string() : node->g3.str();
}

// A leaf: the relation it names; false after error 14.
bool run_leaf(explain_state& st, const parse_node* node) {
  std::string name = leaf_name(node);
  node_run run;
  run.result = relation_find(st.db, name);
  if (run.result == nullptr) {
    errorproc(14, name);
    return false;
  }
  st.runs[node] = run;
  return true;
}

// Runs the node's operands, then the node, and keeps every result in st;
// false after the error that stopped it (nothing is shown then).
bool run_node(explain_state& st, const parse_node* node) {
  if (node->refused) return false;
  if (node->operation == code_relation) return run_leaf(st, node);
  node_run run;
  if (node->operation == code_rename) {
    errorproc(explain_error, "RENAME changes the database; EXPLAIN shows queries.");
    return false;
  }
  const operation_entry* op = operation_find(node->operation);
  if (op == nullptr) {
    errorproc(explain_error, "Not an operation of an expression: " + node->expression.str());
    return false;
  }
  operation_args a;
  if (node->left != nullptr) {
    if (!run_node(st, node->left)) return false;
    a.left = st.runs[node->left].result;
  }
  if (node->right != nullptr) {
    if (!run_node(st, node->right)) return false;
    a.right = st.runs[node->right].result;
  }
  a.left_text = node->g1;
  const std::string text = node_text(node, op);
  a.text = text;
  long long start = clock_microseconds();
  run.result = apply_operation(st.db, node->operation, a, "");
  run.micros = clock_microseconds() - start;
  if (run.result == nullptr) return false;
  run.made = run.result != a.left && run.result != a.right;
  if (run.made) st.made.push_back(run.result);
  st.runs[node] = run;
  return true;
}

// The node's operation as a line shows it: the relation's name, or the
// operation word with its text group.
std::string node_label(const parse_node* node) {
  if (node->operation == code_relation) {
    return upper_case(leaf_name(node));
  }
  const operation_entry* op = operation_find(node->operation);
  std::string label = command_word(node->operation);
  std::string text = node_text(node, op);
  // An optional third group that was not given is not shown.
  bool shown = op != nullptr && (takes_third_group(op->form)
                                     ? !text.empty() || op->form == operand_form::two_and_text
                                     : takes_text(op->form));
  if (shown) label += " (" + text + ")";
  return label;
}

std::string seconds_text(long long micros) {
  std::string digits = std::to_string(micros / 1000);  // milliseconds
  while (digits.size() < 4) digits.insert(0, "0");
  return digits.substr(0, digits.size() - 3) + "." + digits.substr(digits.size() - 3) + " s";
}

std::string names_text(const std::vector<attribute_info>& attributes) {
  std::string out = "[";
  for (std::size_t i = 0; i < attributes.size(); ++i)
    out += (i > 0 ? ", " : "") + attributes[i].name;
  return out + "]";
}

void show_node(explain_state& st, const parse_node* node, int depth) {
  const node_run& run = st.runs[node];
  std::string line = std::string(2 * static_cast<std::size_t>(depth), ' ') + node_label(node);
  long count = relation_cardinality(run.result);
  line += "  " + names_text(relation_attributes(run.result));
  line += "  " + std::to_string(count) + (count == 1 ? " tuple" : " tuples");
  line += "  " + seconds_text(run.micros);
  std::vector<row> first = relation_rows(run.result, shown_tuples);
  for (std::size_t i = 0; i < first.size(); ++i) line += (i > 0 ? " " : "  ") + row_text(first[i]);
  if (count > shown_tuples) line += " ...";
  out_writeln(line);
  if (node->left != nullptr) show_node(st, node->left, depth + 1);
  if (node->right != nullptr) show_node(st, node->right, depth + 1);
}

bool matches(const row& values, const pattern& p) {
  for (std::size_t i = 0; i < p.size(); ++i)
    if (p[i] && (i >= values.size() || values[i] != *p[i])) return false;
  return true;
}

bool holds(relation* rel, const pattern& p) {
  for (const row& values : relation_rows(rel))
    if (matches(values, p)) return true;
  return false;
}

std::string pattern_text(const pattern& p) {
  row shown;
  for (const auto& v : p) shown.push_back(v ? *v : std::string("?"));
  return row_text(shown);
}

// The pattern of a projection's operand: each known value goes to the
// operand's first attribute of that name.
pattern operand_pattern(relation* operand, relation* result, const pattern& p) {
  std::vector<attribute_info> from = relation_attributes(operand);
  std::vector<attribute_info> to = relation_attributes(result);
  pattern out(from.size());
  for (std::size_t i = 0; i < to.size() && i < p.size(); ++i) {
    if (!p[i]) continue;
    for (std::size_t j = 0; j < from.size(); ++j) {
      if (from[j].name == to[i].name) {
        out[j] = p[i];
        break;
      }
    }
  }
  return out;
}

void why_node(explain_state& st, const parse_node* node, const pattern& p);

// Follows the tuple into an operand that lacks it.
void why_operand(explain_state& st, const parse_node* child, const pattern& p) {
  if (child != nullptr) why_node(st, child, p);
}

// When operand holds the tuple, the node dropped it and dropped says how;
// else the tuple is followed into the operand.
void dropped_or_followed(explain_state& st, const parse_node* child, relation* operand,
                         const pattern& p, const std::string& dropped) {
  if (holds(operand, p))
    out_writeln(dropped);
  else
    why_operand(st, child, p);
}

// A node of two operands that asked each for its part of the tuple: when
// both have their part the node dropped the tuple and dropped says how;
// else the tuple is followed into each operand that lacks its part.
void dropped_or_followed_both(explain_state& st, const parse_node* node, const pattern& lp,
                              const pattern& rp, const std::string& dropped) {
  bool in_left = holds(st.runs[node->left].result, lp);
  bool in_right = holds(st.runs[node->right].result, rp);
  if (in_left && in_right) {
    out_writeln(dropped);
    return;
  }
  if (!in_left) why_operand(st, node->left, lp);
  if (!in_right) why_operand(st, node->right, rp);
}

// How many of a pair's values belong to its first operand: one for each
// attribute of left, and no more than the tuple has.
std::size_t left_width(relation* left, const pattern& p) {
  return std::min(relation_attributes(left).size(), p.size());
}

void why_intersect(explain_state& st, const parse_node* node, const pattern& p) {
  const std::string tuple = pattern_text(p);
  if (!holds(st.runs[node->left].result, p)) {
    out_writeln(tuple + " is not in the first operand of INTERSECT.");
    why_operand(st, node->left, p);
  } else {
    out_writeln(tuple + " is not in the second operand of INTERSECT.");
    why_operand(st, node->right, p);
  }
}

void why_njoin(explain_state& st, const parse_node* node, const pattern& p) {
  relation* lrel = st.runs[node->left].result;
  pattern lp(p.begin(), p.begin() + static_cast<long>(left_width(lrel, p)));
  pattern rp = operand_pattern(st.runs[node->right].result, st.runs[node].result, p);
  dropped_or_followed_both(
      st, node, lp, rp,
      pattern_text(p) + " is dropped by NJOIN: no tuples of its operands agree on it.");
}

// The pair operations (PRODUCT and the joins on a condition): the first
// operand's values, then the second's.
void why_pair(explain_state& st, const parse_node* node, const pattern& p) {
  std::size_t split = left_width(st.runs[node->left].result, p);
  pattern lp(p.begin(), p.begin() + static_cast<long>(split));
  pattern rp(p.begin() + static_cast<long>(split), p.end());
  dropped_or_followed_both(st, node, lp, rp,
                           pattern_text(p) + " is dropped by " + node_label(node) +
                               ": the condition does not hold for " + pattern_text(lp) + " with " +
                               pattern_text(rp) + ".");
}

void why_node(explain_state& st, const parse_node* node, const pattern& p) {
  const std::string label = node_label(node);
  const std::string tuple = pattern_text(p);
  if (node->operation == code_relation) {
    out_writeln(tuple + " is not in the relation " + label + ".");
    return;
  }
  const parse_node* l = node->left;
  relation* lrel = l != nullptr ? st.runs[l].result : nullptr;
  const std::string dropped = tuple + " is dropped by " + label;
  switch (node->operation) {
    case code_select:
      dropped_or_followed(st, l, lrel, p, dropped + ": the condition does not hold for it.");
      return;
    case code_project:
      why_operand(st, l, operand_pattern(lrel, st.runs[node].result, p));
      return;
    case code_union:
      out_writeln(tuple + " is in neither operand of UNION.");
      why_operand(st, l, p);
      why_operand(st, node->right, p);
      return;
    case code_intersect:
      why_intersect(st, node, p);
      return;
    case code_difference:
      dropped_or_followed(st, l, lrel, p, dropped + ": the second operand has it.");
      return;
    case code_semijoin:
    case code_antijoin:
      dropped_or_followed(st, l, lrel, p,
                          dropped + (node->operation == code_semijoin
                                         ? ": it has no partner in the second operand."
                                         : ": it has a partner in the second operand."));
      return;
    case code_divide:
      dropped_or_followed(st, l, lrel, operand_pattern(lrel, st.runs[node].result, p),
                          tuple +
                              " is dropped by DIVIDE: it does not come with every tuple of the "
                              "second operand.");
      return;
    case code_njoin:
      why_njoin(st, node, p);
      return;
    case code_group:
      out_writeln(tuple + " is not a group of " + label + "; WHY follows tuples, not groups.");
      return;
    default:
      break;
  }
  if (node->right != nullptr)
    why_pair(st, node, p);
  else
    why_operand(st, l, p);  // DUPLICATE, DISPLAY: the operand's tuples
}

// Cuts "WHY (v, ...)" off the end of text into values; false when there is
// none. Values are trimmed and lose the quotes around them.
bool take_why(std::string& text, std::vector<std::string>& values) {
  std::string upper = upper_case(text);
  std::size_t at = upper.rfind("WHY");
  if (at == std::string::npos || (at > 0 && upper[at - 1] != ' ' && upper[at - 1] != ')'))
    return false;
  std::string group = text.substr(at + 3);
  trim_leading(group);
  trim_trailing(group);
  if (group.size() < 2 || group.front() != '(' || group.back() != ')') return false;
  text = text.substr(0, at);
  group = group.substr(1, group.size() - 2);
  for (;;) {
    std::size_t comma = group.find(',');
    std::string v = group.substr(0, comma);
    trim_leading(v);
    trim_trailing(v);
    if (v.size() >= 2 && (v.front() == '\'' || v.front() == '"') && v.back() == v.front())
      v = v.substr(1, v.size() - 2);
    values.push_back(v);
    if (comma == std::string::npos) break;
    group.erase(0, comma + 1);
  }
  return true;
}

}  // namespace

void explain_command(database* db, std::string rest) {
  std::vector<std::string> why;
  bool asked = take_why(rest, why);
  trim_leading(rest);
  trim_trailing(rest);
  if (rest.empty()) {
    errorproc(27, "Use: EXPLAIN expression [WHY (value, ...)]");
    return;
  }
  explain_state st;
  st.db = db;
  parse_node* root = parse_tree_build(rest, "");
  if (run_node(st, root)) {
    show_node(st, root, 0);
    relation* result = st.runs[root].result;
    std::size_t width = relation_attributes(result).size();
    if (asked && why.size() != width) {
      errorproc(explain_error, "WHY gives " + std::to_string(why.size()) +
                                   " values; the result has " + std::to_string(width) +
                                   " attributes.");
    } else if (asked) {
      pattern p(why.begin(), why.end());
      if (holds(result, p))
        out_writeln(pattern_text(p) + " is in the result.");
      else
        why_node(st, root, p);
    }
  }
  parse_tree_dispose(root);
  for (auto it = st.made.rbegin(); it != st.made.rend(); ++it) {
    relation* rel = *it;
    if (relation_is_member(db, rel)) relation_remove(db, rel);
  }
}
