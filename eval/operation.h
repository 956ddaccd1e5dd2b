// The operator table and the one dispatcher that the three evaluators share.
// Each relational operation word has one row: its code, the operands and the
// text group it takes (which fixes how it is written in each notation),
// whether the prefix notation knows it, and the function that runs it. An
// evaluator finds the groups its own way, then hands the operands to
// apply_operation. Adding an operator is adding its row.
#pragma once

#include <string_view>

#include "storage/records.h"
#include "support/command_words.h"

// What an operation takes, and so how it is written:
//   one            (R) WORD        prefix: WORD ((R))
//   one_and_text   (R) WORD (t)    prefix: WORD ((R) (t))   t: condition or attribute list
//   two            (R) WORD (S)    prefix: WORD ((R) (S))
//   two_and_text   (R) WORD (S) (c)  three groups; prefix: WORD ((R) (S) (c))
//   two_and_optional_text  as two, or as two_and_text when the third group is given
//   names          (old) WORD (new)  two texts, no operands
// The infix notations also take the word before or after the groups.
enum class operand_form : std::uint8_t {
  one,
  one_and_text,
  two,
  two_and_text,
  two_and_optional_text,
  names
};

// The operands of one application. Which fields are read depends on the form.
struct operation_args {
  relation* left = nullptr;    // the first operand (every form but names)
  relation* right = nullptr;   // the second operand (two and the forms of three groups)
  std::string_view text;       // the text group (one_and_text, two_and_text; names: new name)
  std::string_view left_text;  // names: the old name
};

using operation_function = relation* (*)(database* db, const operation_args& args,
                                         std::string_view result_name);

struct operation_entry {
  command_code code;         // the operation's code in the command table
  operand_form form;         // what it takes
  bool in_prefix;            // the prefix notation knows it
  bool gives_operand;        // the result is the first operand itself (DISPLAY)
  const char* prefix_label;  // how error 19 of the prefix evaluator names it
  operation_function apply;  // runs it; nil results as the operator reports them
};

// The row of an operation code, nil for a code that is no operation.
const operation_entry* operation_find(command_code code);
// Runs the operation of code on args. The result belongs to db (a new
// temporary result named result_name, or the operand itself for DISPLAY, or
// the renamed relation), nil after the operator reported why. A code that
// is no operation is error 38 "Can't determine operation".
relation* apply_operation(database* db, command_code code, const operation_args& args,
                          std::string_view result_name);
// The number of operands a form takes (0 for names).
int operand_count(operand_form form);
// True when the form takes a text group after its operands (one_and_text,
// two_and_text, and two_and_optional_text, whose group may be missing).
bool takes_text(operand_form form);
// True when the form's text is a third group after two operands
// (two_and_text, two_and_optional_text).
bool takes_third_group(operand_form form);
// True for codes that start an expression rather than a command: the
// operations and "!".
bool is_expression_code(command_code code);
