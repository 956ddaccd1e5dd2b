// The command words of the prompt and their codes: the vocabulary shared by
// the command interpreter, which dispatches on the codes, and the expression
// evaluators, which recognise the operation words by them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int command_count = 71;

// The codes by name (45 and 56 have no word; 0 means not a command).
constexpr std::uint8_t code_none = 0;          // not a command
constexpr std::uint8_t code_exit = 1;          // EXIT, QUIT, STOP
constexpr std::uint8_t code_help = 2;          // ?, HELP
constexpr std::uint8_t code_load = 3;          // LOAD
constexpr std::uint8_t code_list = 4;          // LIST, SP_HELP
constexpr std::uint8_t code_print = 5;         // PRINT
constexpr std::uint8_t code_display = 6;       // DISPLAY
constexpr std::uint8_t code_delete = 7;        // DELETE, ERASE
constexpr std::uint8_t code_indexes = 8;       // INDEXES
constexpr std::uint8_t code_project = 9;       // PROJECT
constexpr std::uint8_t code_dispose = 10;      // DISPOSE
constexpr std::uint8_t code_script = 11;       // @
constexpr std::uint8_t code_bang = 12;         // !
constexpr std::uint8_t code_union = 13;        // UNION
constexpr std::uint8_t code_join = 14;         // JOIN
constexpr std::uint8_t code_mem = 15;          // MEM
constexpr std::uint8_t code_change = 16;       // CHANGE
constexpr std::uint8_t code_specidx = 17;      // SPECIDX
constexpr std::uint8_t code_idxprint = 18;     // IDXPRINT
constexpr std::uint8_t code_idxstore = 19;     // IDXSTORE
constexpr std::uint8_t code_intersect = 20;    // INTERSECT
constexpr std::uint8_t code_difference = 21;   // DIFFERENCE, MINUS
constexpr std::uint8_t code_product = 22;      // PRODUCT
constexpr std::uint8_t code_select = 23;       // SELECT, RESTRICT
constexpr std::uint8_t code_describe = 24;     // DESCRIBE
constexpr std::uint8_t code_normal = 25;       // NORMAL
constexpr std::uint8_t code_high = 26;         // HIGH
constexpr std::uint8_t code_smjoin = 27;       // SMJOIN
constexpr std::uint8_t code_flush = 28;        // FLUSH
constexpr std::uint8_t code_create = 29;       // CREATE
constexpr std::uint8_t code_add = 30;          // ADD
constexpr std::uint8_t code_sources = 31;      // SOURCES
constexpr std::uint8_t code_clear = 32;        // CLEAR
constexpr std::uint8_t code_rmvtmp = 33;       // RMVTMP
constexpr std::uint8_t code_prompt = 34;       // PROMPT
constexpr std::uint8_t code_info = 35;         // INFO
constexpr std::uint8_t code_status = 36;       // STATUS
constexpr std::uint8_t code_debug = 37;        // DEBUG
constexpr std::uint8_t code_infix = 38;        // INFIX
constexpr std::uint8_t code_version = 39;      // VER, VERSION
constexpr std::uint8_t code_list_source = 40;  // L
constexpr std::uint8_t code_comment = 41;      // #
constexpr std::uint8_t code_report = 42;       // REPORT
constexpr std::uint8_t code_timing = 43;       // TIMING
constexpr std::uint8_t code_ustime = 44;       // USTIME
constexpr std::uint8_t code_what = 46;         // WHAT
constexpr std::uint8_t code_use = 47;          // USE
constexpr std::uint8_t code_dir = 48;          // DIR
constexpr std::uint8_t code_ioon = 49;         // IOON
constexpr std::uint8_t code_rename = 50;       // RENAME
constexpr std::uint8_t code_panic = 51;        // PANIC
constexpr std::uint8_t code_break = 52;        // BREAK
constexpr std::uint8_t code_case = 53;         // CASE
constexpr std::uint8_t code_duplicate = 54;    // DUPLICATE
constexpr std::uint8_t code_cache = 55;        // CACHE
constexpr std::uint8_t code_iterative = 57;    // ITERATIVE
constexpr std::uint8_t code_parse = 58;        // PARSE
constexpr std::uint8_t code_import = 69;       // IMPORT
constexpr std::uint8_t code_export = 70;       // EXPORT
constexpr std::uint8_t code_sql = 71;          // SQL
constexpr std::uint8_t code_explain = 72;      // EXPLAIN
constexpr std::uint8_t code_exercises = 73;    // EXERCISES
constexpr std::uint8_t code_exercise = 74;     // EXERCISE
constexpr std::uint8_t code_check = 75;        // CHECK

struct command_entry {
  const char* word;   // the command word, upper case
  std::uint8_t code;  // stable code; the evaluators use it too
};

// Entries 1..64 in their fixed order, the words added since after them, then
// the terminating entry (empty, 0); index 0 is unused.
extern const command_entry command_table[command_count + 2];

// Code of the upper-cased word, 0 when it is no command word.
std::uint8_t command_lookup(std::string_view word);
// The word of an entry with this code (the first such entry), "" when none.
std::string command_word(std::uint8_t code);
// True for codes that are expressions, not commands.
bool is_expression_code(std::uint8_t code);
