// Expressions typed at the prompt, through each of the three evaluators, on a
// small fixture in the USER database: R(A,B) = {1 X, 2 Y}, S(A,B) = {2 Y,
// 3 Z}, T(C,D) = {1 P, 3 Q}. Results are made permanent with CHANGE so that
// their tuple files can be read after the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace {

using lines_t = std::vector<std::string>;

// Writes a relation as the two files the program reads: NAME.FLD with a name line and a type line
// for each attribute, and NAME.REL with one tuple per line, both ending lines in CR LF. Attributes
// A and B give "A, STRING, B, STRING" on four lines. Tuples must come in stored form, with a
// backslash after each value. No .HSH file is written, although EvalRename later expects one.
void write_relation(const kova_env& env, const std::string& name, const lines_t& attributes,
                    const lines_t& tuples) {
  // The type is fixed as STRING, so a relation with a numeric attribute has to write its own
  // files, as write_words does.
  std::string fld, rel;
  for (const auto& a : attributes) fld += a + "\r\nSTRING\r\n";
  for (const auto& t : tuples) rel += t + "\r\n";
  env.write(env.rel_dir("USER") + "/" + name + ".FLD", fld);
  env.write(env.rel_dir("USER") + "/" + name + ".REL", rel);
}

// R and S share their attributes and the tuple 2 Y, so union, intersection and difference give
// different answers: three tuples, 2 Y alone, and 1 X alone. T uses other attribute names, so a
// join condition can name T.C, and its values 1 and 3 match one tuple of R but two of the union.
// Call it before env.run, since the session reads these files.
void write_fixture(const kova_env& env) {
  write_relation(env, "R", {"A", "B"}, {"1\\X\\", "2\\Y\\"});
  write_relation(env, "S", {"A", "B"}, {"2\\Y\\", "3\\Z\\"});
  write_relation(env, "T", {"C", "D"}, {"1\\P\\", "3\\Q\\"});
}

// The tuple lines of a relation file of USER, sorted; {"<missing>"} without file.
lines_t tuples_of(const kova_env& env, const std::string& name) {
  // Sorting makes the comparison independent of the order in which an operation stored its tuples.
  // The expected lists must therefore be written in sorted order too, for instance NEW YORK before
  // YORK.
  lines_t l = env.tuple_lines("USER", name);
  std::sort(l.begin(), l.end());
  return l;
}

// An evaluator is chosen by the lines typed ahead of the test's own. None are needed here, because
// a session starts with the iterative parser; with it switched off the infix evaluator takes over,
// and with both off the prefix evaluator. EvalConditions also compares the addresses of these
// lists, so they must stay distinct objects.
const lines_t iterative_parser = {};
const lines_t infix_evaluator = {"ITERATIVE N"};
const lines_t prefix_evaluator = {"ITERATIVE N", "INFIX N"};

// An empty result skips both the CHANGE and the file check, which suits rows that make no new
// relation or are judged by their messages alone. A result with the tuples {"<missing>"} is
// stronger: it asserts that no tuple file exists after the run. Keep absent as the last field,
// since most rows leave it out of their initializer.
struct row {
  std::string name;     // what the row shows
  std::string line;     // the input line
  std::string result;   // relation whose tuples are checked ("" none)
  lines_t tuples;       // its sorted tuple lines (checked whenever result is given)
  lines_t messages;     // texts that must appear, in this order, in the row's output
  lines_t absent = {};  // texts that must not appear in the row's output
};

// Runs every row's line in one session (each after a marker line), makes the
// checked results permanent and compares the output and files per row.
void run_table(const lines_t& evaluator, const std::vector<row>& rows,
               void (*more_fixture)(const kova_env&) = nullptr) {
  // The whole table shares one environment and one session, so results of earlier rows still exist
  // when later ones run. Each row that makes a relation needs a name of its own, and a row that
  // damaged R or S would upset those after it.
  kova_env env;
  write_fixture(env);
  // Extra files must be in place before the session starts, so this hook runs here and not between
  // rows.
  if (more_fixture != nullptr) more_fixture(env);
  lines_t input = evaluator;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The marker's report cuts the single output into one slice per row, so a message printed by
    // one row cannot satisfy the check of another.
    input.push_back("REPORT MARK " + std::to_string(i));
    input.push_back(rows[i].line);
  }
  // This bounds the slice of the last row and keeps the output of the CHANGE lines below out of
  // it.
  input.push_back("REPORT MARK END");
  // CHANGE waits until after the last row so that it cannot affect an expression under test. R and
  // S are stored fixture relations and need no change. For a row that expects "<missing>", CHANGE
  // names a relation that should not exist; its reply falls outside the slices and is not checked.
  for (const row& r : rows)
    if (!r.result.empty() && r.result != "R" && r.result != "S")
      input.push_back("CHANGE " + r.result);
  input.push_back("EXIT");
  run_result run = env.run(join_lines(input));
  EXPECT_EQ(run.code, 0) << run.out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const row& r = rows[i];
    // The line end matters: without it the search for MARK 1 could be met by MARK 10. The next
    // marker is searched without a line end, which still works because markers are printed in
    // rising order, so MARK 1 comes before MARK 10.
    const std::string mark = "Reported: MARK " + std::to_string(i) + "\n";
    const std::string next =
        "Reported: MARK " + (i + 1 < rows.size() ? std::to_string(i + 1) : "END");
    auto from = run.out.find(mark);
    auto to = run.out.find(next);
    // These are ASSERTs because the positions are used in arithmetic just below. A session that
    // stopped early lacks its later markers, and the first such row then ends the whole table
    // check.
    ASSERT_NE(from, std::string::npos) << r.name << "\n" << run.out;
    ASSERT_NE(to, std::string::npos) << r.name << "\n" << run.out;
    std::string out = run.out.substr(from + mark.size(), to - from - mark.size());
    // What the row's line printed, after the prompt and the line's echo.
    const std::string echo = "\n>" + r.line + "\n";
    // The echo repeats the typed expression and would confuse the checks for absent texts. The
    // prefix row E14=DISPLAY ((R)) demands that E14 does not appear in the output, which could not
    // hold with the echo left in.
    if (out.starts_with(echo)) out.erase(0, echo.size());
    EXPECT_TRUE(in_order(out, r.messages)) << r.name << ": " << r.line << "\n" << out;
    for (const auto& a : r.absent)
      EXPECT_FALSE(contains(out, a)) << r.name << ": " << a << "\n" << out;
    // The files are read after the session has ended, so this shows the final state and not the
    // state right after the row's line.
    if (!r.result.empty()) {
      EXPECT_EQ(tuples_of(env, r.result), r.tuples) << r.name << ": " << r.line;
    }
  }
}

