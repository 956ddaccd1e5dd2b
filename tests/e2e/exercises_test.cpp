// Exercises end to end: listing and showing them, CHECK's three answers
// (correct, tuples missing and extra, attributes that differ), the operator
// rules checked on the expressions that made a relation, the report line of
// every attempt, the refusals, and every shipped exercise answered by its
// own answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace {

// Writes the small USER database that the first four tests start from. R holds A from 1 to 14 with
// B as ODD or EVEN, S holds 2 and 3, and three exercises are defined over them. The counts and
// tuples expected below follow from these rows, so changing a row or a bound here changes those
// expectations too.
void write_fixture(kova_env& env) {
  const std::string dir = env.rel_dir("USER");
  env.write(dir + "/R.FLD", "A\r\nINTEGER\r\nB\r\nSTRING\r\n");
  std::string rows;
  // Fourteen rows are enough to overflow the list of ten: A > '1' leaves eleven tuples that
  // exercise 1 does not want.
  for (int i = 1; i <= 14; ++i)
    rows += std::to_string(i) + "\\" + (i % 2 ? "ODD" : "EVEN") + "\\\r\n";
  env.write(dir + "/R.REL", rows);
  env.write(dir + "/S.FLD", "A\r\nINTEGER\r\nC\r\nSTRING\r\n");
  env.write(dir + "/S.REL", "2\\P\\\r\n3\\Q\\\r\n");
  // The three exercises cover the rule cases: 1 has no operator rule, 2 forbids JOIN and PRODUCT,
  // 3 demands DIVIDE. The answer to 3 is empty, because no B value is paired with both 2 and 3:
  // EVEN has only the 2 and ODD only the 3.
  env.write(env.db("USER") + "/EXERCISES.TXT",
            "# a comment\r\n"
            "EXERCISE 1: Small ones\r\n"
            "The tuples of R with A below 4.\r\n"
            "ANSWER (R) SELECT (A < '4')\r\n"
            "\r\n"
            "EXERCISE 2: Join free\r\n"
            "R's tuples that have a partner in S.\r\n"
            "Two lines of question.\r\n"
            "ANSWER (R) SEMIJOIN (S)\r\n"
            "WITHOUT JOIN, PRODUCT\r\n"
            "\r\n"
            "EXERCISE 3: Must divide\r\n"
            "Anything, by division.\r\n"
            "ANSWER ((R) PROJECT (B, A)) DIVIDE ((S) PROJECT (A))\r\n"
            "USING DIVIDE\r\n");
}

TEST(ExercisesE2E, ListAndShow) {
  kova_env env;
  write_fixture(env);
  // Exercise 9 is not in the fixture, and the bare EXERCISE lacks its number, so the one run
  // covers both the error and the usage line.
  run_result r = env.run("EXERCISES\nEXERCISE 2\nEXERCISE 9\nEXERCISE\nEXIT\n");
  EXPECT_TRUE(in_order(
      r.out, {"Exercises of USER:\n", "  1  Small ones\n", "  2  Join free\n", "  3  Must divide\n",
              "EXERCISE n shows one; CHECK n name checks your answer.\n"}))
      << r.out;
  EXPECT_TRUE(in_order(r.out, {"Exercise 2: Join free\n", "R's tuples that have a partner in S.\n",
                               "Two lines of question.\n", "Without JOIN, PRODUCT.\n",
                               "Name your answer, then: CHECK 2 name\n"}))
      << r.out;
  // This text occurs only in the ANSWER line of exercise 2, and no command in this run contains
  // it, so finding it would mean the answer had been printed.
  EXPECT_FALSE(contains(r.out, "SEMIJOIN (S)")) << "the answer is not shown";
  EXPECT_TRUE(in_order(r.out, {"Error: #73: Exercise not found.", "Exercise: 9"})) << r.out;
  EXPECT_TRUE(contains(r.out, "Use: EXERCISE n")) << r.out;
}

