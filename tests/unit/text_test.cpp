// The text utilities: the cutting rules decide how command lines and
// conditions are parsed, so each case checks both the result and exactly what
// is left behind in the text.
#include "support/text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/system.h"

namespace {

// The separator picks the rule. A blank skips brackets, commas and the like, and cuts the word out
// from between them: " (R)" gives R and leaves " ()". Zero stops at the first blank and removes
// that blank too. Another character cuts at its first occurrence and takes it away. If no word or
// separator is found, the text ends up empty.
TEST(TextCut, WordsAndWhatStaysBehind) {
  struct row {
    const char* name;
    const char* text;
    char separator;
    const char* word;
    const char* rest;
  };
  const row rows[] = {
      {"blank: first word", "PRINT R", ' ', "PRINT", " R"},
      {"blank: leading delimiters stay", " (R)", ' ', "R", " ()"},
      {"blank: only delimiters empties", " (,/:\\) ", ' ', "", ""},
      {"blank: empty text", "", ' ', "", ""},
      {"zero: first blank, not the delimiter set", "DESCRIBE (EMP) X", '\0', "DESCRIBE", "(EMP) X"},
      {"zero: leading blank gives an empty word", "  DESCRIBE EMP", '\0', "", " DESCRIBE EMP"},
      {"zero: no blank empties", "(R)", '\0', "", ""},
      {"blank: word at end", "R", ' ', "R", ""},
      {"equals: name before it", "X = (A) UNION (B)", '=', "X ", " (A) UNION (B)"},
      {"equals: none empties", "PRINT R", '=', "", ""},
      {"equals: at start", "=A", '=', "", "A"},
      {"equals: option value", "DIR=BUILD/DATA", '=', "DIR", "BUILD/DATA"},
  };
  for (const row& r : rows) {
    std::string text = r.text;
    // first_word has to find the same word as cut_word, which also shortens the text it is given.
    EXPECT_EQ(first_word(r.text, r.separator), r.word) << r.name;
    EXPECT_EQ(cut_word(text, r.separator), r.word) << r.name;
    EXPECT_EQ(text, r.rest) << r.name;
  }
  EXPECT_EQ(first_word("((X))", ' '), "X");
  EXPECT_EQ(first_word("A=B", ','), "");
}

// The level says how deep the wanted group lies. "(A) (B)" has no second level, so asking for 2
// still gives A, whereas the unclosed "((A)" at level 2 gives A and leaves the outer bracket. A
// group that does not close gives an empty result and leaves the text as it was.
TEST(TextCut, BracketExtract) {
  struct row {
    const char* name;
    const char* text;
    int level;
    const char* result;
    const char* rest;
  };
  // Kept in a named string because the table below holds pointers into it.
  const std::string many_groups = [] {
    std::string s;
    for (int i = 0; i < 16; i++) s += "(A)";
    return s;  // 32 brackets
  }();
  const row rows[] = {
      {"first group taken", "SELECT (R) (A=B)", 1, "R", "SELECT  (A=B)"},
      {"no brackets: whole text", "R", 1, "R", ""},
      {"no brackets: blanks kept", " R S ", 1, " R S ", ""},
      {"nested group whole at level 1", "((A) OR (B)) X", 1, "(A) OR (B)", " X"},
      {"balanced text caps the level", "(A) (B)", 2, "A", " (B)"},
      {"open group at deeper level", "((A)", 2, "A", "("},
      {"group never closes", "(A", 1, "", "(A"},
      {"more than 30 brackets", many_groups.c_str(), 1, "", many_groups.c_str()},
      {"empty group", "()X", 1, "", "X"},
  };
  for (const row& r : rows) {
    std::string text = r.text;
    EXPECT_EQ(bracket_extract(text, r.level), r.result) << r.name;
    EXPECT_EQ(text, r.rest) << r.name;
  }
  // Exactly 30 brackets are still handled.
  std::string thirty;
  // Fifteen groups make 30 brackets, the largest number accepted. Taking the first "(B)" leaves 14
  // groups of three characters, 42 in all.
  for (int i = 0; i < 15; i++) thirty += "(B)";
  EXPECT_EQ(bracket_extract(thirty, 1), "B");
  EXPECT_EQ(thirty.size(), 14u * 3);
}

// The code tells which connector was cut: 1 for AND, 2 for OR, 0 for none. Part and connector both
// leave the text but the blanks around them stay, hence the two blanks in front of "(B=2)". An AND
// is taken before an earlier OR, which then remains in the rest. Connectors inside quotes or
// longer words do not count.
TEST(TextCut, LogicalOperatorsAndConditions) {
  struct row {
    const char* name;
    const char* text;
    const char* part;
    int code;
    const char* rest;
  };
  const row rows[] = {
      {"and", "(A=1) AND (B=2)", "A=1", 1, "  (B=2)"},
      {"or", "(A=1) OR (B=2)", "A=1", 2, "  (B=2)"},
      {"last part", "  (B=2)", "B=2", 0, "  "},
      {"and wins over an earlier or", "(A=1) OR (B=2) AND (C=3)", "A=1", 1, " OR (B=2)  (C=3)"},
      {"OR inside a word is no connector", "(A=1) ORDER", "A=1", 0, " ORDER"},
      {"AND inside a later literal", "(A=1) OR (B='SANDRA')", "A=1", 2, "  (B='SANDRA')"},
      {"AND inside a later name", "(A=1) OR (BRAND=2)", "A=1", 2, "  (BRAND=2)"},
      {"AND quoted alone", "(A=1) OR (B=' AND ')", "A=1", 2, "  (B=' AND ')"},
      {"AND double-quoted", "(A=1) OR (B=\"X AND Y\")", "A=1", 2, "  (B=\"X AND Y\")"},
      {"connector between brackets without blanks", "(A=1)AND(B=2)", "A=1", 1, "(B=2)"},
      {"connector after a literal without blanks", "(A=1) OR B='X'AND C", "A=1", 1, " OR B='X' C"},
      {"nested part", "((A=1) OR (B=2)) AND (C=3)", "(A=1) OR (B=2)", 1, "  (C=3)"},
  };
  for (const row& r : rows) {
    std::string text = r.text;
    // Starts as a value that is no code, so a call that fails to set it is noticed.
    int code = -1;
    EXPECT_EQ(split_condition(text, code), r.part) << r.name;
    EXPECT_EQ(code, r.code) << r.name;
    EXPECT_EQ(text, r.rest) << r.name;
  }
  // Without a connector the text must come back untouched.
  std::string none = "A = B";
  EXPECT_EQ(cut_logical(none), "");
  EXPECT_EQ(none, "A = B");
}

TEST(TextSmall, TrimCaseDigitsBrackets) {
  std::string blanks(32, ' ');
  trim_trailing(blanks);
  EXPECT_EQ(blanks, "");
  std::string both = "  a b  ";
  trim_trailing(both);
  EXPECT_EQ(both, "  a b");
  trim_leading(both);
  EXPECT_EQ(both, "a b");
  std::string tab = "\tx";
  trim_leading(tab);
  EXPECT_EQ(tab, "\tx") << "only blanks are trimmed";

  // The byte \xe4 lies outside a..z and has to pass unchanged.
  EXPECT_EQ(upper_case("abz AZ 09 \xe4_"), "ABZ AZ 09 \xe4_");

  // Pads to two digits but does not cut: 7 becomes "07", 1996 stays whole.
  EXPECT_EQ(two_digits(0), "00");
  EXPECT_EQ(two_digits(7), "07");
  EXPECT_EQ(two_digits(12), "12");
  EXPECT_EQ(two_digits(1996), "1996");
  EXPECT_EQ(two_digits(65535), "65535");

  int opens = 0, closes = 0;
  EXPECT_FALSE(brackets_match("((A)", opens, closes));
  EXPECT_EQ(opens, 2);
  EXPECT_EQ(closes, 1);
  // The two counts are compared, not the order, so ")(" matches.
  EXPECT_TRUE(brackets_match(")(", opens, closes));
}

// A name is an L followed by length - 1 random capitals, so length 1 leaves the L alone.
TEST(TextSmall, RandomNameShape) {
  random_seed();
  for (int length : {8, 6, 2}) {
    std::string name = random_name(length);
    ASSERT_EQ(name.size(), static_cast<std::size_t>(length)) << name;
    EXPECT_EQ(name[0], 'L') << name;
    for (std::size_t i = 1; i < name.size(); i++)
      EXPECT_TRUE(name[i] >= 'A' && name[i] <= 'Z') << name;
  }
  EXPECT_EQ(random_name(1), "L");
}

TEST(TextSmall, RandomNamesRepeatWithSeed) {
  ::setenv("KOVA_SEED", "42", 1);
  random_seed();
  std::string a = random_name(8) + random_name(8);
  // Seeding again restarts the sequence; without it b would carry on where a stopped.
  random_seed();
  std::string b = random_name(8) + random_name(8);
  ::unsetenv("KOVA_SEED");
  EXPECT_EQ(a, b);
}

// Without KOVA_SEED the clock seeds the generator: two runs, started at
// different times, name their results differently.
TEST(TextSmall, RandomNamesDifferWithoutSeed) {
  ::unsetenv("KOVA_SEED");
  random_seed();
  std::string a = random_name(8) + random_name(8);
  // Lets the clock move on, since two seedings at the same reading could give the same names. The
  // 14 random letters in a and b make a chance match very unlikely.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  random_seed();
  std::string b = random_name(8) + random_name(8);
  EXPECT_NE(a, b);
}

TEST(TextSmall, BoundedTextCuts) {
  bstr<8> name = "ABCDEFGHIJ";
  EXPECT_EQ(name.str(), "ABCDEFGH");
  // A shorter value replaces the old one whole; none of "ABCDEFGH" may show behind it.
  name = "XY";
  EXPECT_EQ(name.str(), "XY");
}

}  // namespace