// Shared expected results, kept in sorted order for tuples_of. The product has 2 x 2 = 4 tuples,
// each with the values of R followed by those of T.
const lines_t rs_union = {"1\\X\\", "2\\Y\\", "3\\Z\\"};
const lines_t r_minus_s = {"1\\X\\"};
const lines_t r_times_t = {"1\\X\\1\\P\\", "1\\X\\3\\Q\\", "2\\Y\\1\\P\\", "2\\Y\\3\\Q\\"};

// Rows that the infix evaluator and the iterative parser treat alike.
std::vector<row> infix_language_rows() {
  // Both callers add rows of their own, so a message listed here must hold for both evaluators.
  // E16 narrows step by step: the union gives 1 X, 2 Y, 3 Z; minus R leaves 3 Z; the select on Z
  // keeps it; the project on A gives 3. In the row "name in use" the expression would yield 2 Y
  // and 3 Z, so finding 1 X and 2 Y in R proves that it was not overwritten. E13, E20 and E21
  // return R itself, not a relation under the new name.
  return {
      {"union, word between", "E01=(R) UNION (S)", "E01", rs_union, {"E01 Returned."}},
      {"union, word before", "E02=UNION (R) (S)", "E02", rs_union, {"E02 Returned."}},
      {"union, word after", "E03=(R) (S) UNION", "E03", rs_union, {"E03 Returned."}},
      {"intersect", "E04=(R) INTERSECT (S)", "E04", {"2\\Y\\"}, {"E04 Returned."}},
      {"difference", "E05=(R) DIFFERENCE (S)", "E05", r_minus_s, {"E05 Returned."}},
      {"minus before", "E06=MINUS (R) (S)", "E06", r_minus_s, {"E06 Returned."}},
      {"product", "E07=(R) PRODUCT (T)", "E07", r_times_t, {"E07 Returned."}},
      {"select", "E08=(R) SELECT (A='1')", "E08", {"1\\X\\"}, {"E08 Returned."}},
      {"restrict, word after", "E09=(R) (A='2') RESTRICT", "E09", {"2\\Y\\"}, {"E09 Returned."}},
      {"project", "E10=(R) PROJECT (B)", "E10", {"X\\", "Y\\"}, {"E10 Returned."}},
      {"join", "E11=(R) JOIN (T) (A=T.C)", "E11", {"1\\X\\1\\P\\"}, {"E11 Returned."}},
      {"duplicate", "E12=(R) DUPLICATE", "E12", {"1\\X\\", "2\\Y\\"}, {"E12 Returned."}},
      {"relation alone", "E13=(R)", "", {}, {"R Returned."}},
      {"nested right", "E14=(R) UNION ((S) SELECT (A='3'))", "E14", rs_union, {"E14 Returned."}},
      {"nested left",
       "E15=((R) UNION (S)) PROJECT (B)",
       "E15",
       {"X\\", "Y\\", "Z\\"},
       {"E15 Returned."}},
      {"nested four deep",
       "E16=((((R) UNION (S)) MINUS (R)) SELECT (B='Z')) PROJECT (A)",
       "E16",
       {"3\\"},
       {"E16 Returned."}},
      {"nested join",
       "E17=((R) UNION (S)) JOIN (T) (A=T.C)",
       "E17",
       {"1\\X\\1\\P\\", "3\\Z\\3\\Q\\"},
       {"E17 Returned."}},
      {"unnamed", "UNION (R) (S)", "", {}, {" Returned."}, {"could not"}},
      {"name in use",
       "R=(S) UNION (S)",
       "R",
       {"1\\X\\", "2\\Y\\"},
       {"relation: R", "R could not be accessed/created."}},
      {"join without condition",
       "E18=(R) JOIN (S)",
       "",
       {},
       {"E18 could not be accessed/created."}},
      {"sort-merge join, three groups",
       "E19=(R) SMJOIN (R) (R.A = R.A)",
       "E19",
       {"1\\X\\1\\X\\", "2\\Y\\2\\Y\\"},
       {"E19 Returned."}},
      {"blank before the only group", "E20 = (R)", "", {}, {"R Returned."}, {"Error: #"}},
      {"postfix display returns its operand",
       "E21=(R) DISPLAY",
       "",
       {},
       {"Relation: R", "R Returned."}},
      {"text after the groups",
       "E22=(R) UNION (S) JUNK",
       "E22",
       {"<missing>"},
       {"Error: #24: ", "Whilst evaluating (R) UNION (S) JUNK", "E22 could not"}},
      {"text after a postfix word",
       "E23=(R) DUPLICATE JUNK",
       "E23",
       {"<missing>"},
       {"Error: #24: ", "Whilst evaluating (R) DUPLICATE JUNK", "E23 could not"}},
      {"a fourth group",
       "E24=(R) JOIN (T) (A=T.C) (B='X')",
       "E24",
       {"<missing>"},
       {"Error: #24: ", "Whilst evaluating (R) JOIN (T) (A=T.C) (B='X')", "E24 could not"}},
  };
}

