// The dispatch of a command line: the work of every command word. The codes
// of the relational operators have no command: such a line is an expression.
#pragma once

#include <cstdint>
#include <string>

#include "support/command_words.h"

// Runs the command of code with rest, the text after the command word.
void run_command(command_code code, std::string& rest);
