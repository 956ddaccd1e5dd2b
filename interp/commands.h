// The dispatch of a command line: the work of every command word. The codes
// of the relational operators have no command: such a line is an expression.
#pragma once

#include <cstdint>
#include <string>

#include "storage/records.h"
#include "support/command_words.h"

// What a command hands back to the command loop: whether it made a relation
// to announce, and that relation (nil when making it failed).
struct command_result {
  bool announce = false;       // the line's result is announced
  relation* result = nullptr;  // the relation made, or nil
};

// Keeps scrolling text below the two title lines, sized to the console (at
// start and after NORMAL and HIGH).
void set_text_window();
// Runs the command of code with rest, the text after the command word.
command_result run_command(command_code code, std::string& rest);