// Refusals particular to the infix evaluator are kept apart from the shared rows, because the
// iterative parser reports the same mistakes with other errors or messages.
TEST(EvalInfix, OperatorsNotationsAndNesting) {
  std::vector<row> rows = infix_language_rows();
  // E31 also forbids "Relation: R", so the unusable second group must be noticed before anything
  // is displayed. E36 and E37 forbid any numbered error: those failures show just the closing
  // "could not be accessed/created" line. E39 comes last so that its union shows the operands
  // intact after the refusals.
  const std::vector<row> own = {
      {"display cannot use a second group",
       "E31=DISPLAY (R) (S)",
       "",
       {},
       {"Error: #24: ", "Whilst evaluating DISPLAY (R) (S)", "E31 could not"},
       {"Relation: R"}},
      {"missing operand", "E32=(NOSUCH) UNION (S)", "", {}, {"E32 could not be accessed/created."}},
      {"operand in two brackets",
       "E33=(((R))) UNION (S)",
       "",
       {},
       {"E33 could not be accessed/created."}},
      {"three groups without join",
       "E34=(R) UNION (S) (A=B)",
       "",
       {},
       {"Error: #24: ", "Whilst evaluating (R) UNION (S) (A=B)", "E34 could not"}},
      {"unknown word",
       "E35=(R) FROB (S)",
       "",
       {},
       {"Error: #24: ", "Whilst evaluating (R) FROB (S)"}},
      {"unnamed failure",
       "UNION (R) (NOSUCH)",
       "",
       {},
       {"A relation could not be accessed/created."}},
      {"join without condition is silent",
       "E36=(R) JOIN (S)",
       "",
       {},
       {"E36 could not be accessed/created."},
       {"Error: #"}},
      {"command word between the groups is silent and runs nothing",
       "E37=(R) DELETE (S)",
       "",
       {},
       {"E37 could not be accessed/created."},
       {"Error: #"}},
      {"duplicate cannot use a second group",
       "E38=(R) DUPLICATE (S)",
       "E38",
       {"<missing>"},
       {"Error: #24: ", "Whilst evaluating (R) DUPLICATE (S)", "E38 could not"}},
      {"operands are still there", "E39=(R) UNION (S)", "E39", rs_union, {"E39 Returned."}},
  };
  // The shared rows go first, so they run in a fresh session and the refusals below them cannot
  // influence their results.
  rows.insert(rows.end(), own.begin(), own.end());
  run_table(infix_evaluator, rows);
}

// The names E32 to E36 recur from the infix test without a clash, since run_table makes a new
// environment on each call.
TEST(EvalIterative, OperatorsNotationsAndNesting) {
  std::vector<row> rows = infix_language_rows();
  // Here a missing operand is error 14 followed by the text that was looked up, and an operation
  // that cannot be determined is error 38. For E33 the text shown is (R): of the three bracket
  // pairs around R, two have been removed by the time the lookup fails.
  const std::vector<row> own = {
      {"missing operand",
       "E32=(NOSUCH) UNION (S)",
       "",
       {},
       {"Error: #14: ", "\nNOSUCH\nE32 could not"}},
      {"operand in two brackets",
       "E33=(((R))) UNION (S)",
       "",
       {},
       {"Error: #14: ", "\n(R)\nE33 could not"}},
      {"three groups without join",
       "E34=(R) UNION (S) (A=B)",
       "",
       {},
       {"Error: #38: ", "Can't determine operation", "E34 could not"}},
      {"command word",
       "E36=(R) DELETE (S)",
       "",
       {},
       {"Error: #38: ", "\nDELETE\nError: #38: ", "\nCan't determine operation\n"}},
      {"unnamed failure",
       "UNION (R) (NOSUCH)",
       "",
       {},
       {"Error: #14: ", "\nNOSUCH\nA relation could not"}},
  };
  rows.insert(rows.end(), own.begin(), own.end());
  run_table(iterative_parser, rows);
}

// n DISPLAY operations nested inside each other around R (the form with the
// fewest brackets, so that seven levels stay within what a group may hold).
std::string nested_displays(int n) {
  // Each level adds 12 characters, so seven levels make 1 + 7 x 12 = 85. Two levels give DISPLAY
  // ((DISPLAY ((R)))), and zero gives plain R.
  std::string e = "R";
  for (int i = 0; i < n; ++i) e = "DISPLAY ((" + e + "))";
  return e;
}

