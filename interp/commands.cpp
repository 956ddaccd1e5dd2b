// The command table and dispatch (being filled in).
#include "interp/commands.h"

const command_entry command_table[command_count + 2] = {};

std::uint8_t command_lookup(std::string_view) { return 0; }
std::string command_word(std::uint8_t) { return ""; }
bool is_expression_code(std::uint8_t) { return false; }
void run_command(std::uint8_t, std::string&) {}
