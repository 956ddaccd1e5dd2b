// Stub: filled in shortly.
#include "support/output.h"
#include "platform/console.h"
void out_write(std::string_view t) { console_write(t); }
void out_writeln(std::string_view t) { console_write(t); console_write("\n"); }
void out_newline() { console_write("\n"); }
void out_colour(int) {}
void out_direct(std::string_view t) { console_write(t); }
void out_directln(std::string_view t) { console_write(t); console_write("\n"); }
void copy_write(std::string_view) {}
void copy_writeln(std::string_view) {}
void report_write(std::string_view) {}
std::string time_stamp() { return ""; }
void trace(std::string_view) {}
void output_enable() {}
void output_restore() {}
void screen_open() {}
void screen_close() {}
bool screen_is_open() { return false; }
void report_open() {}
void report_end() {}
void report_flush() {}
bool report_suppressed() { return true; }