// In prefix notation the operation word comes first and one outer group holds the bracketed
// operands and the parameter, as in JOIN ((R) (T) (A=T.C)). The infix rows cannot be reused for
// this reason.
TEST(EvalPrefix, OperatorsNestingAndErrors) {
  // The rows for six and seven levels mark the depth limit from both sides: six display R and
  // return it, seven give error 22 and display nothing. A missing relation is reported once where
  // it is looked up and again by the operation around it, so E15 lists error 19 twice. E17 shows
  // that an operand called L is taken as a command word. P3 must not return R, which would mean
  // that the unused rest of the line had been ignored.
  const std::vector<row> rows = {
      {"union", "E01=UNION ((R) (S))", "E01", rs_union, {"E01 Returned."}},
      {"intersect", "E02=INTERSECT ((R) (S))", "E02", {"2\\Y\\"}, {"E02 Returned."}},
      {"difference", "E03=DIFFERENCE ((R) (S))", "E03", r_minus_s, {"E03 Returned."}},
      {"minus", "E04=MINUS ((R) (S))", "E04", r_minus_s, {"E04 Returned."}},
      {"product", "E05=PRODUCT ((R) (T))", "E05", r_times_t, {"E05 Returned."}},
      {"select", "E06=SELECT ((R) (A='1'))", "E06", {"1\\X\\"}, {"E06 Returned."}},
      {"restrict", "E07=RESTRICT ((R) (A='2'))", "E07", {"2\\Y\\"}, {"E07 Returned."}},
      {"project", "E08=PROJECT ((R) (B))", "E08", {"X\\", "Y\\"}, {"E08 Returned."}},
      {"join", "E09=JOIN ((R) (T) (A=T.C))", "E09", {"1\\X\\1\\P\\"}, {"E09 Returned."}},
      {"sort-merge join of a relation with itself pairs equal values only",
       "E18=SMJOIN ((R) (R) (R.A = R.A))",
       "E18",
       {"1\\X\\1\\X\\", "2\\Y\\2\\Y\\"},
       {"E18 Returned."}},
      {"nested",
       "E10=PROJECT ((UNION ((R) (S))) (B))",
       "E10",
       {"X\\", "Y\\", "Z\\"},
       {"E10 Returned."}},
      {"nested four deep",
       "E11=PROJECT ((SELECT ((MINUS ((UNION ((R) (S))) (R))) (B='Z'))) (A))",
       "E11",
       {"3\\"},
       {"E11 Returned."}},
      {"six levels evaluate",
       "E12=" + nested_displays(6),
       "",
       {},
       {"Relation: R", "Relation: R", "Relation: R", "Relation: R", "Relation: R", "Relation: R",
        "R Returned."},
       {"Error: #"}},
      {"seven levels: one depth error",
       "E13=" + nested_displays(7),
       "",
       {},
       {"Error: #22: ", "Check brackets are correct. (See help page #2)", "E13 could not"},
       {"Error: #19: ", "Relation: R"}},
      {"display returns its operand",
       "E14=DISPLAY ((R))",
       "",
       {},
       {"Relation: R", "R Returned."},
       {"E14"}},
      {"group without bracketed operand",
       "PROJECT (R) (B)",
       "",
       {},
       {"Error: #24: ", "Whilst evaluating R",
        "Error: #19: ", "Whilst executing: PROJECT in PROJECT (R) (B)",
        "A relation could not be accessed/created."}},
      {"missing relation at every level",
       "E15=UNION ((NOSUCH) (S))",
       "",
       {},
       {"Error: #19: ", "Whilst executing: FIND RELATION in NOSUCH",
        "Error: #19: ", "Whilst executing: UNION in UNION ((NOSUCH) (S))", "E15 could not"}},
      {"command word that is no operation",
       "E16=RENAME ((R) (Q))",
       "",
       {},
       {"Error: #19: ", "Whilst executing: UNKNOWN in RENAME ((R) (Q))", "E16 could not"}},
      {"operand named like a command word",
       "E17=UNION ((L) (S))",
       "",
       {},
       {"Error: #19: ", "Whilst executing: UNKNOWN in L",
        "Error: #19: ", "Whilst executing: UNION in UNION ((L) (S))", "E17 could not"}},
      {"unnamed", "UNION ((R) (S))", "", {}, {" Returned."}, {"could not"}},
      {"blank before the only group", "E19 = (R)", "", {}, {"R Returned."}, {"Error: #"}},
      {"an infix expression is not wholly used",
       "P3=(R) SELECT (A='1')",
       "P3",
       {"<missing>"},
       {"Error: #24: ", "Whilst evaluating (R) SELECT (A='1')", "P3 could not"},
       {"R Returned."}},
      {"a group the operation does not use",
       "E20=UNION ((R) (S) (T))",
       "E20",
       {"<missing>"},
       {"Error: #24: ", "Whilst evaluating UNION ((R) (S) (T))", "E20 could not"}},
      {"text after the operation's group",
       "E21=UNION ((R) (S)) JUNK",
       "E21",
       {"<missing>"},
       {"Error: #24: ", "Whilst evaluating UNION ((R) (S)) JUNK", "E21 could not"}},
  };
  run_table(prefix_evaluator, rows);
}

// W(CITY, BRAND, N INTEGER): names and values holding the letters AND and OR.
void write_words(const kova_env& env) {
  // The files are written directly because N is an INTEGER, which write_relation cannot express.
  env.write(env.rel_dir("USER") + "/W.FLD",
            "CITY\r\nSTRING\r\nBRAND\r\nSTRING\r\nN\r\nINTEGER\r\n");
  // The numbers tell numeric from text comparison. N > 6 must find 12 and 7; compared as text, 12
  // would sort before 6 and be lost.
  env.write(env.rel_dir("USER") + "/W.REL",
            "PORTLAND\\ACME\\5\\\r\nYORK\\ZENITH\\12\\\r\nNEW YORK\\ACME\\7\\\r\n");
}

// A condition row: operator word, operands and parameter, written in the
// notation of each evaluator.
struct condition_row {
  std::string name;
  std::string result;
  std::string op;
  // Relation names without brackets. At least one is required, because written() reads the first
  // without a check, and a name must not contain a blank.
  lines_t operands;
  // The condition without its outer brackets, which written() adds in both notations.
  std::string parameter;
  lines_t tuples;
  lines_t messages;
};

// Builds one input line from the parts. For E67 the operands become "(R) (T) ", and the prefix
// form is E67=JOIN ((R) (T) (A = T.E)) while the other is E67=(R) JOIN (T) (A = T.E).
std::string written(const condition_row& c, bool prefix) {
  std::string groups;
  for (const std::string& o : c.operands) groups += "(" + o + ") ";
  if (prefix) return c.result + "=" + c.op + " (" + groups + "(" + c.parameter + "))";
  // Cuts the first operand off the list, since the infix form puts it before the word. The first
  // blank ends that group; with a single operand such as "(W) " nothing remains, which gives
  // E62=(W) SELECT (N > 6).
  std::string rest = groups.substr(groups.find(' ') + 1);
  return c.result + "=(" + c.operands[0] + ") " + c.op + " " + rest + "(" + c.parameter + ")";
}

