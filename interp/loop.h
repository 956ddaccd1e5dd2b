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
  int quit_state = 0;                     // 2 ends the loop
  int loaded = 0;                         // set by LOAD, cleared by DISPOSE
  std::string prompt = ">";               // the prompt text
  bool announce = false;                  // this line's result must be announced
  relation* command_result = nullptr;     // relation made by a command (CREATE RELATION)
  std::string result_name;                // this line's result name ("A relation" unless named)
  long memory_at_start = 0;               // free heap at start
  bool high_mode = false;                 // HIGH switched the console to 50 lines
};

extern loop_state loop;

int kova_main(int argc, char** argv);
void command_loop();
// 1: command or unnamed expression; 2: named expression.
int classify_line(std::string& line, std::string& result_name, std::string& expression_text);
void announce_result(const relation* result, const std::string& text);
void show_prompt();
// Keeps scrolling text below the two title lines, sized to the console.
void set_text_window();
// Hands an expression to the evaluator the settings choose.
relation* evaluate_expression(const std::string& text, const std::string& result_name);
