// Natural join, division, semi-, anti- and outer joins, grouping and sorting
// typed at the prompt through each of the three evaluators, on a small
// fixture in the USER database: R(A,B) = {1 X, 2 Y}, S(A,B) = {2 Y, 3 Z},
// T(C,D) = {1 P, 3 Q}, U(B) = {Y}, N(G, V INTEGER) = {A 5, A 10, B 9}; then
// the classic queries of the demonstration scripts on the example databases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace {

using lines_t = std::vector<std::string>;

void write_relation(const kova_env& env, const std::string& name, const std::string& fld,
                    const lines_t& tuples) {
  std::string rel;
  for (const auto& t : tuples) rel += t + "\r\n";
  env.write(env.rel_dir("USER") + "/" + name + ".FLD", fld);
  env.write(env.rel_dir("USER") + "/" + name + ".REL", rel);
}

void write_fixture(const kova_env& env) {
  const std::string two = "A\r\nSTRING\r\nB\r\nSTRING\r\n";
  write_relation(env, "R", two, {"1\\X\\", "2\\Y\\"});
  write_relation(env, "S", two, {"2\\Y\\", "3\\Z\\"});
  write_relation(env, "T", "C\r\nSTRING\r\nD\r\nSTRING\r\n", {"1\\P\\", "3\\Q\\"});
  write_relation(env, "U", "B\r\nSTRING\r\n", {"Y\\"});
  write_relation(env, "N", "G\r\nSTRING\r\nV\r\nINTEGER\r\n", {"A\\5\\", "A\\10\\", "B\\9\\"});
}

// The tuple lines of a relation file of USER, in file order.
lines_t tuples_of(const kova_env& env, const std::string& name) {
  return env.tuple_lines("USER", name);
}

lines_t sorted(lines_t l) {
  std::sort(l.begin(), l.end());
  return l;
}

struct row {
  const char* name;
  const char* infix;   // the line for the iterative parser and the infix evaluator
  const char* prefix;  // the same expression in prefix notation
  lines_t tuples;      // the result's tuple lines, sorted unless ordered
  bool ordered;        // the tuples must stand in this order
};

// Every row's result is named X<n> and made permanent so its file outlives
// the session.
void run_notation(const lines_t& settings, bool prefix, const std::vector<row>& rows,
                  const char* notation) {
  kova_env env;
  write_fixture(env);
  lines_t input = settings;
  for (std::size_t i = 0; i < rows.size(); ++i)
    input.push_back("X" + std::to_string(i) + " = " + (prefix ? rows[i].prefix : rows[i].infix));
  for (std::size_t i = 0; i < rows.size(); ++i) input.push_back("CHANGE X" + std::to_string(i));
  input.push_back("EXIT");
  run_result run = env.run(join_lines(input));
  EXPECT_EQ(run.code, 0) << notation;
  EXPECT_FALSE(contains(session(run), "Error: #")) << notation << "\n" << run.out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const row& r = rows[i];
    const std::string name = "X" + std::to_string(i);
    EXPECT_TRUE(contains(run.out, name + " Returned.")) << notation << ": " << r.name;
    lines_t got = tuples_of(env, name);
    EXPECT_EQ(r.ordered ? got : sorted(got), r.tuples) << notation << ": " << r.name;
  }
}

TEST(TextbookOperators, EveryOperatorInEveryNotation) {
  const std::vector<row> rows = {
      {"natural join", "(R) NJOIN (S)", "NJOIN ((R) (S))", {"2\\Y\\"}, false},
      {"natural join without shared attributes",
       "(U) NJOIN (T)",
       "NJOIN ((U) (T))",
       {"Y\\1\\P\\", "Y\\3\\Q\\"},
       false},
      {"division", "(R) DIVIDE (U)", "DIVIDE ((R) (U))", {"2\\"}, false},
      {"semi-join, two groups", "(R) SEMIJOIN (S)", "SEMIJOIN ((R) (S))", {"2\\Y\\"}, false},
      {"semi-join on a condition",
       "(R) SEMIJOIN (T) (A = T.C)",
       "SEMIJOIN ((R) (T) (A = T.C))",
       {"1\\X\\"},
       false},
      {"anti-join, two groups", "(R) ANTIJOIN (S)", "ANTIJOIN ((R) (S))", {"1\\X\\"}, false},
      {"anti-join on a condition",
       "(R) ANTIJOIN (T) (A = T.C)",
       "ANTIJOIN ((R) (T) (A = T.C))",
       {"2\\Y\\"},
       false},
      {"left join",
       "(R) LEFTJOIN (T) (A = T.C)",
       "LEFTJOIN ((R) (T) (A = T.C))",
       {"1\\X\\1\\P\\", "2\\Y\\-\\-\\"},
       false},
      {"right join",
       "(R) RIGHTJOIN (T) (A = T.C)",
       "RIGHTJOIN ((R) (T) (A = T.C))",
       {"-\\-\\3\\Q\\", "1\\X\\1\\P\\"},
       false},
      {"full join",
       "(R) FULLJOIN (T) (A = T.C)",
       "FULLJOIN ((R) (T) (A = T.C))",
       {"-\\-\\3\\Q\\", "1\\X\\1\\P\\", "2\\Y\\-\\-\\"},
       false},
      {"group",
       "(N) GROUP (G; COUNT AS C, SUM(V) AS T, AVG(V) AS M)",
       "GROUP ((N) (G; COUNT AS C, SUM(V) AS T, AVG(V) AS M))",
       {"A\\2\\15\\8\\", "B\\1\\9\\9\\"},
       false},
      {"sort", "(N) SORT (V DESC)", "SORT ((N) (V DESC))", {"A\\10\\", "B\\9\\", "A\\5\\"}, true},
      {"nested: a division of a natural join, sorted",
       "(((R) NJOIN (S)) DIVIDE (U)) SORT (A)",
       "SORT ((DIVIDE ((NJOIN ((R) (S))) (U))) (A))",
       {"2\\"},
       true},
  };
  run_notation({}, false, rows, "iterative parser");
  run_notation({"ITERATIVE N"}, false, rows, "infix evaluator");
  run_notation({"ITERATIVE N", "INFIX N"}, true, rows, "prefix evaluator");
}