// One table serves the three evaluators, so conditions must select the same tuples and unknown
// attributes must be reported in the same words whichever evaluator handles the line.
TEST(EvalConditions, WordsNumbersAndUnknownAttributes) {
  const lines_t portland = {"PORTLAND\\ACME\\5\\", "YORK\\ZENITH\\12\\"};
  const lines_t above_six = {"NEW YORK\\ACME\\7\\", "YORK\\ZENITH\\12\\"};
  // In E65 the text 6X is neither a number nor an attribute, so it must end as an unknown
  // attribute and not be read as 6. The failing rows expect "<missing>": an unknown attribute must
  // not leave an empty result behind.
  const std::vector<condition_row> rows = {
      {"AND inside a later value",
       "E60",
       "SELECT",
       {"W"},
       "(N = '12') OR (CITY = 'PORTLAND')",
       portland,
       {"E60 Returned."}},
      {"AND inside a later attribute",
       "E61",
       "SELECT",
       {"W"},
       "(CITY = 'PORTLAND') OR (BRAND = 'ZENITH')",
       portland,
       {"E61 Returned."}},
      {"unquoted number", "E62", "SELECT", {"W"}, "N > 6", above_six, {"E62 Returned."}},
      {"unquoted number and a connector",
       "E63",
       "SELECT",
       {"W"},
       "(N < 6) OR (N = 12)",
       portland,
       {"E63 Returned."}},
      {"unknown attribute in a select",
       "E64",
       "SELECT",
       {"R"},
       "C = '1'",
       {"<missing>"},
       {"Error: #5: Attribute not found.\nSelect: C\n", "E64 could not be accessed/created."}},
      {"neither attribute nor number",
       "E65",
       "SELECT",
       {"W"},
       "N > 6X",
       {"<missing>"},
       {"Error: #5: Attribute not found.\nSelect: 6X\n", "E65 could not be accessed/created."}},
      {"unknown attribute in a project",
       "E66",
       "PROJECT",
       {"R"},
       "B, NOPE",
       {"<missing>"},
       {"Error: #5: Attribute not found.\nProject: NOPE\n", "E66 could not be accessed/created."}},
      {"unknown attribute in a join",
       "E67",
       "JOIN",
       {"R", "T"},
       "A = T.E",
       {"<missing>"},
       {"Error: #5: Attribute not found.\nJoin: T.E\n", "E67 could not be accessed/created."}},
      {"unknown attribute in a sort-merge join",
       "E68",
       "SMJOIN",
       {"R", "T"},
       "R.A = T.E",
       {"<missing>"},
       {"Error: #5: Attribute not found.\nSMJOIN: T.E\n", "E68 could not be accessed/created."}},
  };
  // The loop goes over pointers so that the evaluator can be recognised by its address below.
  // Copying the lists would make that comparison false and put infix lines before the prefix
  // evaluator.
  for (const lines_t* evaluator : {&iterative_parser, &infix_evaluator, &prefix_evaluator}) {
    std::vector<row> table;
    for (const condition_row& c : rows)
      table.push_back({c.name,
                       written(c, evaluator == &prefix_evaluator),
                       c.result,
                       c.tuples,
                       c.messages,
                       {"s2i"}});
    run_table(*evaluator, table, write_words);
  }
}

// The table row for seven levels shows that the depth error appears; this test counts it. Six
// enclosing operations must not repeat it or add an error 19 of their own, unlike a missing
// relation, which is reported again by the operation around it.
TEST(EvalPrefix, SevenLevelsReportTheDepthOnce) {
  kova_env env;
  write_fixture(env);
  run_result run =
      env.run(join_lines({"ITERATIVE N", "INFIX N", "E=" + nested_displays(7), "EXIT"}));
  EXPECT_EQ(count_of(run.out, "Error: #22: "), 1) << run.out;
  EXPECT_EQ(count_of(run.out, "Error: #19: "), 0) << run.out;
}

// The tree is shown root first, then the left operand, then the right, with a "Returned to Depth"
// line after each operand.
TEST(EvalIterative, ParseShowsTheTreeBeforeExecution) {
  kova_env env;
  write_fixture(env);
  run_result run = env.run("PARSE Y\nX=(R) UNION (S)\nEXIT\n");
  // These three lines follow every node's expression in the expected output. They all read NOT
  // KNOWN because the tree is printed before anything has been executed.
  const lines_t node = {"result: <NOT KNOWN>", "lresult: <NOT KNOWN>", "rresult: <NOT KNOWN>"};
  std::vector<std::string> expected = {"ROOT NODE", "Depth: 0", "Expression: (R) UNION (S)"};
  expected.insert(expected.end(), node.begin(), node.end());
  expected.insert(expected.end(), {"LEFT NODE", "Depth: 1", "Expression: R"});
  expected.insert(expected.end(), node.begin(), node.end());
  expected.push_back("Returned to Depth: 0 Expression: (R) UNION (S)");
  expected.insert(expected.end(), {"RIGHT NODE", "Depth: 1", "Expression: S"});
  expected.insert(expected.end(), node.begin(), node.end());
  expected.push_back("Returned to Depth: 0 Expression: (R) UNION (S)");
  expected.push_back("X Returned.");
  lines_t out = lines_of(run.out);
  // Carries the position of the last hit into the next search, so the expected lines must come in
  // this order, though others may stand between them.
  int at = 0;
  for (const auto& e : expected) {
    at = find_line(out, e, at);
    EXPECT_GE(at, 0) << e << "\n" << run.out;
    // A negative position is no place to resume from, and further misses would just bury the first
    // one.
    if (at < 0) break;
  }
}

// The sort-merge join and postfix DISPLAY are nodes like the others.
TEST(EvalIterative, ParseShowsJoinAndDisplayNodes) {
  kova_env env;
  write_fixture(env);
  // The outer DISPLAY has a single operand, so its join is a left node at depth 1 with no right
  // node beside it, and R and S appear at depth 2. The join matches on A = 2, the one value that R
  // and S share.
  run_result run = env.run("PARSE Y\nX=((R) SMJOIN (S) (R.A = S.A)) DISPLAY\nEXIT\n");
  EXPECT_TRUE(in_order(
      run.out, {"ROOT NODE\n", "Expression: ((R) SMJOIN (S) (R.A = S.A)) DISPLAY\n", "LEFT NODE\n",
                "Depth: 1\n", "Expression: (R) SMJOIN (S) (R.A = S.A)\n", "LEFT NODE\n",
                "Depth: 2\n", "Expression: R\n", "RIGHT NODE\n", "Depth: 2\n", "Expression: S\n",
                "Relation: ", "2                         Y", " Returned."}))
      << run.out;
  for (const char* refusal : {"Error: #24: ", "Error: #38: "})
    EXPECT_FALSE(contains(run.out, refusal)) << run.out;
}

