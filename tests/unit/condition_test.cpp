// The condition language: cutting operands and operators, taking a condition
// apart into its list, and combining the results strictly left to right.
#include <gtest/gtest.h>

#include <string>

#include "ops/select.h"

namespace {

// get_operand cuts the token out of the text and leaves behind what it skipped. From " 'SMITH'" it
// takes "SMITH'" with the closing quote and leaves " '", the blank and the opening quote. A minus
// before the token is skipped in the same way, so " '-5'" gives "5'", while the minus inside A_B-C
// stays.
TEST(ConditionOperand, CutsTheTokenOnly) {
  struct row {
    const char* name;
    const char* text;
    const char* out;
    const char* rest;
  };
  const row rows[] = {
      {"attribute before operator", "NAME = 'SMITH'", "NAME ", "= 'SMITH'"},
      {"literal keeps closing quote", " 'SMITH'", "SMITH'", " '"},
      {"sign of a literal is skipped", " '-5'", "5'", " '-"},
      {"leading blank of a literal skipped", " ' x'", "x'", " ' "},
      {"inner blank kept", "'hello world'", "hello world'", "'"},
      {"edges of the letter and digit classes", "'azAZ09'", "azAZ09'", "'"},
      {"comma ends the token", "'a,b'", "a", "',b'"},
      {"point stays in the token", "'9.99'", "9.99'", "'"},
      {"qualified name", "EMP.DNO=DEPT.DNO", "EMP.DNO", "=DEPT.DNO"},
      {"double quotes", "\"USER\"", "USER\"", "\""},
      {"underscore and minus", "A_B-C>1", "A_B-C", ">1"},
      {"nothing to take", " <>= ", "", " <>= "},
      {"empty text", "", "", ""},
  };
  for (const row& r : rows) {
    std::string text = r.text;
    // The old content shows that the operand is overwritten even when there is nothing to take and
    // the result is empty.
    std::string out = "junk";
    get_operand(out, text);
    EXPECT_EQ(out, r.out) << r.name;
    EXPECT_EQ(text, r.rest) << r.name;
  }
}

// The run of operator characters is taken as a whole and then looked up. "=>" is cut off although
// it is unknown and gives -1, and is not read as "=" followed by ">". A result of -1 with the text
// unchanged means that the text did not start with an operator; leading blanks are not skipped.
TEST(ConditionOperator, LongestRunLookedUp) {
  struct row {
    const char* text;
    int code;
    const char* rest;
  };
  const row rows[] = {
      {"< 'x'", 0, " 'x'"}, {"<= 'x'", 1, " 'x'"}, {"='x'", 2, "'x'"},   {">= x", 3, " x"},
      {"> x", 4, " x"},     {"<> x", 5, " x"},     {"=> x", -1, " x"},   {"=< x", -1, " x"},
      {"== x", -1, " x"},   {">< x", -1, " x"},    {" = x", -1, " = x"}, {"x", -1, "x"},
      {"", -1, ""},
  };
  for (const row& r : rows) {
    std::string text = r.text;
    EXPECT_EQ(get_comparison(text), r.code) << r.text;
    EXPECT_EQ(text, r.rest) << r.text;
  }
}

// The trailing quote that get_operand leaves on a literal matters here: "SMITH'" becomes the value
// SMITH without its quote, whereas NAME is taken for an attribute and, with no tuple to look in,
// gives an empty value. Both report type 2.
TEST(ConditionOperand, LiteralsAndUnknownAttributes) {
  std::string value = "junk";
  std::uint8_t type = 0;
  check_fld(value, "SMITH'", nullptr, type);
  EXPECT_EQ(value, "SMITH");
  EXPECT_EQ(type, 2);
  check_fld(value, "NAME", nullptr, type);
  EXPECT_EQ(value, "");
  EXPECT_EQ(type, 2);
}

// Comparisons of two literals need no tuple, which lets the evaluation and
// the combination be checked on their own.
TEST(ConditionEvaluate, LiteralComparisons) {
  // Several results follow from how operands are cut. "'-5' = '5'" holds because the minus is
  // skipped, and "'10' > '9'" fails because two literals compare as text. In "> 'x'" the first
  // operand is x, taken from behind the operator, and the second is empty, so x > "" holds.
  struct row {
    const char* text;
    bool holds;
  };
  // With the operator first, the literal meets the missing (empty) operand.
  const row rows[] = {
      {"'A' = 'A'", true},    {"  'A'='A'  ", true},  {"'A' = 'B'", false}, {"'10' > '9'", false},
      {"'ab' < 'abc'", true}, {"'x' => 'x'", false},  {"'x' 'x'", false},   {"", false},
      {"= ", true},  // two absent operands are both empty
      {"'-5' = '5'", true},   {"'a,b' = 'a'", false}, {"<> 'x'", true},     {"> 'x'", true},
  };
  for (const row& r : rows) {
    EXPECT_EQ(evaluate(r.text, nullptr, nullptr), r.holds) << r.text;
  }
}

constexpr const char* yes = "'1' = '1'";
constexpr const char* no = "'1' = '2'";

TEST(ConditionCombine, StrictlyLeftToRight) {
  struct row {
    const char* name;
    const char* texts[3];
    // A connector joins its own entry to the next one: 1 is AND, 2 is OR and 0 ends the
    // evaluation. For no, yes, no with 2, 1, 0 the steps are false OR true = true, then true AND
    // false = false.
    int connectors[3];
    int count;
    bool holds;
  };
  const row rows[] = {
      {"no comparison keeps all", {}, {}, 0, true},
      {"single true", {yes}, {0}, 1, true},
      {"single false", {no}, {0}, 1, false},
      {"true AND false", {yes, no}, {1, 0}, 2, false},
      {"false OR true", {no, yes}, {2, 0}, 2, true},
      {"no connector ignores the rest", {yes, no}, {0, 0}, 2, true},
      {"no connector keeps false", {no, yes}, {0, 0}, 2, false},
      {"(F or T) and F: no precedence", {no, yes, no}, {2, 1, 0}, 3, false},
      {"(T and F) or T", {yes, no, yes}, {1, 2, 0}, 3, true},
  };
  for (const row& r : rows) {
    condition_list list;
    // The loop must stop at count, because the remaining texts are null pointers and cannot be
    // assigned to a string.
    for (int i = 0; i < r.count; ++i) {
      list.entries[i].text = r.texts[i];
      list.entries[i].connector = r.connectors[i];
    }
    list.count = r.count;
    EXPECT_EQ(condition_holds(list, nullptr, nullptr), r.holds) << r.name;
  }
}

TEST(ConditionList, BracketsAndConnectors) {
  struct row {
    const char* name;
    const char* condition;
    int count;
    const char* texts[3];
    int connectors[3];
  };
  // Connectors are stored by kind and not by their place in the text. "(A = '1') OR (B = '2') AND
  // (C = '3')" gives 1, 2, 0, which condition_holds then works out as (A and B) or C. A last
  // comparison without brackets keeps its leading blanks, which evaluate accepts.
  const row rows[] = {
      {"no brackets", "NAME = 'SMITH'", 1, {"NAME = 'SMITH'"}, {0}},
      {"one bracket group", "(NAME = 'SMITH')", 1, {"NAME = 'SMITH'"}, {0}},
      {"AND", "(A = 'x') AND (B = 'y')", 2, {"A = 'x'", "B = 'y'"}, {1, 0}},
      {"OR", "(A = 'x') OR (B = 'y')", 2, {"A = 'x'", "B = 'y'"}, {2, 0}},
      {"every AND before any OR",
       "(A = '1') OR (B = '2') AND (C = '3')",
       3,
       {"A = '1'", "B = '2'", "C = '3'"},
       {1, 2, 0}},
      {"AND inside a later literal",
       "(A = 'x') OR (B = 'BRANDY')",
       2,
       {"A = 'x'", "B = 'BRANDY'"},
       {2, 0}},
      {"AND and OR inside later names",
       "(COLOR = 'x') OR (BRAND = 'y') AND (ORDERNO = '1')",
       3,
       {"COLOR = 'x'", "BRAND = 'y'", "ORDERNO = '1'"},
       {1, 2, 0}},
      {"last comparison without brackets",
       "(A = 'x') AND B = 'y'",
       2,
       {"A = 'x'", "  B = 'y'"},
       {1, 0}},
      {"empty condition", "", 0, {}, {}},
      {"blank condition", "   ", 0, {}, {}},
  };
  for (const row& r : rows) {
    condition_list list;
    build_condition_list(r.condition, list);
    EXPECT_FALSE(list.too_long) << r.name;
    // A wrong count ends the test here, before entries are compared with texts that may be null.
    ASSERT_EQ(list.count, r.count) << r.name;
    for (int i = 0; i < r.count; ++i) {
      EXPECT_EQ(list.entries[i].text, r.texts[i]) << r.name << " entry " << i;
      EXPECT_EQ(list.entries[i].connector, r.connectors[i]) << r.name << " entry " << i;
      // Entries start out with a true result, before anything has been evaluated.
      EXPECT_TRUE(list.entries[i].result) << r.name << " entry " << i;
    }
  }
}

// A list of exactly max_comparisons entries is still accepted, so too_long may be set only beyond
// that. The connector goes before each comparison but the first, which leaves none dangling at the
// end.
TEST(ConditionList, TenComparisonsFit) {
  std::string condition;
  for (int i = 0; i < max_comparisons; ++i) {
    if (i > 0) condition += " AND ";
    condition += "(A = 'x')";
  }
  condition_list list;
  build_condition_list(condition, list);
  EXPECT_EQ(list.count, max_comparisons);
  EXPECT_FALSE(list.too_long);
}

}  // namespace
