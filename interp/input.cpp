// Input sources (being filled in).
#include "interp/input.h"

void open_script(std::string_view) {}
void read_line(std::string& line) { line = "EXIT"; }
bool input_ended() { return true; }