TEST(EvalIterative, TraceOfBuildAndExecution) {
  kova_env env;
  write_fixture(env);
  // TRACE is given as a start setting instead of a typed command, so it is on before the first
  // line is read.
  run_result run = env.run("X=(R) UNION (S)\nEXIT\n", {"TRACE=Y"});
  EXPECT_TRUE(in_order(
      run.out, {"Using Iterative parser\n", "Building Parse Tree\n",
                "Parser: (Branch node) Query: (R) UNION (S)\n", "Parser: (Leaf node) Relation: R\n",
                "Parser: (Leaf node) Relation: S\n", "Parse Tree build completed.\n",
                "Processing parse tree...\n", "Done assignment\n", "Finished processing...\n",
                "Tidying up...\n", "Completed parse tree execution.\n", "X Returned."}))
      << run.out;
  // The ordered check above tolerates extra lines, so the counts pin the amount of work: one
  // operation gives one branch node and one assignment, and its two operands give two leaves.
  EXPECT_EQ(count_of(run.out, "Parser: (Branch node)"), 1) << run.out;
  EXPECT_EQ(count_of(run.out, "Parser: (Leaf node)"), 2) << run.out;
  EXPECT_EQ(count_of(run.out, "Done assignment"), 1) << run.out;
  EXPECT_EQ(count_of(run.out, "Populating stack..."), 2) << run.out;
}

// True when some line ends with tail.
bool line_ending(const lines_t& lines, const std::string& tail) {
  // The length test comes first because the subtraction is unsigned and would wrap for a line
  // shorter than the tail.
  for (const auto& l : lines)
    if (l.size() >= tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0)
      return true;
  return false;
}

// The iterative parser gives up at the first operand that fails. EvalTiming shows the other two
// evaluators going on to the second operand in the same situation.
TEST(EvalIterative, MissingRelationStopsTheExecution) {
  kova_env env;
  write_fixture(env);
  // With TIMING on, an executed node leaves a line that ends in its expression, so a missing line
  // shows that the node did not run. DEBUG adds the memory figure checked at the end.
  run_result run = env.run("TIMING Y\nX=(NOSUCH) UNION ((S) SELECT (A='3'))\nTIMING N\nVER\nEXIT\n",
                           {"DEBUG=Y"});
  lines_t out = lines_of(run.out);
  EXPECT_TRUE(in_order(run.out, {"Error: #14: ", "NOSUCH", " NOSUCH\n", " Read 0 tuples.",
                                 "X could not be accessed/created."}))
      << run.out;
  // Neither the right operand nor the union ran.
  EXPECT_FALSE(line_ending(out, " S")) << run.out;
  // The tail begins with a blank so that the echo of the input cannot match: there this text
  // follows a bracket, and the whole expression checked next follows an equals sign.
  EXPECT_FALSE(line_ending(out, " (S) SELECT (A='3')")) << run.out;
  EXPECT_FALSE(line_ending(out, " (NOSUCH) UNION ((S) SELECT (A='3'))")) << run.out;
  // The version text is spelled out here and in EvalDeepNesting, so both places must change along
  // with the program's version.
  EXPECT_TRUE(contains(run.out, ">VER\nBeta Version #0.10.1\n")) << "the prompt came back";
  // Abandoning the tree halfway must still release what had been built for it.
  EXPECT_TRUE(contains(run.out, " Memory Leakage: 0")) << run.out;
}

TEST(EvalTiming, LinesOfEachEvaluator) {
  struct timing_row {
    const char* name;
    lines_t evaluator;
    std::string line;
    // Shares its name with the helper function in_order. The call below still finds the helper
    // because the field is reached through the row.
    lines_t in_order;
  };
  // The iterative parser names a node when it has been processed, so operands come before their
  // operation and the outermost expression comes last. The other two evaluators print an opening
  // and a closing line, with the operands' lines between them. The two rows with NOSUCH expect S
  // to be fetched even though the operation is bound to fail.
  const std::vector<timing_row> rows = {
      {"iterative: three lines per node",
       iterative_parser,
       "X=(R) UNION (S)",
       {" R\n", " Read 0 tuples.\n", " Wrote 0 tuples.\n", " S\n", " Read 0 tuples.\n",
        " Wrote 0 tuples.\n", " (R) UNION (S)\n", " Read ", " Wrote 3 tuples.\n", "X Returned."}},
      {"infix: per call",
       infix_evaluator,
       "X=(R) UNION (S)",
       {" Executing UNION\n", " Retrieving R\n", " Retrieved R\n", " Read 0 tuples.\n",
        " Retrieving S\n", " Retrieved S\n", " Executed UNION\n", " Read ", " Wrote 3 tuples.\n",
        "X Returned."}},
      {"infix: postfix display",
       infix_evaluator,
       "X=(R) DISPLAY",
       {" Displaying R\n", " Retrieving R\n", " Retrieved R\n", "Relation: R", " Displayed R\n",
        "R Returned."}},
      {"infix: postfix duplicate",
       infix_evaluator,
       "X=(R) DUPLICATE",
       {" Duplicating R\n", " Retrieved R\n", " Duplicate R\n", " Wrote 2 tuples.\n",
        "X Returned."}},
      {"infix: join",
       infix_evaluator,
       "X=(R) JOIN (T) (A=T.C)",
       {" Executing JOIN\n", " Retrieved R\n", " Retrieved T\n", " Executed JOIN\n",
        " Wrote 1 tuples.\n", "X Returned."}},
      {"iterative: operands before their operation, left before right",
       iterative_parser,
       "X=((R) UNION (S)) MINUS ((S) INTERSECT (R))",
       {" R\n", " S\n", " (R) UNION (S)\n", " S\n", " R\n", " (S) INTERSECT (R)\n",
        " ((R) UNION (S)) MINUS ((S) INTERSECT (R))\n", "X Returned."}},
      {"infix: a failing first operand does not stop the second",
       infix_evaluator,
       "X=(NOSUCH) UNION (S)",
       {" Executing UNION\n", " Retrieving NOSUCH\n", " Retrieving S\n", " Executed UNION\n",
        "X could not"}},
      {"prefix: a failing first operand does not stop the second",
       prefix_evaluator,
       "X=UNION ((NOSUCH) (S))",
       {" Executing UNION\n", " Executing NOSUCH\n", " Executed NOSUCH\n", " Executing S\n",
        " Executed S\n", " Executed UNION\n", "X could not"}},
      {"prefix: executing and executed",
       prefix_evaluator,
       "X=UNION ((R) (S))",
       {" Executing UNION\n", " Executing R\n", " Executed R\n", " Executing S\n", " Executed S\n",
        " Executed UNION\n", "X Returned."}},
  };
  for (const timing_row& r : rows) {
    // The rows all assign to X, so each one needs a fresh environment to keep the name free.
    kova_env env;
    write_fixture(env);
    lines_t input = r.evaluator;
    input.insert(input.end(), {"TIMING Y", r.line, "TIMING N", "EXIT"});
    run_result run = env.run(join_lines(input));
    EXPECT_TRUE(in_order(run.out, r.in_order)) << r.name << "\n" << run.out;
  }
}

