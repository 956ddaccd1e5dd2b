// Input sources: the keyboard or one script of the working database's SOURCE
// directory at a time. Comment lines ("#"), display lines (">") and echo.
#pragma once

#include <string>
#include <string_view>

// The SOURCE directory of the working database, where its scripts live.
std::string source_dir();
// The master database's start-up script, without ".SRC": part of the
// installation, so a failure to open it comes with the DIR hint.
std::string startup_script_path();
// Makes the named script (".SRC" is added) the input; empty selects the keyboard.
void open_script(std::string_view name);
// The next non-empty line, trimmed, upper-cased unless case sensitivity is on.
void read_line(std::string& line);
// Shows a line just read from standard input that is no terminal (a pipe or
// a file) as a terminal would have echoed it; on the screen only, and not
// with QUIET. Nothing when standard input is a terminal.
void echo_piped_line(const std::string& line);
