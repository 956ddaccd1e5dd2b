// The shape of parse trees: which nodes an expression gives, in pre-order,
// with their operations and groups, the result name on the root only, and
// trees of deep nesting that are built and freed without leaking.
#include "eval/parser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/heap.h"
#include "support/errors.h"
#include "support/messages.h"
#include "support/settings.h"

namespace {

// One node reduced to the values a test row can spell out: side is 0 for the root, 1 for a left
// child and 2 for a right child, and g1 to g3 are the node's groups. The defaulted equality
// compares all five members, so whole lists of nodes can be compared at once.
struct node_view {
  int side;
  int operation;
  std::string g1, g2, g3;
  bool operator==(const node_view&) const = default;
};

// GoogleTest prints the nodes of a failed comparison through this operator; without it a mismatch
// would show raw bytes.
std::ostream& operator<<(std::ostream& os, const node_view& n) {
  return os << "{side " << n.side << ", op " << n.operation << ", g1 '" << n.g1 << "', g2 '" << n.g2
            << "', g3 '" << n.g3 << "'}";
}

// Pre-order list of the tree, checking the links and the result names.
void flatten(const parse_node* node, const parse_node* parent, std::vector<node_view>& out,
             const std::string& name) {
  // A missing child ends the recursion, and a null root gives an empty list.
  if (node == nullptr) return;
  EXPECT_EQ(node->parent, parent);
  // The name is handed down unchanged but expected at the root alone; a node with a parent must
  // have an empty result name.
  EXPECT_EQ(node->result_name.str(), parent == nullptr ? name : "");
  // Only a join reads its third group; elsewhere it is a working text.
  const bool joins = node->operation == code_join || node->operation == code_smjoin;
  // The node is added before its children, which makes the list pre-order. For operations other
  // than the two joins g3 is blanked, so their rows write "" whatever the parser left there.
  out.push_back(
      {node->side, node->operation, node->g1.str(), node->g2.str(), joins ? node->g3.str() : ""});
  // Passing this node as the parent lets the next call check the child's link back to it.
  flatten(node->left, node, out, name);
  flatten(node->right, node, out, name);
}

// Measures the heap around each test, so a tree that a test neither disposes nor has freed for it
// fails that test in TearDown.
class ParseTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    use_test_messages_once();
    settings.trace = false;
    heap_before = heap_allocated();
  }
  void TearDown() override { EXPECT_EQ(heap_allocated(), heap_before) << "nodes leaked"; }
  long heap_before = 0;
};

TEST_F(ParseTreeTest, ShapesOfExpressions) {
  // The usual leaves: R as a left child and S as a right child. Where a relation stands on the
  // other side, as in S UNION-ed from within a right operand, the row writes the node out.
  const node_view r{1, code_relation, "R", "", ""};
  const node_view s{2, code_relation, "S", "", ""};
  struct row {
    const char* name;
    const char* expression;
    std::vector<node_view> nodes;
  };
  // Each row lists the root, then the whole left subtree, then the right one. "Both sides nested"
  // thus gives seven nodes: the join, the union with R and S, and the minus with S and R. A root
  // listed alone has no children: that holds for single relations, for RENAME and DELETE, for a
  // join without its condition and for the rows with operation 0.
  const std::vector<row> rows = {
      {"relation alone", "R", {{0, code_relation, "R", "", ""}}},
      {"relation in brackets", "(R)", {{0, code_relation, "R", "", ""}}},
      {"union, word between", "(R) UNION (S)", {{0, 13, "R", "S", ""}, r, s}},
      {"union, word before", "UNION (R) (S)", {{0, 13, "R", "S", ""}, r, s}},
      {"union, word after", "(R) (S) UNION", {{0, 13, "R", "S", ""}, r, s}},
      {"word in small letters", "(R) minus (S)", {{0, 21, "R", "S", ""}, r, s}},
      {"intersect", "(R) INTERSECT (S)", {{0, 20, "R", "S", ""}, r, s}},
      {"product", "(R) PRODUCT (S)", {{0, 22, "R", "S", ""}, r, s}},
      {"nested right operand",
       "(R) UNION ((S) SELECT (A=1))",
       {{0, 13, "R", "(S) SELECT (A=1)", ""},
        r,
        {2, 23, "S", "A=1", ""},
        {1, code_relation, "S", "", ""}}},
      {"nested left operand",
       "((R) SELECT (A=1)) PROJECT (B)",
       {{0, 9, "(R) SELECT (A=1)", "B", ""}, {1, 23, "R", "A=1", ""}, r}},
      {"restrict", "(R) RESTRICT (A=1)", {{0, 23, "R", "A=1", ""}, r}},
      {"join with condition", "(R) JOIN (S) (A=B)", {{0, 14, "R", "S", "A=B"}, r, s}},
      {"join without condition", "(R) JOIN (S)", {{0, 14, "R", "S", " JOIN "}}},
      {"three groups without join", "(R) UNION (S) (A=B)", {{0, 0, "R", "S", ""}}},
      {"postfix display", "(R) DISPLAY", {{0, 6, "R", " DISPLAY", ""}, r}},
      {"sort-merge join", "(R) SMJOIN (S) (R.A=S.A)", {{0, 27, "R", "S", "R.A=S.A"}, r, s}},
      {"blanks around the only group", " (R) ", {{0, code_relation, "R", "", ""}}},
      {"postfix duplicate", "(R) DUPLICATE", {{0, 54, "R", " DUPLICATE", ""}, r}},
      {"a postfix word as the second group",
       "(R) PROJECT (DUPLICATE)",
       {{0, 9, "R", "DUPLICATE", ""}, r}},
      {"rename", "(OLD) RENAME (NEW)", {{0, 50, "OLD", "NEW", ""}}},
      {"command word", "(R) DELETE (S)", {{0, 7, "R", "S", ""}}},
      {"unknown word", "(R) FROB (S)", {{0, 0, "R", "S", ""}}},
      {"both sides nested",
       "((R) UNION (S)) JOIN ((S) MINUS (R)) (A=B)",
       {{0, 14, "(R) UNION (S)", "(S) MINUS (R)", "A=B"},
        {1, 13, "R", "S", ""},
        r,
        s,
        {2, 21, "S", "R", ""},
        {1, code_relation, "S", "", ""},
        {2, code_relation, "R", "", ""}}},
  };
  for (const row& c : rows) {
    // The build may print errors for some rows; the output is captured and dropped, as only the
    // tree matters here.
    testing::internal::CaptureStdout();
    parse_node* root = parse_tree_build(c.expression, "X");
    testing::internal::GetCapturedStdout();
    std::vector<node_view> got;
    flatten(root, nullptr, got, "X");
    EXPECT_EQ(got, c.nodes) << c.name;
    parse_tree_dispose(root);
    // The dispose call takes the pointer by reference and clears it.
    EXPECT_EQ(root, nullptr) << c.name;
  }
}

