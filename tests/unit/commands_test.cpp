// The command table's lookup (upper-casing, whole words, synonyms, codes
// without words) and the REPORT echo, which reaches standard output even
// while screen output is off.
#include "interp/commands.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "eval/operation.h"
#include "support/settings.h"

namespace {

// A result of 0 means that no entry matched. "quit" and "Stop" must give 1 just as "EXIT" does,
// because the lookup folds case, while "EXIT " with its trailing blank gives 0, so a caller has to
// cut the word out of the line before looking it up.
TEST(InterpCommandTable, Lookup) {
  struct row {
    const char* word;
    int code;
  };
  const row rows[] = {
      {"EXIT", 1},
      {"quit", 1},
      {"Stop", 1},
      {"?", 2},
      {"HELP", 2},
      {"SP_HELP", 4},
      {"LIST", 4},
      {"ERASE", 7},
      {"@", 11},
      {"SOURCES", 31},
      {"!", 12},
      {"MINUS", 21},
      {"DIFFERENCE", 21},
      {"RESTRICT", 23},
      {"SMJOIN", 27},
      {"#", 41},
      {"VERSION", 39},
      {"L", 40},
      {"IOON", 49},
      {"RENAME", 50},
      {"DUPLICATE", 54},
      {"CACHE", 55},
      {"ITERATIVE", 57},
      {"PARSE", 58},
      {"NJOIN", 59},
      {"sort", 67},
      {"IMPORT", 69},
      {"EXPORT", 70},
      {"SQL", 71},
      {"EXPLAIN", 72},
      {"EXERCISES", 73},
      {"EXERCISE", 74},
      {"CHECK", 75},
      // No abbreviations, no partial words, nothing for empty text.
      {"STAT", 0},
      {"STATUSES", 0},
      {"", 0},
      {"EXIT ", 0},
      {"L1", 0},
  };
  // The quotes in the message make an empty word or a trailing blank visible when a row fails.
  for (const row& r : rows) EXPECT_EQ(command_lookup(r.word), r.code) << "'" << r.word << "'";
}

// Every entry in its place: a word misspelt, moved or given another code
// changes what a user's line does.
TEST(InterpCommandTable, EveryWordInOrderWithItsCode) {
  struct row {
    const char* word;
    int code;
  };
  // Position counts here as well as content: element i - 1 is held against table entry i. Codes do
  // not follow positions: SOURCES is the 17th entry and has code 31. A word added to the table
  // therefore needs a row at the same place in this list.
  const row rows[] = {
      {"EXIT", 1},       {"QUIT", 1},       {"STOP", 1},        {"?", 2},
      {"HELP", 2},       {"LOAD", 3},       {"LIST", 4},        {"SP_HELP", 4},
      {"PRINT", 5},      {"DISPLAY", 6},    {"DELETE", 7},      {"ERASE", 7},
      {"INDEXES", 8},    {"PROJECT", 9},    {"DISPOSE", 10},    {"@", 11},
      {"SOURCES", 31},   {"!", 12},         {"UNION", 13},      {"JOIN", 14},
      {"MEM", 15},       {"CHANGE", 16},    {"SPECIDX", 17},    {"IDXPRINT", 18},
      {"IDXSTORE", 19},  {"INTERSECT", 20}, {"DIFFERENCE", 21}, {"MINUS", 21},
      {"PRODUCT", 22},   {"SELECT", 23},    {"RESTRICT", 23},   {"DESCRIBE", 24},
      {"NORMAL", 25},    {"HIGH", 26},      {"SMJOIN", 27},     {"FLUSH", 28},
      {"CREATE", 29},    {"ADD", 30},       {"CLEAR", 32},      {"RMVTMP", 33},
      {"PROMPT", 34},    {"INFO", 35},      {"STATUS", 36},     {"DEBUG", 37},
      {"INFIX", 38},     {"VER", 39},       {"VERSION", 39},    {"L", 40},
      {"#", 41},         {"REPORT", 42},    {"TIMING", 43},     {"USTIME", 44},
      {"WHAT", 46},      {"USE", 47},       {"DIR", 48},        {"IOON", 49},
      {"RENAME", 50},    {"PANIC", 51},     {"BREAK", 52},      {"CASE", 53},
      {"DUPLICATE", 54}, {"CACHE", 55},     {"ITERATIVE", 57},  {"PARSE", 58},
      {"NJOIN", 59},     {"DIVIDE", 60},    {"SEMIJOIN", 61},   {"ANTIJOIN", 62},
      {"LEFTJOIN", 63},  {"RIGHTJOIN", 64}, {"FULLJOIN", 65},   {"GROUP", 66},
      {"SORT", 67},      {"PAUSE", 68},     {"IMPORT", 69},     {"EXPORT", 70},
      {"SQL", 71},       {"EXPLAIN", 72},   {"EXERCISES", 73},  {"EXERCISE", 74},
      {"CHECK", 75},
  };
  // This has to stop the test on a mismatch, since the loop below runs to command_count and would
  // read past the end of a shorter list.
  ASSERT_EQ(static_cast<int>(std::size(rows)), command_count);
  for (int i = 1; i <= command_count; ++i) {
    const row& r = rows[i - 1];
    // Building a std::string from a null pointer is undefined, so a missing word ends the test
    // before the next line.
    ASSERT_NE(command_table[i].word, nullptr) << i;
    EXPECT_EQ(std::string(command_table[i].word), r.word) << i;
    EXPECT_EQ(command_table[i].code, r.code) << i << " " << r.word;
    // The table entry may be right while the search misses it, so each word is also looked up by
    // its text.
    EXPECT_EQ(command_lookup(r.word), r.code) << r.word;
  }
}

TEST(InterpCommandTable, TableShapeAndWords) {
  EXPECT_EQ(std::string(command_table[1].word), "EXIT");
  // base_command_count is the position of PARSE; NJOIN and the words after it lie beyond that
  // position.
  EXPECT_EQ(std::string(command_table[base_command_count].word), "PARSE");
  // The entry after the last command is an end mark with an empty word and code 0, so the array
  // must reach index command_count + 1. The loop below checks that no real entry looks like that
  // mark.
  EXPECT_EQ(std::string(command_table[command_count + 1].word), "");
  EXPECT_EQ(command_table[command_count + 1].code, 0);
  for (int i = 1; i <= command_count; ++i) {
    ASSERT_NE(command_table[i].word, nullptr) << i;
    EXPECT_NE(std::string(command_table[i].word), "") << i;
    EXPECT_NE(command_table[i].code, 0) << i;
  }
  EXPECT_EQ(command_word(21), "DIFFERENCE");  // the first entry of a shared code
  EXPECT_EQ(command_word(45), "");            // codes 45 and 56 have no word
  EXPECT_EQ(command_word(56), "");
  EXPECT_EQ(command_word(0), "");
}

// The two halves work together: the count says that exactly 21 of the codes 0 to 255 are
// expressions, and the 21 words below have 21 different codes. If both hold, no other code can be
// an expression. A new expression command changes the number and the list.
TEST(InterpCommandTable, ExpressionCodes) {
  int expressions = 0;
  for (int code = 0; code < 256; ++code)
    if (is_expression_code(static_cast<command_code>(code))) ++expressions;
  EXPECT_EQ(expressions, 21);
  for (const char* w :
       {"DISPLAY",  "PROJECT",  "!",        "UNION",     "JOIN",      "INTERSECT", "MINUS",
        "PRODUCT",  "SELECT",   "SMJOIN",   "RENAME",    "DUPLICATE", "NJOIN",     "DIVIDE",
        "SEMIJOIN", "ANTIJOIN", "LEFTJOIN", "RIGHTJOIN", "FULLJOIN",  "GROUP",     "SORT"})
    EXPECT_TRUE(is_expression_code(command_lookup(w))) << w;
  for (const char* w : {"EXIT", "PRINT", "DELETE", "CREATE", "USE", "#"})
    EXPECT_FALSE(is_expression_code(command_lookup(w))) << w;
}

TEST(InterpCommandTable, ReportEchoShowsWhileOutputIsOff) {
  // run_state is shared by the whole test program, so the flag is set back below before the
  // expectation is checked and later tests find output on again.
  run_state.output_on = false;
  testing::internal::CaptureStdout();
  // The text starts with the blank that separates it from the command word, as it would after the
  // word is cut from a line.
  std::string rest = " SILENT RUN";
  run_command(command_lookup("REPORT"), rest);
  std::string out = testing::internal::GetCapturedStdout();
  run_state.output_on = true;
  EXPECT_EQ(out, "Reported: SILENT RUN\n");
}

}  // namespace
