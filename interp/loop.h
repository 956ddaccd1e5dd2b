// The program body and the command loop: start texts, the two open databases,
// reading, classifying and running lines, announcing results, shut-down.
#pragma once

#include <cstdint>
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
};

// The quit_state that EXIT sets and that ends the command loop.
constexpr int quit_requested = 2;
// Console lines in the normal text mode and after HIGH.
constexpr int normal_mode_lines = 25;
constexpr int high_mode_lines = 50;

extern loop_state loop;

// The whole run: start-up, greeting, command loop, goodbye. Never returns.
int kova_main(int argc, char** argv);
// Opens both databases, runs the start-up script and then one line after
// another until EXIT (or the end of input), and closes the databases.
void command_loop();
// Announces the result relation by its name, or, when it is nil, that the
// relation text could not be made; on the screen and in the report.
void announce_result(const relation* result, const std::string& text);
void show_prompt();
// Keeps scrolling text below the two title lines, sized to the console.
void set_text_window();
