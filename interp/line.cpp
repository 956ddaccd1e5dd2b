// Classification of a line, and the announcement of its result. The text before the first "=" names
// the result when it is short enough; otherwise the first word decides between an expression and a
// command, and the command gets the rest of the line.
#include "interp/line.h"

#include "eval/operation.h"
#include "storage/relation.h"
#include "support/output.h"
#include "support/text.h"

namespace {

// The longest name before "=" that makes a line a named expression.
constexpr std::size_t max_result_name = 8;

}  // namespace

line_record classify_line(const std::string& line) {
  line_record r;
  std::string after = line;
  std::string before = cut_word(after, '=');
  trim_trailing(before);
  if (!before.empty() && before.size() <= max_result_name) {
    r.kind = line_kind::named_expression;
    r.result_name = before;
    r.expression_text = after;
    return r;
  }
  r.argument_text = line;
  r.word = cut_word(r.argument_text, ' ');
  if (r.word.size() > 1 && r.word[0] == '@') {
    // The script command's word stands alone whatever follows it.
    r.argument_text = r.word.substr(1) + r.argument_text;
    r.word = "@";
  }
  r.code = command_lookup(r.word);
  if (is_expression_code(r.code)) {
    r.kind = line_kind::expression;
    r.expression_text = line;
  }
  return r;
}

std::string prefix_text(const line_record& line) {
  if (line.kind == line_kind::named_expression) return line.expression_text;
  return line.word + line.argument_text;
}

void announce_result(const relation* result, const std::string& text) {
  if (result != nullptr) {
    std::string name = relation_name(result);
    out_writeln(name + " Returned.");
    report_write("Relation " + name + " Returned.");
  } else {
    std::string failure = text + " could not be accessed/created.";
    out_writeln(failure);
    report_write(failure);
  }
}
