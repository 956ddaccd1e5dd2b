// EXPLAIN on a small fixture: the tree one node a line (operation,
// attributes, tuple count, time, first three tuples) indented by depth, the
// node that dropped a tuple asked about with WHY, the refusals, and no
// result left behind in the database.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace {

// Feeds EXPLAIN scripts to the program's prompt and compares the printed text with fixed answers.
// Each test makes its own kova_env, stores relations R and S in the USER database before the run,
// then examines the output captured from one session. R has A values 1 to 4 and S has 2, 3 and 9,
// so joins match on 2 and 3 while 1, 4 and 9 stay without a partner. The expected counts, tuples
// and WHY answers all rest on these values, so a change to the fixture changes them too.
void write_fixture(kova_env& env) {
  const std::string dir = env.rel_dir("USER");
  env.write(dir + "/R.FLD", "A\r\nINTEGER\r\nB\r\nSTRING\r\n");
  env.write(dir + "/R.REL", "1\\X\\\r\n2\\Y\\\r\n3\\Z\\\r\n4\\W\\\r\n");
  env.write(dir + "/S.FLD", "A\r\nINTEGER\r\nC\r\nSTRING\r\n");
  env.write(dir + "/S.REL", "2\\P\\\r\n3\\Q\\\r\n9\\Q\\\r\n");
}

// The lines of a run's output with every time shown as T.
std::vector<std::string> timeless_lines(const std::string& out) {
  std::vector<std::string> lines;
  // Running times differ from run to run, so they are masked before lines are compared whole. The
  // pattern wants exactly three decimals and the unit: "0.012 s" becomes "T", but "0.01 s" would
  // stay as it is.
  for (const std::string& l : lines_of(out))
    lines.push_back(std::regex_replace(l, std::regex("[0-9]+\\.[0-9]{3} s"), "T"));
  return lines;
}

// The listed relations of a LIST in the output that are no fixture's.
std::vector<std::string> left_behind(const std::string& out) {
  std::vector<std::string> names;
  std::size_t at = out.find("Temporary?");
  // A missing heading gives a non-empty result, so the callers' comparison with an empty list
  // fails instead of passing because LIST never ran.
  if (at == std::string::npos) return {"no LIST"};
  // Only lines that begin with a capital L count as leftovers. R and S pass by for that reason,
  // and a fixture relation with a name in L would be reported here.
  for (const std::string& l : lines_of(out.substr(at)))
    if (l.rfind("L", 0) == 0) names.push_back(l);
  return names;
}

TEST(ExplainE2E, TreeOneNodeALineWithCountsAndFirstTuples) {
  kova_env env;
  write_fixture(env);
  run_result r =
      env.run("EXPLAIN (((R) JOIN (S) (R.A = S.A)) SELECT (C = 'Q')) PROJECT (B, C)\nLIST\nEXIT\n");
  std::vector<std::string> lines = timeless_lines(r.out);
  // Read from the bottom up: the join pairs A = 2 and A = 3, the selection on C keeps only (3, Z,
  // 3, Q), and the projection leaves (Z, Q). R has four tuples, so "..." follows the third; S has
  // exactly three and gets none.
  const std::vector<std::string> tree = {
      "PROJECT (B, C)  [B, C]  1 tuple  T  (Z, Q)",
      "  SELECT (C = 'Q')  [A, B, S.A, C]  1 tuple  T  (3, Z, 3, Q)",
      "    JOIN (R.A = S.A)  [A, B, S.A, C]  2 tuples  T  (2, Y, 2, P) (3, Z, 3, Q)",
      "      R  [A, B]  4 tuples  T  (1, X) (2, Y) (3, Z) ...",
      "      S  [A, C]  3 tuples  T  (2, P) (3, Q) (9, Q)",
  };
  int at = find_line(lines, tree[0]);
  // Stops the test here when the root line is not found, because a negative position would be used
  // as an index below.
  ASSERT_GE(at, 0) << r.out;
  // The other nodes must follow the root directly and in this order; an extra line between them
  // makes the comparison fail.
  for (std::size_t i = 1; i < tree.size(); ++i)
    EXPECT_EQ(lines[at + static_cast<int>(i)], tree[i]) << r.out;
  EXPECT_EQ(left_behind(r.out), std::vector<std::string>{}) << r.out;
}