TEST_F(ParseTreeTest, CommandWordThatIsNoOperationIsReportedWithItsWord) {
  struct row {
    const char* expression;
    const char* word;
  };
  // The second row types the word in small letters and expects it reported in capitals.
  for (const row& c : {row{"(R) JOIN (S)", "JOIN"}, row{"(R) erase (S)", "ERASE"}}) {
    testing::internal::CaptureStdout();
    parse_node* root = parse_tree_build(c.expression, "");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Error: #38: message 38"), std::string::npos) << c.expression << ": " << out;
    // The leading line feed asks for the word at the start of a line, so its appearance inside a
    // quoted expression would not satisfy the check.
    EXPECT_NE(out.find(std::string("\n") + c.word), std::string::npos)
        << c.expression << ": " << out;
    // The error does not suppress the node: a root still comes back, without a left child, and has
    // to be disposed.
    ASSERT_NE(root, nullptr) << c.expression;
    EXPECT_EQ(root->left, nullptr) << c.expression;
    parse_tree_dispose(root);
  }
}

// A node whose text the parse cannot wholly use is error 24 naming the text;
// it gets no children, and its execution runs nothing and gives no result.
TEST_F(ParseTreeTest, TextNotWhollyUsedIsRefused) {
  struct row {
    const char* name;
    const char* expression;
    const char* refused;  // the node's text that error 24 names
  };
  const row rows[] = {
      {"word after two groups", "(R) UNION (S) X", "(R) UNION (S) X"},
      {"fourth group of a join", "(R) JOIN (S) (A=B) (C=D)", "(R) JOIN (S) (A=B) (C=D)"},
      {"text after a postfix word", "(R) DISPLAY X", "(R) DISPLAY X"},
      {"a second group a postfix operation cannot use", "(R) DUPLICATE (S)", "(R) DUPLICATE (S)"},
      {"inside an operand", "(R) UNION ((S) PROJECT (A) B)", "(S) PROJECT (A) B"},
  };
  for (const row& c : rows) {
    testing::internal::CaptureStdout();
    parse_node* root = parse_tree_build(c.expression, "X");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(std::string("Error: #24: message 24\nWhilst evaluating ") + c.refused),
              std::string::npos)
        << c.name << ": " << out;
    // In the last row the union itself is sound and its right operand is refused. In the others
    // the root is refused and has no right child, so the root is examined.
    const parse_node* node = root->right != nullptr ? root->right : root;
    EXPECT_TRUE(node->refused) << c.name;
    EXPECT_EQ(node->left, nullptr) << c.name;
    EXPECT_EQ(node->right, nullptr) << c.name;
    testing::internal::CaptureStdout();
    // No operation is expected to run, so no database is needed. Nor does a dispose call follow:
    // the heap check in TearDown expects execution to have released the nodes.
    EXPECT_EQ(parse_tree_execute(nullptr, root), nullptr) << c.name;
    testing::internal::GetCapturedStdout();
  }
}

