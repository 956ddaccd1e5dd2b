// Line editing at the terminal prompt, through the line-editing library the
// build found: editing keys, a history kept in a file across runs, and Tab
// completion from words the interpreter supplies. Built without a library,
// every read is a plain line of the terminal.
//
// The history file is KOVA_HISTORY when that is set, else .kova_history in
// the home directory; one that cannot be read or written is skipped without
// a message.
#pragma once

#include <string>
#include <vector>

// True when a line-editing library is built in.
bool line_edit_built_in();

// The words Tab completes from, asked for anew at every completion (the
// working database may have changed). Without a source nothing completes.
using completion_source = std::vector<std::string> (*)();
void line_edit_set_words(completion_source source);

// The history file's path; empty when neither KOVA_HISTORY nor HOME is set.
std::string line_edit_history_path();

enum class edited_line {
  read,       // a line was read
  ended,      // the end of input (Ctrl-D on an empty line)
  cancelled,  // the interrupt key was pressed: the line is dropped
};
// Shows the prompt and reads one line with editing. The prompt may hold
// escape sequences, each between the bytes 1 and 2 (they take no column).
// Requires line_edit_built_in() and a terminal on standard input.
edited_line line_edit_read(const std::string& prompt, std::string& line);
// Tells the library the terminal's size has changed.
void line_edit_resized();
// Adds a line to the history (empty lines and repeats of the last are left
// out) and writes the history file.
void line_edit_remember(const std::string& line);

// A completion of a typed prefix from the words: those that begin with the
// prefix, compared without case; the word takes the prefix's case when the
// prefix has no upper-case letter. Sorted, without repeats.
std::vector<std::string> line_edit_matches(const std::string& prefix,
                                           const std::vector<std::string>& words);
