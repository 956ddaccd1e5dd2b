// Tuples as the user meets them: ADD with its prompts and its end, the
// stored lines, duplicates refused within a run and after a restart, ADD
// inside a script, the case of stored tuples as they are read, and listings
// that are the same with the cache on or off.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace {

const char* const emp = "CREATE RELATION EMP NAME STRING SAL INTEGER\n";

std::string emp_file(const kova_env& env) {
  return env.read(env.rel_dir("USER") + "/EMP.REL");
}

TEST(TupleE2E, AddAsksAgainUntilN) {
  kova_env env;
  run_result r = env.run(std::string(emp) +
                         "ADD EMP\nsmith\n100\nno\nJones\n200\n\nback\\slash\n\nN\n"
                         "ADD EMP\nSMITH\n100\nn\n"  // a duplicate, ended by lower-case n
                         "PRINT EMP\nEXIT\n");
  EXPECT_EQ(r.code, 0);
  // Each answer from the pipe is shown after its prompt, as typed.
  EXPECT_TRUE(contains(session(r),
                       ">ADD EMP\n"
                       "Enter data for field NAME: smith\nEnter data for field SAL: 100\n"
                       "Again? (Y/N): no\n"
                       "Enter data for field NAME: Jones\nEnter data for field SAL: 200\n"
                       "Again? (Y/N): \n"
                       "Enter data for field NAME: back\\slash\nEnter data for field SAL: \n"
                       "Again? (Y/N): N\n\n"
                       ">ADD EMP\n"
                       "Enter data for field NAME: SMITH\nEnter data for field SAL: 100\n"
                       "Duplicate entry! That tuple is in EMP already.\n"
                       "Again? (Y/N): n\n\n>"))
      << r.out;
  EXPECT_EQ(emp_file(env), "SMITH\\100\\\r\nJONES\\200\\\r\nBACK\\\\SLASH\\-\\\r\n");
  EXPECT_TRUE(in_order(
      session(r), {"Relation: EMP", "SMITH                     100\n",
                   "JONES                     200\n", "BACK\\SLASH" + std::string(16, ' ') + "\n"}))
      << r.out;
  // The copy file holds what was typed, upper-cased values and answers as given.
  EXPECT_TRUE(in_order(env.read(env.copy_file()),
                       {"Enter data for field NAME: SMITH\r\nEnter data for field SAL: 100\r\n"
                        "Again? (Y/N): no\r\nEnter data for field NAME: JONES\r\n",
                        "Again? (Y/N): N\r\n\r\n>ADD EMP\r\n", "Again? (Y/N): n\r\n"}))
      << env.read(env.copy_file());
}

// An INTEGER attribute takes an empty value or a whole number only; the
// field is asked for again after error 35.
TEST(TupleE2E, AddRefusesValuesThatAreNoWholeNumber) {
  kova_env env;
  run_result r = env.run(std::string(emp) + "ADD EMP\nsmith\nabc\n1.5\n 7\n-12\nY\nx\n\nN\nEXIT\n");
  EXPECT_EQ(emp_file(env), "SMITH\\-12\\\r\nX\\-\\\r\n") << r.out;
  const std::string sal = "Enter data for field SAL: ";
  EXPECT_TRUE(in_order(session(r), {sal + "abc\nError: #35: Not a valid integer.\nSAL: ABC\n",
                                    sal + "1.5\nError: #35: Not a valid integer.\nSAL: 1.5\n",
                                    sal + " 7\nError: #35: Not a valid integer.\nSAL:  7\n",
                                    sal + "-12\nAgain? (Y/N): "}))
      << r.out;
  EXPECT_EQ(count_of(r.out, "Error: #35"), 3) << r.out;
  // The copy file shows every value typed, the refused ones too.
  EXPECT_TRUE(in_order(env.read(env.copy_file()), {"SAL: ABC\r\n", "SAL: 1.5\r\n", "SAL: -12\r\n"}))
      << env.read(env.copy_file());
}

TEST(TupleE2E, EndOfInputEndsTheEntry) {
  struct {
    const char* name;
    std::string input;  // after CREATE RELATION and ADD EMP
    std::string stored;
  } rows[] = {
      {"at the question", "A\n1\n", "A\\1\\\r\n"},
      {"at a field", "A\n1\nY\nB\n", "A\\1\\\r\n"},
  };
  for (const auto& r : rows) {
    kova_env env;
    run_result out = env.run(std::string(emp) + "ADD EMP\n" + r.input);
    EXPECT_EQ(out.code, 0) << r.name;
    EXPECT_EQ(emp_file(env), r.stored) << r.name;
  }
}

TEST(TupleE2E, AddInsideAScriptReadsStandardInput) {
  kova_env env;
  env.write(env.db("USER") + "/SOURCE/FILL.SRC", "ADD EMP\r\nPRINT EMP\r\n");
  run_result r = env.run(std::string(emp) + "@ FILL\nX\n7\nN\nEXIT\n");
  EXPECT_EQ(emp_file(env), "X\\7\\\r\n") << r.out;
}