TEST(EvalRename, RelationAndAttribute) {
  struct rename_row {
    const char* name;
    lines_t evaluator;
  };
  // The prefix evaluator is left out because it does not take RENAME as an operation; row E16 of
  // its table expects a refusal.
  for (const rename_row& r :
       {rename_row{"iterative", iterative_parser}, rename_row{"infix", infix_evaluator}}) {
    kova_env env;
    write_fixture(env);
    const std::string dir = env.rel_dir("USER");
    // Taken before the run, so that the renamed file can be compared with the original contents.
    const std::string r_rel = env.read(dir + "/R.REL");
    lines_t input = r.evaluator;
    // The first form renames a relation and the second an attribute, told apart by the dot. The
    // reply to the second names the relation S, not the new attribute.
    input.insert(input.end(), {"RENAME (R) (Q)", "RENAME (S.A) (AA)", "EXIT"});
    run_result run = env.run(join_lines(input));
    EXPECT_TRUE(in_order(run.out, {"Q Returned.", "S Returned."})) << r.name << "\n" << run.out;
    // A relation's files must move together: one left under the old name, or missing under the
    // new, would split the relation.
    for (const char* ext : {".REL", ".FLD", ".HSH"}) {
      EXPECT_FALSE(env.exists(dir + "/R" + ext)) << r.name << ext;
      EXPECT_TRUE(env.exists(dir + "/Q" + ext)) << r.name << ext;
    }
    EXPECT_EQ(env.read(dir + "/Q.REL"), r_rel) << r.name;
    // Just the name line of the first attribute may differ from the fixture; its type and the
    // definition of B stay as they were.
    EXPECT_EQ(env.read(dir + "/S.FLD"), "AA\r\nSTRING\r\nB\r\nSTRING\r\n") << r.name;
    // The work file of the attribute rename must not be left behind.
    EXPECT_FALSE(env.exists(dir + "/S.FTM")) << r.name;
    EXPECT_EQ(tuples_of(env, "S"), (lines_t{"2\\Y\\", "3\\Z\\"})) << r.name;
  }
}

// An attribute rename writes the new definitions to a work file first; when
// that file cannot be made the rename is refused and the definitions stay.
TEST(EvalRename, AttributeWithoutItsWorkFileIsRefused) {
  kova_env env;
  write_fixture(env);
  const std::string dir = env.rel_dir("USER");
  const std::string s_fld = env.read(dir + "/S.FLD");
  // A directory of that name exists but cannot be opened as a file for writing, which forces the
  // failure without relying on permissions.
  env.make_dir(dir + "/S.FTM");  // a directory where the work file would go
  run_result run = env.run("RENAME (S.A) (AA)\nEXIT\n");
  EXPECT_EQ(run.code, 0);
  // The error must name the work file, and the closing line speaks of "a relation" because the
  // command assigns to no name.
  EXPECT_TRUE(in_order(session(run), {"Error: #2: ", "/S.FTM\n", "A relation could not be"}))
      << run.out;
  EXPECT_FALSE(contains(run.out, "S Returned.")) << run.out;
  EXPECT_EQ(env.read(dir + "/S.FLD"), s_fld);
}