TEST(ExercisesE2E, CheckSaysCorrectOrWhatDiffers) {
  kova_env env;
  write_fixture(env);
  // Exercise 1 wants A = 1, 2, 3. FEW holds only 2, so 1 and 3 are missing. MANY holds 2 to 14, so
  // 1 is missing and 4 to 14 are extra, eleven in all. NARROW lacks B, and WIDE brings in the
  // attributes of S, so these two fail on attributes before tuples matter.
  run_result r = env.run(
      "OK = ((R) SELECT (A < '4')) PROJECT (B, A)\nCHECK 1 OK\n"
      "FEW = (R) SELECT (A = '2')\nCHECK 1 FEW\n"
      "MANY = (R) SELECT (A > '1')\nCHECK 1 MANY\n"
      "NARROW = (R) PROJECT (A)\nCHECK 1 NARROW\n"
      "WIDE = (R) JOIN (S) (R.A = S.A)\nCHECK 1 WIDE\n"
      "LIST\nEXIT\n");
  // The attributes may come in another order.
  EXPECT_TRUE(contains(r.out, "Exercise 1, OK: correct.\n")) << r.out;
  EXPECT_TRUE(in_order(r.out, {"Exercise 1, FEW: not correct: 2 tuples missing, 0 extra.\n",
                               "Tuples missing (2):\n", "  (1, ODD)\n", "  (3, ODD)\n"}))
      << r.out;
  // At most ten of each are listed, with the count.
  EXPECT_TRUE(in_order(r.out, {"Exercise 1, MANY: not correct: 1 tuples missing, 11 extra.\n",
                               "Tuples missing (1):\n", "  (1, ODD)\n", "Tuples extra (11):\n",
                               "  (4, EVEN)\n", "  (13, ODD)\n", "  ... and 1 more\n"}))
      << r.out;
  // The extras listed are 4 to 13; 14 is the eleventh and is covered by the "... and 1 more" line.
  EXPECT_FALSE(contains(r.out, "  (14, EVEN)\n")) << r.out;
  EXPECT_TRUE(in_order(r.out, {"Exercise 1, NARROW: not correct: the attributes differ.\n",
                               "Attributes missing: B\n"}))
      << r.out;
  EXPECT_TRUE(in_order(r.out, {"Exercise 1, WIDE: not correct: the attributes differ.\n",
                               "Attributes extra: S.A, C\n"}))
      << r.out;
  // The answers' evaluations leave nothing behind: the one inner result
  // listed is that of OK's own expression.
  int inner = 0;
  // Counting starts at the heading of LIST, so earlier output cannot add to it. If the heading is
  // absent, find gives npos and substr throws, which fails the test. Lines count when they begin
  // with L, so a relation named with an L in this test would upset the number.
  for (const std::string& l : lines_of(r.out.substr(r.out.find("Temporary?"))))
    if (l.rfind("L", 0) == 0) ++inner;
  EXPECT_EQ(inner, 1) << r.out;
  std::string report = env.read(env.report_file());
  EXPECT_TRUE(
      contains(report, "CHECK 1 OK: correct; made by: ((R) SELECT (A < '4')) PROJECT (B, A)"))
      << report;
  EXPECT_TRUE(contains(report, "CHECK 1 MANY: not correct: 1 tuples missing, 11 extra; made by: "))
      << report;
  EXPECT_TRUE(contains(report, "CHECK 1 NARROW: not correct: the attributes differ")) << report;
}

TEST(ExercisesE2E, OperatorRulesFollowTheExpressionsThatMadeARelation) {
  kova_env env;
  write_fixture(env);
  // Both wrong candidates hold the right tuples, so only the operator rule can reject them. VIA
  // gives (2, EVEN) and (3, ODD), just as the SEMIJOIN does, and NODIV is empty like the answer to
  // exercise 3. CHANGE NODIV comes before EXIT because the next run checks that relation again.
  run_result r = env.run(
      "GOOD = (R) SEMIJOIN (S)\nCHECK 2 GOOD\n"
      "J = (R) JOIN (S) (R.A = S.A)\nVIA = (J) PROJECT (A, B)\nCHECK 2 VIA\n"
      "NODIV = ((R) SELECT (A = '99')) PROJECT (B)\nCHECK 3 NODIV\n"
      "CHANGE NODIV\nEXIT\n");
  EXPECT_TRUE(contains(r.out, "Exercise 2, GOOD: correct.\n")) << r.out;
  // VIA's tuples are right, but it was made from J, which JOIN made.
  EXPECT_TRUE(in_order(r.out, {"Exercise 2, VIA: not accepted: the answer must not use JOIN.\n",
                               "Rule broken: the answer must not use JOIN.\n"}))
      << r.out;
  EXPECT_TRUE(in_order(r.out, {"Exercise 3, NODIV: not accepted: the answer must use DIVIDE.\n"}))
      << r.out;
  // In a later session the expression that made a kept relation is not known.
  r = env.run("CHECK 3 NODIV\nEXIT\n");
  EXPECT_TRUE(contains(r.out,
                       "Exercise 3, NODIV: not accepted: the expression that made NODIV is not "
                       "known in this session.\n"))
      << r.out;
  EXPECT_TRUE(contains(env.read(env.report_file()),
                       "CHECK 3 NODIV: not accepted: the expression "
                       "that made NODIV is not known in this "
                       "session; made by: not known"));
}