TEST(TupleE2E, RestartKeepsDuplicateProtection) {
  kova_env env;
  env.run(std::string(emp) + "ADD EMP\nsmith\n100\nN\nEXIT\n");
  const std::string hsh = env.rel_dir("USER") + "/EMP.HSH";
  EXPECT_EQ(env.size(hsh), 259);
  const std::string stored = "SMITH\\100\\\r\n";
  ASSERT_EQ(emp_file(env), stored);

  run_result r = env.run("ADD EMP\nsmith\n100\nN\nADD EMP\njones\n5\nN\nEXIT\n");
  EXPECT_EQ(emp_file(env), stored + "JONES\\5\\\r\n") << r.out;
  EXPECT_EQ(env.size(hsh), 2 * 259);

  // Without its .HSH file the table is rebuilt from the tuples.
  env.remove(hsh);
  r = env.run("ADD EMP\nJONES\n5\nN\nEXIT\n");
  EXPECT_TRUE(contains(r.out, "No hash table exists for relation EMP - Creating... Done."));
  EXPECT_EQ(emp_file(env), stored + "JONES\\5\\\r\n");
}

// Tuples are read as stored with case sensitivity on and in capitals with it
// off.
TEST(TupleE2E, CaseSettingDecidesHowStoredTuplesRead) {
  kova_env env;
  env.write(env.rel_dir("USER") + "/R.FLD", "NAME\r\nSTRING\r\n");
  env.write(env.rel_dir("USER") + "/R.REL", "Accounts\\\r\n");
  run_result r = env.run("CASE Y\nPRINT R\nCASE N\nPRINT R\nEXIT\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(in_order(session(r), {"Relation: R\n", "-\nAccounts\n", "Case Sensitivity is off.",
                                    "Relation: R\n", "-\nACCOUNTS\n"}))
      << r.out;
  EXPECT_EQ(count_of(r.out, "ccounts"), 1) << r.out;
}

// Tuples read by their byte position, as IDXPRINT and the sort-merge join
// read them, are in capitals like every other read when CASE is off.
TEST(TupleE2E, ReadsByPositionFollowTheCaseSetting) {
  kova_env env;
  env.write(env.rel_dir("USER") + "/R.FLD", "NAME\r\nSTRING\r\n");
  env.write(env.rel_dir("USER") + "/R.REL", "Accounts\\\r\n");
  env.write(env.rel_dir("USER") + "/S.FLD", "NAME\r\nSTRING\r\n");
  env.write(env.rel_dir("USER") + "/S.REL", "ACCOUNTS\\\r\n");
  run_result r = env.run(
      "SPECIDX R NAME\nIDXPRINT R NAME\nITERATIVE N\nINFIX N\n"
      "J = SMJOIN ((R) (S) (R.NAME = S.NAME))\nPRINT J\nEXIT\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_FALSE(contains(r.out, "Accounts")) << r.out;
  EXPECT_TRUE(in_order(session(r), {"Relation: J\n", "-\nACCOUNTS                  ACCOUNTS"}))
      << r.out;
}

TEST(TupleE2E, CacheOnAndOffListTheSameTuples) {
  std::string script = "CREATE RELATION R V\nCREATE RELATION S V\nADD R\n";
  for (int i = 1; i <= 5; ++i) script += "R" + std::to_string(i) + (i < 5 ? "\nY\n" : "\nN\n");
  script += "ADD S\n";
  for (int i = 1; i <= 25; ++i) script += "S" + std::to_string(i) + (i < 25 ? "\nY\n" : "\nN\n");
  script +=
      "PRINT R\nPRINT R\n"
      "P=(R) PRODUCT (R)\nPRINT P\n"
      "ADD R\nR6\nN\nPRINT R\n"
      "PRINT S\nPRINT S\n"
      "Q=(S) PRODUCT (R)\nPRINT Q\nEXIT\n";
  std::string listing[2];
  for (bool on : {false, true}) {
    kova_env env;
    run_result r = env.run(script, {on ? "CACHE=Y" : "CACHE=N"});
    EXPECT_EQ(r.code, 0) << (on ? "CACHE=Y" : "CACHE=N");
    listing[on] = session(r);
  }
  EXPECT_EQ(listing[1], listing[0]);
  EXPECT_TRUE(in_order(listing[0], {"Relation: R", "R1\n", "R5\n", "Relation: R", "R1\n", "R5\n",
                                    "Relation: P", "Relation: R", "R6\n"}))
      << listing[0];
  // 25 tuples of S times 6 of R.
  std::size_t q = listing[0].find("Relation: Q");
  ASSERT_NE(q, std::string::npos);
  std::vector<std::string> lines = lines_of(listing[0].substr(q));
  int rows = 0;
  for (const std::string& line : lines)
    rows += line.size() > 1 && line[0] == 'S' && std::isdigit(static_cast<unsigned char>(line[1]));
  EXPECT_EQ(rows, 150);
}

}  // namespace