TEST(ExplainE2E, WhySaysWhichNodeDroppedTheTuple) {
  struct {
    const char* name;
    const char* line;
    // A value the projection removed is shown as "?". WHY (V) matches no B in R, so (?, V) is
    // never there, while X does occur, in (1, X), and is lost to A > '1'. In the division Q comes
    // with 3 and 9 only, not with each of 1 to 4.
    const char* answer;
  } rows[] = {
      {"in the result", "EXPLAIN (R) SELECT (A > '1') WHY (2, Y)", "(2, Y) is in the result."},
      {"dropped by a select", "EXPLAIN (R) SELECT (A > '1') WHY (1, X)",
       "(1, X) is dropped by SELECT (A > '1'): the condition does not hold for it."},
      {"never there", "EXPLAIN ((R) SELECT (A > '1')) PROJECT (B) WHY (V)",
       "(?, V) is not in the relation R."},
      {"a projection's known values", "EXPLAIN ((R) SELECT (A > '1')) PROJECT (B) WHY (X)",
       "(?, X) is dropped by SELECT (A > '1'): the condition does not hold for it."},
      {"dropped by a difference", "EXPLAIN ((R) PROJECT (A)) MINUS ((S) PROJECT (A)) WHY (2)",
       "(2) is dropped by DIFFERENCE: the second operand has it."},
      {"dropped by a join", "EXPLAIN (R) JOIN (S) (R.A = S.A) WHY (1, X, 2, P)",
       "(1, X, 2, P) is dropped by JOIN (R.A = S.A): the condition does not hold for (1, X) "
       "with (2, P)."},
      {"one side of a join missing", "EXPLAIN (R) JOIN (S) (R.A = S.A) WHY (5, X, 2, P)",
       "(5, X) is not in the relation R."},
      {"the second operand of an intersection",
       "EXPLAIN ((R) PROJECT (A)) INTERSECT ((S) PROJECT (A)) WHY (4)",
       "(4) is not in the second operand of INTERSECT."},
      {"the first operand of an intersection",
       "EXPLAIN ((R) PROJECT (A)) INTERSECT ((S) PROJECT (A)) WHY (9)",
       "(9) is not in the first operand of INTERSECT."},
      {"neither operand of a union", "EXPLAIN ((R) PROJECT (A)) UNION ((S) PROJECT (A)) WHY (5)",
       "(5) is in neither operand of UNION."},
      {"no partner", "EXPLAIN (R) SEMIJOIN (S) WHY (1, X)",
       "(1, X) is dropped by SEMIJOIN: it has no partner in the second operand."},
      {"a partner", "EXPLAIN (R) ANTIJOIN (S) WHY (2, Y)",
       "(2, Y) is dropped by ANTIJOIN: it has a partner in the second operand."},
      {"a natural join's second part", "EXPLAIN (R) NJOIN (S) WHY (1, X, P)",
       "(1, P) is not in the relation S."},
      {"division", "EXPLAIN ((S) PROJECT (C, A)) DIVIDE ((R) PROJECT (A)) WHY (Q)",
       "(Q) is dropped by DIVIDE: it does not come with every tuple of the second operand."},
      {"groups are no tuples", "EXPLAIN (R) GROUP (B; COUNT AS N) WHY (X, 2)",
       "(X, 2) is not a group of GROUP (B; COUNT AS N); WHY follows tuples, not groups."},
  };
  kova_env env;
  write_fixture(env);
  std::string input;
  for (const auto& row : rows) input += std::string(row.line) + "\n";
  run_result r = env.run(input + "EXIT\n");
  // The answers are looked for anywhere in the shared output, so this loop does not tie an answer
  // to its own command; the row's name shows which one is missing.
  for (const auto& row : rows)
    EXPECT_TRUE(contains(r.out, row.answer)) << row.name << "\n" << r.out;
  // Traces WHY (4) on the intersection: S projected on A holds 2, 3 and 9, so the search goes on
  // below that projection to S itself, where C is unknown and the tuple reads (4, ?).
  EXPECT_TRUE(in_order(r.out, {"(4) is not in the second operand of INTERSECT.",
                               "(4, ?) is not in the relation S."}))
      << "the tuple is followed into the operand that lacks it\n"
      << r.out;
}

TEST(ExplainE2E, RefusalsShowNothingAndLeaveNothing) {
  kova_env env;
  write_fixture(env);
  run_result r = env.run(
      "EXPLAIN ((R) SELECT (A > '1')) UNION (NOSUCH)\nEXPLAIN (R) WHY (1)\n"
      "EXPLAIN RENAME (R) (T)\nEXPLAIN\nLIST\nEXIT\n");
  EXPECT_TRUE(in_order(r.out, {"Error: #14: Relation not found.", "NOSUCH"})) << r.out;
  // The left operand is valid by itself, so its line would appear if nodes were printed before the
  // unknown relation in the right operand was noticed.
  EXPECT_FALSE(contains(r.out, "SELECT (A > '1')  [A, B]")) << "nothing shown after an error";
  EXPECT_TRUE(in_order(r.out, {"Error: #74: Expression could not be explained.",
                               "WHY gives 1 values; the result has 2 attributes."}))
      << r.out;
  EXPECT_TRUE(contains(r.out, "RENAME changes the database; EXPLAIN shows queries.")) << r.out;
  EXPECT_TRUE(contains(r.out, "Use: EXPLAIN expression [WHY (value, ...)]")) << r.out;
  // A rename that was carried out would leave T.REL in place of R.REL, so both files are checked
  // and not just the message.
  EXPECT_TRUE(env.exists(env.rel_dir("USER") + "/R.REL"));
  EXPECT_FALSE(env.exists(env.rel_dir("USER") + "/T.REL"));
  EXPECT_EQ(left_behind(r.out), std::vector<std::string>{}) << r.out;
}

}  // namespace
