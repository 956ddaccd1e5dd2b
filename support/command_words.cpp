// The command words and their codes. The table is constant: 64 words in a
// fixed order, each with a code; synonyms share a code. The command
// interpreter dispatches on the codes, and the expression evaluators
// recognise operation words by the same codes.
#include "support/command_words.h"

#include <string>

#include "support/text.h"

const command_entry command_table[command_count + 2] = {
    {"", 0},  // index 0 is unused: entries count from 1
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
    {"IMPORT", 69},    {"EXPORT", 70},    {"SQL", 71},        {"EXPLAIN", 72},
    {"EXERCISES", 73}, {"EXERCISE", 74},  {"CHECK", 75},
    {"", 0},  // the terminating entry
};

std::uint8_t command_lookup(std::string_view word) {
  std::string w = upper_case(word);
  for (int i = 1; i <= command_count; ++i) {
    if (w == command_table[i].word) return command_table[i].code;
  }
  return 0;
}

std::string command_word(std::uint8_t code) {
  for (int i = 1; i <= command_count; ++i) {
    if (command_table[i].code == code) return command_table[i].word;
  }
  return "";
}

bool is_expression_code(std::uint8_t code) {
  switch (code) {
    case code_display:
    case code_project:
    case code_bang:
    case code_union:
    case code_join:
    case code_intersect:
    case code_difference:
    case code_product:
    case code_select:
    case code_smjoin:
    case code_rename:
    case code_duplicate:
      return true;
    default:
      return false;
  }
}
