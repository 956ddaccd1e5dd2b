// Stub: filled in shortly.
#include "platform/console.h"
#include <cstdio>
void console_init() {}
bool console_is_tty() { return false; }
void console_write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); std::fflush(stdout); }
void console_colour(int) {}
void console_clear_screen() {}
void console_clear_eol() {}
void console_set_window(int, int, int, int) {}
int console_width() { return 80; }
int console_height() { return 25; }
void console_set_mode(int) {}
void console_reset() {}
int console_read_key() { return -1; }
void console_wait_enter() {}
bool console_read_line(std::string&) { return false; }
void console_break_checking_on() {}
std::string_view console_check_mark() { return "\u221a"; }
