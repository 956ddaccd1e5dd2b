// The line record: how one input line is taken apart before it runs.
#include "interp/line.h"

#include <gtest/gtest.h>

namespace {

TEST(InterpLineRecord, ClassifiedOnce) {
  struct row {
    const char* name;
    const char* line;
    line_kind kind;
    const char* result_name;
    command_code code;
    const char* argument_text;
    const char* expression_text;
    const char* prefix_text;
  };
  const auto command = line_kind::command;
  const auto expression = line_kind::expression;
  const auto named = line_kind::named_expression;
  // "A relation" is the result name when the line gives none. A name before "=" counts up to eight
  // characters; with nine the line falls back to a command whose argument is the text after "=". A
  // named expression keeps code_none and an empty argument, because its operator is still inside
  // expression_text. Blanks after the word or the "=" are kept.
  const row rows[] = {
      {"command", "PRINT R", command, "A relation", code_print, " R", "", "PRINT R"},
      {"unknown word", "FROB X", command, "A relation", code_none, " X", "", "FROB X"},
      {"unnamed expression", "UNION ((R) (S))", expression, "A relation", code_union, " ((R) (S))",
       "UNION ((R) (S))", "UNION ((R) (S))"},
      {"named expression", "X = (R) UNION (S)", named, "X", code_none, "", " (R) UNION (S)",
       " (R) UNION (S)"},
      {"name of eight characters", "ABCDEFGH=(R)", named, "ABCDEFGH", code_none, "", "(R)", "(R)"},
      {"a longer name makes no result name", "ABCDEFGHI=(R)", command, "A relation", code_none,
       "(R)", "", "ABCDEFGHI=(R)"},
      {"script command", "@ DEMO", command, "A relation", code_script, " DEMO", "", "@ DEMO"},
      {"script command without a blank", "@DEMO", command, "A relation", code_script, "DEMO", "",
       "@DEMO"},
      {"comment", "#", command, "A relation", code_comment, "", "", "#"},
  };
  for (const row& r : rows) {
    const line_record got = classify_line(r.line);
    EXPECT_EQ(got.kind, r.kind) << r.name;
    EXPECT_EQ(got.result_name, r.result_name) << r.name;
    EXPECT_EQ(got.code, r.code) << r.name;
    EXPECT_EQ(got.argument_text, r.argument_text) << r.name;
    EXPECT_EQ(got.expression_text, r.expression_text) << r.name;
    // prefix_text is computed from the record, not stored in it: the rows expect the whole line,
    // except for a named expression, where it is the part after "=".
    EXPECT_EQ(prefix_text(got), r.prefix_text) << r.name;
  }
}

}  // namespace
