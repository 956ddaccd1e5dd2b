// The command words of the prompt and their codes: the vocabulary shared by
// the command interpreter, which dispatches on the codes, and the expression
// evaluators, which recognise the operation words by them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The first 64 entries of the command table keep their order and codes; new
// words are appended after them.
constexpr int base_command_count = 64;

// The command and operation codes by name. The codes are stable: scripts,
// tests and the evaluators know them. 45 has no word; 56 is no word either
// but the relation a parse tree leaf names; new codes follow 58.
enum command_code : std::uint8_t {
  code_none = 0,          // not a command
  code_exit = 1,          // EXIT, QUIT, STOP
  code_help = 2,          // ?, HELP
  code_load = 3,          // LOAD
  code_list = 4,          // LIST, SP_HELP
  code_print = 5,         // PRINT
  code_display = 6,       // DISPLAY
  code_delete = 7,        // DELETE, ERASE
  code_indexes = 8,       // INDEXES
  code_project = 9,       // PROJECT
  code_dispose = 10,      // DISPOSE
  code_script = 11,       // @
  code_bang = 12,         // !
  code_union = 13,        // UNION
  code_join = 14,         // JOIN
  code_mem = 15,          // MEM
  code_change = 16,       // CHANGE
  code_specidx = 17,      // SPECIDX
  code_idxprint = 18,     // IDXPRINT
  code_idxstore = 19,     // IDXSTORE
  code_intersect = 20,    // INTERSECT
  code_difference = 21,   // DIFFERENCE, MINUS
  code_product = 22,      // PRODUCT
  code_select = 23,       // SELECT, RESTRICT
  code_describe = 24,     // DESCRIBE
  code_normal = 25,       // NORMAL
  code_high = 26,         // HIGH
  code_smjoin = 27,       // SMJOIN
  code_flush = 28,        // FLUSH
  code_create = 29,       // CREATE
  code_add = 30,          // ADD
  code_sources = 31,      // SOURCES
  code_clear = 32,        // CLEAR
  code_rmvtmp = 33,       // RMVTMP
  code_prompt = 34,       // PROMPT
  code_info = 35,         // INFO
  code_status = 36,       // STATUS
  code_debug = 37,        // DEBUG
  code_infix = 38,        // INFIX
  code_version = 39,      // VER, VERSION
  code_list_source = 40,  // L
  code_comment = 41,      // #
  code_report = 42,       // REPORT
  code_timing = 43,       // TIMING
  code_ustime = 44,       // USTIME
  code_what = 46,         // WHAT
  code_use = 47,          // USE
  code_dir = 48,          // DIR
  code_ioon = 49,         // IOON
  code_rename = 50,       // RENAME
  code_panic = 51,        // PANIC
  code_break = 52,        // BREAK
  code_case = 53,         // CASE
  code_duplicate = 54,    // DUPLICATE
  code_cache = 55,        // CACHE
  code_relation = 56,     // no word: an expression leaf that names a relation
  code_iterative = 57,    // ITERATIVE
  code_parse = 58,        // PARSE
  code_njoin = 59,        // NJOIN
  code_divide = 60,       // DIVIDE
  code_semijoin = 61,     // SEMIJOIN
  code_antijoin = 62,     // ANTIJOIN
  code_leftjoin = 63,     // LEFTJOIN
  code_rightjoin = 64,    // RIGHTJOIN
  code_fulljoin = 65,     // FULLJOIN
  code_group = 66,        // GROUP
  code_sort = 67,         // SORT
  code_pause = 68,        // PAUSE
  code_import = 69,       // IMPORT
  code_export = 70,       // EXPORT
  code_sql = 71,          // SQL
  code_explain = 72,      // EXPLAIN
  code_exercises = 73,    // EXERCISES
  code_exercise = 74,     // EXERCISE
  code_check = 75,        // CHECK
};

struct command_entry {
  const char* word;   // the command word, upper case
  command_code code;  // stable code; the evaluators use it too
};

// Entries 1..command_count: the 64 in their fixed order, then the words added
// since; then the terminating entry (empty, code_none). Index 0 is unused.
extern const command_entry command_table[];
extern const int command_count;

// Code of the upper-cased word, code_none when it is no command word.
command_code command_lookup(std::string_view word);
// The word of the first entry with this code, "" when none.
std::string command_word(std::uint8_t code);