// The prefix evaluator leaves its operands on the relation stack; RMVTMP
// removes the temporary ones (each once) and leaves stored relations alone.
TEST(EvalPrefix, RmvtmpRemovesTemporaryOperandsOnce) {
  kova_env env;
  write_fixture(env);
  // The input covers the awkward states of the stack: the same temporary noted twice, a nil entry
  // from a failed lookup, a temporary deleted before RMVTMP, and stored relations among the
  // operands. LIST runs on both sides of RMVTMP so that the difference can be counted.
  run_result run = env.run(
      join_lines({"ITERATIVE N", "INFIX N",
                  "X=SELECT ((R) (A='1'))",                 // R on the stack
                  "U1=UNION ((X) (X))",                     // X twice
                  "U2=UNION ((SELECT ((S) (A='3'))) (S))",  // an unnamed temporary, S
                  "U3=UNION ((NOSUCH) (S))",                // nil, S
                  "W=SELECT ((T) (C='1'))",                 // T
                  "U4=UNION ((W) (W))",                     // W twice
                  "DELETE W",                               // gone before RMVTMP
                  "Y=SELECT ((T) (C='3'))",                 // never an operand
                  "REPORT MARK BEFORE", "LIST", "RMVTMP", "REPORT MARK AFTER", "LIST", "EXIT"}));
  EXPECT_EQ(run.code, 0) << run.out;
  const auto after_at = run.out.find("Reported: MARK AFTER");
  ASSERT_NE(after_at, std::string::npos) << run.out;
  const auto before_at = run.out.find("Reported: MARK BEFORE");
  ASSERT_NE(before_at, std::string::npos) << run.out;
  // Starting at the marker leaves out the error that U3 causes on purpose, while the output of
  // RMVTMP itself is included.
  const std::string before = run.out.substr(before_at, after_at - before_at);
  const std::string after = run.out.substr(after_at);
  // Matches a LIST line by its name and the check mark, given as its three UTF-8 bytes, that flags
  // a temporary relation. An unnamed result has a generated name of L and seven capitals. The
  // leading line end ties the name to the start of a line. A temporary added to this test must be
  // added here to be counted.
  const std::regex listed_temporary("\n(L[A-Z]{7}|X|U1|U2|U4|Y) +\xE2\x88\x9A");
  auto temporaries = [&](const std::string& text) {
    return std::distance(std::sregex_iterator(text.begin(), text.end(), listed_temporary),
                         std::sregex_iterator());
  };
  EXPECT_EQ(temporaries(before), 6) << before;  // X, U1, U2, U4, Y and the unnamed select
  // The two that disappear, X and the unnamed select, had served as operands. U1, U2 and U4 were
  // results and never operands, so RMVTMP does not touch them: 6 - 2 = 4.
  EXPECT_EQ(temporaries(after), 4) << after;    // U1, U2, U4, Y
  EXPECT_TRUE(std::regex_search(after, std::regex("\nY +\xE2\x88\x9A"))) << after;
  EXPECT_FALSE(std::regex_search(after, std::regex("\nX +\xE2\x88\x9A"))) << after;
  // R, S and T were operands as well, but they are stored relations, which LIST flags with X.
  for (const char* stored : {"R", "S", "T"})
    EXPECT_TRUE(std::regex_search(after, std::regex(std::string("\n") + stored + " +X")))
        << stored << "\n"
        << after;
  // X was noted twice and W no longer exists, so a second attempt to remove either would show up
  // here as an error.
  EXPECT_FALSE(contains(before, "Error")) << before;
  EXPECT_EQ(tuples_of(env, "R"), (lines_t{"1\\X\\", "2\\Y\\"}));
}

// The deepest nesting that fits in one line ends in an error or a result,
// never in a crash or a hang, with every evaluator.
TEST(EvalDeepNesting, LongestLinesLeaveThePromptWorking) {
  // Each round adds 12 characters, so the loop stops at 1 + 20 x 12 = 241 with twenty unions
  // nested to the left. The bound of 250 leaves room for the "X=" put in front.
  std::string left_deep = "R";
  while (left_deep.size() + 12 <= 250) left_deep = "(" + left_deep + ") UNION (S)";
  // 124 brackets on each side and the R make 249 characters, the same budget as the other lines.
  std::string brackets = std::string(124, '(') + "R" + std::string(124, ')');
  // Each round adds 14 characters, though the loop reserves 20, so it ends at 1 + 17 x 14 = 239
  // with seventeen levels. That is far beyond the six levels that EvalPrefix shows to be accepted.
  std::string prefix = "R";
  while (prefix.size() + 20 <= 250) prefix = "UNION ((" + prefix + ") (S))";
  struct deep_row {
    const char* name;
    lines_t evaluator;
    std::string line;
  };
  // The line of brackets goes to each evaluator; the nested unions are written in the notation of
  // the evaluator that gets them.
  const std::vector<deep_row> rows = {
      {"iterative, left deep", iterative_parser, "X=" + left_deep},
      {"iterative, brackets", iterative_parser, "X=" + brackets},
      {"infix, left deep", infix_evaluator, "X=" + left_deep},
      {"infix, brackets", infix_evaluator, "X=" + brackets},
      {"prefix, deep", prefix_evaluator, "X=" + prefix},
      {"prefix, brackets", prefix_evaluator, "X=" + brackets},
  };
  for (const deep_row& r : rows) {
    kova_env env;
    write_fixture(env);
    lines_t input = r.evaluator;
    // VER follows the deep line so that its answer proves the prompt still reads and runs
    // commands.
    input.insert(input.end(), {r.line, "VER", "EXIT"});
    run_result run = env.run(join_lines(input), {"DEBUG=Y"});
    EXPECT_EQ(run.code, 0) << r.name << "\n" << run.out;
    // Either outcome is accepted, because the point is that the evaluator finishes and says so,
    // not how deep it can go.
    EXPECT_TRUE(contains(run.out, " Returned.") || contains(run.out, "X could not"))
        << r.name << "\n"
        << run.out;
    EXPECT_TRUE(contains(run.out, ">VER\nBeta Version #0.10.1\n")) << r.name;
    // The figure must be zero on the failing paths too, where an evaluation is given up with many
    // levels still open.
    EXPECT_TRUE(contains(run.out, " Memory Leakage: 0")) << r.name << "\n" << run.out;
  }
}

}  // namespace

namespace {

// Operands the prefix evaluator noted on the relation stack are still there
// at the end of the run: the stack's cells are freed too.
TEST(EvalPrefix, OperandsLeftOnTheStackAreFreedAtTheEnd) {
  kova_env env;
  write_fixture(env);
  lines_t input = prefix_evaluator;
  // There is no RMVTMP before EXIT, so the noted operands, R twice and S once, are still on the
  // stack when the program ends.
  input.insert(input.end(), {"X=UNION ((R) (S))", "Y=SELECT ((R) (A='1'))", "EXIT"});
  run_result run = env.run(join_lines(input), {"DEBUG=Y"});
  // Shows that the union really ran; without it a session that did nothing could pass the memory
  // check.
  EXPECT_TRUE(contains(run.out, "X Returned.")) << run.out;
  EXPECT_TRUE(contains(run.out, " Memory Leakage: 0\n")) << run.out;
}

}  // namespace