// Operands that do not fit, parameters that cannot be used and a missing
// condition are reported; nothing is made, and the prompt comes back.
TEST(TextbookOperators, RefusedExpressions) {
  struct refused {
    const char* line;
    lines_t messages;  // in this order
  };
  const refused rows[] = {
      {"E1 = (R) DIVIDE (T)", {"Error: #9: ", "Division of: R and T", "E1 could not"}},
      {"E2 = (N) GROUP (G; SUM(G) AS T)",
       {"Error: #9: ", "Group: SUM(G) AS T needs an INTEGER attribute", "E2 could not"}},
      {"E3 = (N) GROUP (G)", {"Error: #24: ", "Group: G is no aggregate", "E3 could not"}},
      {"E4 = (N) SORT (W)", {"Error: #5: ", "Sort: W", "E4 could not"}},
      {"E5 = (R) LEFTJOIN (T)", {"Error: #38: ", "LEFTJOIN", "E5 could not"}},
      {"E6 = (R) NJOIN (NOSUCH)", {"Error: #14: ", "NOSUCH", "E6 could not"}},
  };
  kova_env env;
  write_fixture(env);
  std::string input;
  for (const refused& r : rows) input += std::string(r.line) + "\n";
  run_result run = env.run(input + "LIST\n");
  EXPECT_EQ(run.code, 0);
  for (const refused& r : rows) EXPECT_TRUE(in_order(run.out, r.messages)) << r.line << run.out;
  for (const char* made : {"E1", "E2", "E3", "E4", "E5", "E6"})
    EXPECT_FALSE(env.exists(env.rel_dir("USER") + "/" + made + ".REL")) << made;
}

// PARSE shows the tree of an expression of the new operators, and TIMING
// counts their work.
TEST(TextbookOperators, ParseTreeAndTiming) {
  kova_env env;
  write_fixture(env);
  run_result run = env.run(
      "PARSE Y\nP1 = ((R) SEMIJOIN (T) (A = T.C)) SORT (B)\nPARSE N\n"
      "TIMING Y\nP2 = (R) NJOIN (S)\nTIMING N\n");
  EXPECT_TRUE(in_order(run.out, {"ROOT NODE", "Expression:  ((R) SEMIJOIN (T) (A = T.C)) SORT (B)",
                                 "LEFT NODE", "Expression: (R) SEMIJOIN (T) (A = T.C)", "LEFT NODE",
                                 "Expression: R", "RIGHT NODE", "Expression: T", "P1 Returned."}))
      << run.out;
  EXPECT_TRUE(
      in_order(run.out, {" (R) NJOIN (S)", " Read 4 tuples.", " Wrote 1 tuples.", "P2 Returned."}))
      << run.out;
}

// The demonstration scripts' classic queries give the textbook answers.
TEST(TextbookOperators, ClassicQueriesOfTheDemonstrations) {
  struct demo {
    const char* db;
    lines_t shown;  // in this order
  };
  const std::string cell(26, ' ');  // an empty value in a cell of PRINT
  const demo demos[] = {
      {"SUPPLY",
       {"Relation: EVERY", "-\n\nNobody",  // nobody supplies every part
        "Relation: ALLRED", "-\nS5\n\n",   // S5 supplies every red part
        "Relation: PARTCNT", "\nS5                        6\n", "Relation: RANKED",
        "-\nS5                        3000                      333\n", "Relation: NOSHIP",
        "-\nS6                        VAUGHAN\n>>", "Relation: TOWNS",
        "\n" + cell + "MIXER" + std::string(21, ' ') + "\n"}},
      {"COMPANY",
       {"Relation: HEADS", "\n10                        4                         11350\n",
        "Relation: FIRM", "\n12                        31650                     2638\n",
        "Relation: NOSTAFF", "-\n40                        TRAINING                  DURHAM\n\n",
        "Relation: WORK", "-\nHARRIS" + std::string(20, ' ') + cell + "\nPATEL",
        "Relation: STAFFED", "\nTRAINING" + std::string(18, ' ') + "\n\n"}},
      {"UNIV",
       {"Relation: ALLMATHS", "-\n102\n\n", "Relation: MATHSALL",
        "-\n102                       LINDQVIST                 MATHS\n", "Relation: ALLPHYS",
        "-\n\n>>PAUSE\n---", "Relation: NOCOURSE", "-\n108                       IBRAHIM\n\n"}},
  };
  for (const demo& d : demos) {
    kova_env env;
    run_result run = env.run("USE " + std::string(d.db) + "\n@ QUERIES\n");
    EXPECT_TRUE(in_order(run.out, d.shown)) << d.db << "\n" << run.out;
  }
}

}  // namespace
