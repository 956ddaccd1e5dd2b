// The line record: one input line taken apart once, before it runs, and the
// announcement of the result it made. A line
// is a named expression ("NAME = expression", the name of at most 8
// characters), an unnamed expression (its first word is an operation), or a
// command (anything else, an unknown word included).
#pragma once

#include <string>

#include "storage/records.h"
#include "support/command_words.h"

// What a line is: a command, "expression" or "NAME = expression".
enum class line_kind : std::uint8_t { command, expression, named_expression };

struct line_record {
  line_kind kind = line_kind::command;     // what the line is
  std::string result_name = "A relation";  // the name before "=", else "A relation"
  command_code code = code_none;           // the first word's code (none for a named expression)
  std::string word;                        // the first word as typed (none for a named expression)
  std::string argument_text;    // after the first word, with the delimiters that followed it
  std::string expression_text;  // the expression: after "=", or the whole unnamed line
};

// The record of a line as the input gives it (trimmed, upper-cased unless case
// sensitivity is on). "@" needs no blank after it: "@DEMO" is "@ DEMO".
line_record classify_line(const std::string& line);
// Announces the result relation by its name, or, when it is nil, that the
// relation text could not be made; on the screen and in the report.
void announce_result(const relation* result, const std::string& text);
// The text the prefix evaluator takes for the line: the expression after
// "=", or the first word and what follows it.
std::string prefix_text(const line_record& line);
