// The command words of the prompt and their codes: the vocabulary shared by
// the command interpreter, which dispatches on the codes, and the expression
// evaluators, which recognise the operation words by them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int command_count = 64;

struct command_entry {
  const char* word;   // the command word, upper case
  std::uint8_t code;  // stable code; the evaluators use it too
};

// Entries 1..64 in their fixed order, then the terminating entry (empty, 0);
// index 0 is unused.
extern const command_entry command_table[command_count + 2];

// Code of the upper-cased word, 0 when it is no command word.
std::uint8_t command_lookup(std::string_view word);
// The word of an entry with this code (the first such entry), "" when none.
std::string command_word(std::uint8_t code);
// True for codes that are expressions, not commands.
bool is_expression_code(std::uint8_t code);