TEST(ExercisesE2E, RefusalsNameWhatIsWrong) {
  kova_env env;
  write_fixture(env);
  run_result r = env.run("CHECK 1 NOSUCH\nCHECK 7 R\nCHECK X\nUSE COMPANY\nEXIT\n");
  EXPECT_TRUE(in_order(r.out, {"Error: #14: Relation not found.", "NOSUCH"})) << r.out;
  EXPECT_TRUE(in_order(r.out, {"Error: #73: Exercise not found.", "Exercise: 7"})) << r.out;
  EXPECT_TRUE(contains(r.out, "Use: CHECK n name")) << r.out;

  struct {
    const char* name;
    const char* file;
    const char* why;
  } rows[] = {
      {"text first", "Hello\r\nEXERCISE 1: A\r\nANSWER R\r\n",
       "EXERCISES.TXT, line 1: text before the first EXERCISE."},
      {"no number", "EXERCISE X: A\r\nANSWER R\r\n",
       "EXERCISES.TXT, line 1: an exercise needs a number."},
      {"no answer", "EXERCISE 1: A\r\nquestion\r\n",
       "EXERCISES.TXT: exercise 1 has no ANSWER line."},
      {"no operator", "EXERCISE 1: A\r\nANSWER R\r\nWITHOUT JOIN, PRINT\r\n",
       "EXERCISES.TXT, line 3: PRINT is no operator."},
  };
  for (const auto& row : rows) {
    // Each row replaces the file and gets a run of its own, so one mistake cannot hide another.
    env.write(env.db("USER") + "/EXERCISES.TXT", row.file);
    r = env.run("EXERCISES\nEXIT\n");
    EXPECT_TRUE(in_order(r.out, {"Error: #73: Exercise not found.", row.why})) << row.name << "\n"
                                                                               << r.out;
  }
  // An absent file gets its own message, distinct from error #73 for a malformed one.
  env.remove(env.db("USER") + "/EXERCISES.TXT");
  r = env.run("EXERCISES\nEXIT\n");
  EXPECT_TRUE(contains(r.out, "This database has no exercises: ")) << r.out;
}

// The shipped exercises, each answered by its own answer.
TEST(ExercisesE2E, EveryShippedExerciseAnswersItself) {
  for (const char* db : {"COMPANY", "SUPPLY", "UNIV"}) {
    std::ifstream f(std::string(KOVA_SOURCE_DIR) + "/data/DATABASE/" + db + "/EXERCISES.TXT");
    std::stringstream ss;
    ss << f.rdbuf();
    std::vector<std::string> answers;
    for (const std::string& l : lines_of(ss.str()))
      if (l.rfind("ANSWER ", 0) == 0) answers.push_back(l.substr(7));
    // A file that could not be opened yields no answers, and the loops below would then pass
    // without checking anything; this lower bound makes that case fail.
    EXPECT_GE(answers.size(), 8u) << db;
    std::string input = std::string("USE ") + db + "\n";
    // Exercises are numbered by the position of their ANSWER line, so the third becomes X3 and is
    // checked with CHECK 3 X3. The shipped files must therefore number their exercises 1, 2, 3 and
    // so on in file order, with one ANSWER line each.
    for (std::size_t i = 0; i < answers.size(); ++i) {
      std::string n = std::to_string(i + 1);
      input += "X" + n + " = " + answers[i] + "\nCHECK " + n + " X" + n + "\n";
    }
    kova_env env;
    run_result r = env.run(input + "EXIT\n");
    for (std::size_t i = 0; i < answers.size(); ++i) {
      std::string n = std::to_string(i + 1);
      // The comma after the number keeps exercise 1 from being satisfied by the line of exercise
      // 11.
      EXPECT_TRUE(contains(r.out, "Exercise " + n + ", X" + n + ": correct.\n"))
          << db << " " << n << "\n"
          << r.out;
    }
  }
}

}  // namespace
