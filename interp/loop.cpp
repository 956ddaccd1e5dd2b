// The program body and the command loop (being filled in).
#include "interp/loop.h"

loop_state loop;

int kova_main(int, char**) { return 0; }
void command_loop() {}
int classify_line(std::string&, std::string&, std::string&) { return 1; }
void announce_result(const relation*, const std::string&) {}
void show_prompt() {}
relation* evaluate_expression(const std::string&, const std::string&) { return nullptr; }
