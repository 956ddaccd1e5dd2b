// The program body and the command loop: start texts, the two open databases,
// reading, classifying and running lines, announcing results, shut-down.
#pragma once

#include <string>

#include "interp/state.h"
#include "storage/records.h"

// The whole run: start-up, greeting, command loop, goodbye. Never returns.
int kova_main(int argc, char** argv);
// Opens both databases, runs the start-up script and then one line after
// another until EXIT (or the end of input), and closes the databases.
void command_loop();
