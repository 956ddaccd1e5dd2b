// EXPLAIN: an expression evaluated one node at a time, every node's result
// kept until the end so that it can be shown: the tree one node a line,
// indented by depth, with the operation, its attributes, its tuple count,
// its time and its first tuples; and, for a tuple asked about (WHY), the
// node that dropped it. The results made on the way are removed afterwards:
// EXPLAIN leaves the database as it found it.
#pragma once

#include <string>
#include <string_view>

#include "storage/records.h"

// EXPLAIN expression [WHY (value, ...)]: rest is the text after the command
// word. Errors (an unknown relation, a failing operator, a WHY of the wrong
// number of values) are reported and nothing is shown after them.
void explain_command(database* db, std::string rest);