// Every tree fits the texts it was built from, however deep, and is freed
// whole; the build neither recurses nor loops forever on deep nesting.
TEST_F(ParseTreeTest, DeepNestingWithinOneLine) {
  // Each wrap adds 12 characters, so the text grows from 1 to 1 + 21 * 12 = 253 and stops there,
  // since another wrap would pass 255.
  std::string left_deep = "R";
  while (left_deep.size() + 14 <= 255) left_deep = "(" + left_deep + ") UNION (S)";
  // The same length and depth, with the nesting in the second operand.
  std::string right_deep = "R";
  while (right_deep.size() + 14 <= 255) right_deep = "(S) UNION (" + right_deep + ")";
  // 127 brackets on either side of one letter make exactly 255 characters.
  std::string brackets(127, '(');
  brackets += "R" + std::string(127, ')');
  for (const std::string& e : {left_deep, right_deep, brackets}) {
    testing::internal::CaptureStdout();
    parse_node* root = parse_tree_build(e, "X");
    testing::internal::GetCapturedStdout();
    ASSERT_NE(root, nullptr);
    std::vector<node_view> got;
    flatten(root, nullptr, got, "X");
    // A generous bound that catches runaway growth: 21 unions over 22 relation names need 43
    // nodes, far below the 253 characters of the text.
    EXPECT_LE(got.size(), e.size()) << e;
    parse_tree_dispose(root);
  }
}

// The tree display as a plain recursion would write it: a node's lines, each
// subtree followed by a "Returned to Depth" line for the node.
void display_reference(const parse_node* node, int depth, std::vector<std::string>& out) {
  // Indexed by the node's side, 0 to 2.
  static const char* const sides[] = {"ROOT NODE", "LEFT NODE", "RIGHT NODE"};
  // Seven lines for each node, the first one blank. The results read as not known because the tree
  // is displayed without having been executed.
  out.insert(out.end(), {"", sides[node->side], "Depth: " + std::to_string(depth),
                         "Expression: " + node->expression.str(), "result: <NOT KNOWN>",
                         "lresult: <NOT KNOWN>", "rresult: <NOT KNOWN>"});
  for (const parse_node* child : {node->left, node->right}) {
    if (child == nullptr) continue;
    display_reference(child, depth + 1, out);
    // The line carries this node's depth, not the child's, and follows each child that exists. A
    // leaf adds none; a root with two leaves gives 7 + 7 + 1 + 7 + 1 = 23 lines.
    out.push_back("Returned to Depth: " + std::to_string(depth) +
                  " Expression: " + node->expression.str());
  }
}

// Splits captured output into lines without their ends. Blank lines stay as empty strings, which
// the reference list needs, and a final line feed adds no extra entry.
std::vector<std::string> output_lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// The display walks the tree without recursion; its lines and their order
// are those of the recursive definition for every shape of tree.
TEST_F(ParseTreeTest, DisplayListsNodesAndReturnsInTreeOrder) {
  struct row {
    const char* name;
    const char* expression;
  };
  // The shapes differ in how far the walk must climb. In the chain of left children it returns
  // from depth 3 through 2, 1 and 0; in the right-deep row each return comes after a second child.
  const row rows[] = {
      {"leaf", "R"},
      {"left child only", "(R) PROJECT (A)"},
      {"two leaves", "(R) UNION (S)"},
      {"chain of left children", "(((R) SELECT (A=1)) PROJECT (A)) DUPLICATE"},
      {"both sides nested", "((R) UNION (S)) JOIN (((S) MINUS (R)) PROJECT (A)) (A=B)"},
      {"right deep", "(S) UNION ((S) MINUS ((S) PRODUCT (R)))"},
  };
  for (const row& c : rows) {
    testing::internal::CaptureStdout();
    parse_node* root = parse_tree_build(c.expression, "");
    testing::internal::GetCapturedStdout();
    std::vector<std::string> expected;
    // The reference is computed from the same tree at the same starting depth, so a difference
    // lies in the display and not in the parse.
    display_reference(root, 0, expected);
    testing::internal::CaptureStdout();
    parse_tree_display(root, 0);
    EXPECT_EQ(output_lines(testing::internal::GetCapturedStdout()), expected) << c.name;
    parse_tree_dispose(root);
  }
}

}  // namespace
