// The command words and their codes. The table is constant: 64 words in a
// fixed order, then the words added since, each with a code; synonyms share
// a code. The command interpreter dispatches on the codes, and the
// expression evaluators recognise operation words by the same codes.
#include "support/command_words.h"

#include <iterator>
#include <string>

#include "support/text.h"

const command_entry command_table[] = {
    {"", code_none},  // index 0 is unused: entries count from 1
    {"EXIT", code_exit},
    {"QUIT", code_exit},
    {"STOP", code_exit},
    {"?", code_help},
    {"HELP", code_help},
    {"LOAD", code_load},
    {"LIST", code_list},
    {"SP_HELP", code_list},
    {"PRINT", code_print},
    {"DISPLAY", code_display},
    {"DELETE", code_delete},
    {"ERASE", code_delete},
    {"INDEXES", code_indexes},
    {"PROJECT", code_project},
    {"DISPOSE", code_dispose},
    {"@", code_script},
    {"SOURCES", code_sources},
    {"!", code_bang},
    {"UNION", code_union},
    {"JOIN", code_join},
    {"MEM", code_mem},
    {"CHANGE", code_change},
    {"SPECIDX", code_specidx},
    {"IDXPRINT", code_idxprint},
    {"IDXSTORE", code_idxstore},
    {"INTERSECT", code_intersect},
    {"DIFFERENCE", code_difference},
    {"MINUS", code_difference},
    {"PRODUCT", code_product},
    {"SELECT", code_select},
    {"RESTRICT", code_select},
    {"DESCRIBE", code_describe},
    {"NORMAL", code_normal},
    {"HIGH", code_high},
    {"SMJOIN", code_smjoin},
    {"FLUSH", code_flush},
    {"CREATE", code_create},
    {"ADD", code_add},
    {"CLEAR", code_clear},
    {"RMVTMP", code_rmvtmp},
    {"PROMPT", code_prompt},
    {"INFO", code_info},
    {"STATUS", code_status},
    {"DEBUG", code_debug},
    {"INFIX", code_infix},
    {"VER", code_version},
    {"VERSION", code_version},
    {"L", code_list_source},
    {"#", code_comment},
    {"REPORT", code_report},
    {"TIMING", code_timing},
    {"USTIME", code_ustime},
    {"WHAT", code_what},
    {"USE", code_use},
    {"DIR", code_dir},
    {"IOON", code_ioon},
    {"RENAME", code_rename},
    {"PANIC", code_panic},
    {"BREAK", code_break},
    {"CASE", code_case},
    {"DUPLICATE", code_duplicate},
    {"CACHE", code_cache},
    {"ITERATIVE", code_iterative},
    {"PARSE", code_parse},
    {"NJOIN", code_njoin},
    {"DIVIDE", code_divide},
    {"SEMIJOIN", code_semijoin},
    {"ANTIJOIN", code_antijoin},
    {"LEFTJOIN", code_leftjoin},
    {"RIGHTJOIN", code_rightjoin},
    {"FULLJOIN", code_fulljoin},
    {"GROUP", code_group},
    {"SORT", code_sort},
    // Words added after the 64 go here, before the terminating entry.
    {"PAUSE", code_pause},
    {"IMPORT", code_import},
    {"EXPORT", code_export},
    {"SQL", code_sql},
    {"EXPLAIN", code_explain},
    {"EXERCISES", code_exercises},
    {"EXERCISE", code_exercise},
    {"CHECK", code_check},
    {"", code_none},  // the terminating entry
};

const int command_count = static_cast<int>(std::size(command_table)) - 2;

command_code command_lookup(std::string_view word) {
  std::string w = upper_case(word);
  for (int i = 1; i <= command_count; ++i) {
    if (w == command_table[i].word) return command_table[i].code;
  }
  return code_none;
}

std::string command_word(std::uint8_t code) {
  for (int i = 1; i <= command_count; ++i) {
    if (command_table[i].code == code) return command_table[i].word;
  }
  return "";
}
