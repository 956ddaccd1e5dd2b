// The interpreter's state for the whole run: the two open databases, the
// relation stack of the recursive evaluators, the prompt and the flags the
// commands set. The command loop, the commands and the input all work on it;
// it depends on nothing of theirs.
#pragma once

#include <string>

#include "eval/rt_stack.h"
#include "storage/records.h"

// State of the command loop, live for the whole run.
struct loop_state {
  database* master_db = nullptr;          // MASTER, opened first and closed last
  database* current_db = nullptr;         // the working database
  rtion_stack* relation_stack = nullptr;  // operands of the prefix evaluator
  int quit_state = 0;                     // quit_requested ends the loop
  int loaded = 0;                         // set by LOAD, cleared by DISPOSE
  std::string prompt = ">";               // the prompt text
  long memory_at_start = 0;               // free heap at start
  bool high_mode = false;                 // HIGH switched the console to 50 lines
  int exit_code = 0;                      // the program's exit code when the loop has ended
};

// The quit_state that EXIT sets and that ends the command loop.
constexpr int quit_requested = 2;
// Console lines in the normal text mode and after HIGH.
constexpr int normal_mode_lines = 25;
constexpr int high_mode_lines = 50;

inline loop_state loop;
