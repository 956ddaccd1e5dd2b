// Error reporting by number. Message texts live in ERRORS.TXT, read anew for
// every error: comment lines start with "#", every other line is the next
// message, and its first four characters (the number field) are not shown.
// Also the allocation check, the heap-exhaustion hook and the per-line error
// state that lets one error suppress its follow-up messages.
#pragma once

#include <string>
#include <string_view>

// Lowest free heap seen by check_alloc.
extern long lowest_memory;

// Binds the error file of the data directory; ends the program with
// "Fatal Error #1" and the DIR hint when it does not exist.
void errors_start();
// Reports a non-fatal error and returns (unless the error file is unreadable).
void errorproc(unsigned number, std::string_view extra);
// The errors reported so far, the end-of-script notice (error 6) aside, and
// the input lines refused (count_refused_line) with them.
int errors_reported();
void count_refused_line();
// errorproc for a fault of the installation (a file or directory of the
// data directory that KOVA itself needs is missing): the DIR hint follows.
void installation_error(unsigned number, std::string_view extra);
// Reports the error, closes the files and ends the program with exit code 1.
[[noreturn]] void fatal_error(std::string_view extra, unsigned number);
// fatal_error for a fault of the installation: the DIR hint follows.
[[noreturn]] void installation_fatal(std::string_view extra, unsigned number);
// The lines that tell the user to check the DIR parameter; through the
// channels once the screen is open, straight to standard output before.
// Only errors about the installation (and an error file that cannot be
// read) are followed by them.
void dir_hint();
// Records the lowest free heap; a nil pointer is fatal error 4 naming the
// allocating procedure. Users see the procedure names ("tuple_prep",
// "parser.new_parse_node", ...): callers keep them as they are.
void check_alloc(const void* pointer, std::string_view procedure);
// The heap's hook: error 4 with the sizes; the allocation then yields nil.
void heap_error(long size);
// The error state of the current line: 0 none; an evaluator that has already
// reported a failure sets 1, so its callers add no message of their own.
void set_error_state(int value);
// The current line's error state; reset clears it (the loop does after each line).
int error_state(bool reset);

// The message of a number as found in a text of error-file lines, for tests:
// 0 found (message set), 1 not found, 2 below range; 3 when the file cannot
// be opened.
int error_message_lookup(const std::string& path, unsigned number, std::string& message);
