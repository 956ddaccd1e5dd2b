// IMPORT and EXPORT end to end: round trips through CSV over awkward values,
// the table of files that are refused (with their line, and no relation
// made), the closing counts, and an existing file replaced only with REPLACE
// in a pipe or after a Y at a terminal.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/e2e.h"
#include "support/pty.h"

namespace {

// Values with commas, quotes, blanks at either end, backslashes and an
// empty one; lower case survives only with CASE Y.
const char* const awkward_csv =
    "CODE,TEXT,NOTE\r\n"
    "1,\"a, b\",plain\r\n"
    "2,\"say \"\"hi\"\"\",\"\"\r\n"
    "3,\"  two blanks before\",\"after  \"\r\n"
    "4,back\\slash\\\\twice,\"\"\"\"\r\n"
    "-5,\"\"\"quoted, and comma\"\"\",x\r\n";

// The same values as KOVA writes them back (numbers, then quoting only
// where it is needed).
const char* const awkward_written =
    "CODE,TEXT,NOTE\r\n"
    "1,\"a, b\",plain\r\n"
    "2,\"say \"\"hi\"\"\",\r\n"
    "3,\"  two blanks before\",\"after  \"\r\n"
    "4,back\\slash\\\\twice,\"\"\"\"\r\n"
    "-5,\"\"\"quoted, and comma\"\"\",x\r\n";

TEST(TransferE2E, CsvRoundTripKeepsAwkwardValues) {
  kova_env env;
  env.write(env.root() + "/in.csv", awkward_csv);
  run_result r = env.run(
      "CASE Y\nIMPORT A FROM in.csv\nEXPORT A TO a.csv\nIMPORT B FROM a.csv\n"
      "EXPORT B TO b.csv\nDESCRIBE B\nEXIT\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(count_of(r.out, "5 tuples imported, 0 duplicates dropped"), 2) << r.out;
  EXPECT_TRUE(contains(r.out, "5 tuples exported to a.csv")) << r.out;
  EXPECT_EQ(env.read(env.root() + "/a.csv"), awkward_written);
  EXPECT_EQ(env.read(env.root() + "/b.csv"), awkward_written);
  // Whole numbers make an INTEGER attribute, anything else a STRING one.
  EXPECT_TRUE(in_order(r.out, {"CODE   (NUMBER)", "TEXT   (STRING)", "NOTE   (STRING)"})) << r.out;
  // The stored relation holds the values themselves, escaped as usual.
  EXPECT_TRUE(contains(env.read(env.rel_dir("USER") + "/A.REL"),
                       "4\\back\\\\slash\\\\\\\\twice\\\"\\\r\n"));
  EXPECT_FALSE(env.exists(env.root() + "/a.csv.KOVA-PART"));
}

TEST(TransferE2E, ImportCountsDuplicatesUpperCasesAndTakesDeclaredTypes) {
  kova_env env;
  env.write(env.root() + "/dup.csv",
            "name,num\nsmith,10\nSMITH,10\njones,007\n\nsmith,10\n");  // LF only, a blank line
  env.write(env.root() + "/typed.csv", "A,B\n1,2.5\n,x\n");
  run_result r = env.run(
      "IMPORT D FROM dup.csv\nPRINT D\nDESCRIBE D\n"
      "IMPORT T FROM typed.csv AS (A STRING)\nDESCRIBE T\nEXIT\n");
  EXPECT_TRUE(contains(r.out, "2 tuples imported, 2 duplicates dropped")) << r.out;
  EXPECT_TRUE(in_order(r.out, {"NAME   (STRING)", "NUM   (NUMBER)"})) << r.out;
  EXPECT_TRUE(in_order(r.out, {"SMITH", "JONES"})) << r.out;
  EXPECT_FALSE(contains(session(r), "smith")) << r.out;
  EXPECT_TRUE(in_order(r.out, {"A   (STRING)", "B   (STRING)"})) << r.out;
  EXPECT_TRUE(contains(env.read(env.report_file()), "2 tuples imported, 2 duplicates dropped"));
}

TEST(TransferE2E, MalformedFilesAreRefusedWithTheirLineAndNothingIsMade) {
  struct {
    const char* name;  // also the relation's name
    std::string content;
    std::string as;  // an AS clause, or empty
    std::string reason;
  } rows[] = {
      {"EMPTY", "", "", "line 1: no header line."},
      {"OPENQ", "A,B\n1,\"never closed\n2,3\n", "", "line 2: unbalanced quotes."},
      {"AFTERQ", "A,B\n1,2\n\"x\"y,3\n", "", "line 3: unbalanced quotes."},
      {"BARE", "A,B\n1,x\"y\n", "", "line 2: unbalanced quotes."},
      {"BREAK", "A,B\n1,\"two\nlines\"\n", "", "line 2: a value holding a line break."},
      {"FEWER", "A,B\n1,2\n3\n", "", "line 3: 1 fields where the header has 2."},
      {"MORE", "A,B\n1,2,3\n", "", "line 2: 3 fields where the header has 2."},
      {"LONG", "A\n" + std::string(256, 'x') + "\n", "", "line 2: a value of A over 255"},
      {"WIDE", std::string(55, 'C') + "\n", "", ""},  // filled in below
      {"NONAME", "A,,C\n1,2,3\n", "", "line 1: attribute name \"\" is empty"},
      {"TWICE", "A,a\n1,2\n", "", "line 1: attribute A stands twice."},
      {"UNKNOWN", "A\n1\n", " AS (B INTEGER)", "line 1: attribute B is not in the header."},
      {"NONUM", "A\n1\nx\n", " AS (A INTEGER)", "line 3: a value of the INTEGER attribute A"},
  };
  std::string wide;
  for (int i = 1; i <= 56; ++i) wide += (i > 1 ? ",C" : "C") + std::to_string(i);
  rows[8].content = wide + "\n";
  rows[8].reason = "line 1: 56 columns, more than 55.";

  kova_env env;
  std::string input;
  for (const auto& row : rows) {
    env.write(env.root() + "/" + row.name + ".csv", row.content);
    input += "IMPORT " + std::string(row.name) + " FROM " + row.name + ".csv" + row.as + "\n";
  }
  run_result r = env.run(input + "LIST\nEXIT\n");
  std::vector<std::string> lines = lines_of(r.out);
  for (const auto& row : rows) {
    std::string file = "File: " + std::string(row.name) + ".CSV, " + row.reason;
    bool found = false;
    for (std::size_t i = 1; i < lines.size(); ++i)
      if (lines[i].rfind(file, 0) == 0 &&
          lines[i - 1].find("Error: #70: File could not be imported.") != std::string::npos)
        found = true;
    EXPECT_TRUE(found) << row.name << "\n" << r.out;
    EXPECT_FALSE(env.exists(env.rel_dir("USER") + "/" + row.name + ".REL")) << row.name;
  }
  EXPECT_FALSE(contains(r.out, "tuples imported")) << r.out;
}

TEST(TransferE2E, ImportRefusesTakenNamesMissingFilesAndBadTypes) {
  kova_env env;
  env.write(env.root() + "/ok.csv", "A\n1\n");
  run_result r = env.run(
      "IMPORT X FROM ok.csv\nIMPORT X FROM ok.csv\nIMPORT Y FROM missing.csv\n"
      "IMPORT Z FROM ok.csv AS (A WHOLE)\nIMPORT Q ok.csv\nEXIT\n");
  EXPECT_EQ(count_of(r.out, "1 tuples imported, 0 duplicates dropped"), 1) << r.out;
  EXPECT_TRUE(in_order(r.out, {"Error: #8: Relation already exists.", "relation: X"})) << r.out;
  EXPECT_TRUE(
      in_order(r.out, {"Error: #70: File could not be imported.", "File: MISSING.CSV - DE#2."}))
      << r.out;
  EXPECT_TRUE(in_order(r.out, {"Error: #36: Attribute type not recognised.", "Attribute A: WHOLE"}))
      << r.out;
  EXPECT_TRUE(contains(r.out, "Use: IMPORT name FROM path [AS (attribute type, ...)]")) << r.out;
  EXPECT_FALSE(env.exists(env.rel_dir("USER") + "/Z.REL"));
  EXPECT_FALSE(env.exists(env.rel_dir("USER") + "/Q.REL"));
}

TEST(TransferE2E, ExportOverAFileNeedsReplaceInAPipe) {
  kova_env env;
  env.write(env.root() + "/old.csv", "kept\r\n");
  run_result r =
      env.run("USE COMPANY\nEXPORT DEPT TO old.csv\nEXPORT NOSUCH TO new.csv\nEXPORT DEPT TO " +
              env.root() + "\nEXIT\n");
  EXPECT_TRUE(in_order(r.out, {"Error: #71: File could not be exported.",
                               "File: OLD.CSV exists; EXPORT ... REPLACE writes over it."}))
      << r.out;
  EXPECT_EQ(env.read(env.root() + "/old.csv"), "kept\r\n");
  EXPECT_TRUE(in_order(r.out, {"Error: #14: Relation not found.", "NOSUCH"})) << r.out;
  EXPECT_TRUE(contains(r.out, "is a directory.")) << r.out;
  // A relation's own files are never written over.
  const std::string own = env.rel_dir("COMPANY") + "/DEPT.REL";
  const std::string kept = env.read(own);
  r = env.run("USE COMPANY\nEXPORT DEPT TO " + own + " REPLACE\nEXPORT EMP TO " + env.data() +
              "/DATABASE/MASTER/RELATION/../RELATION/NEW.CSV\nEXIT\n");
  EXPECT_EQ(count_of(r.out, "is in a relation directory of KOVA's own."), 2) << r.out;
  EXPECT_EQ(env.read(own), kept);
  EXPECT_FALSE(contains(r.out, "tuples exported")) << r.out;
  r = env.run("USE COMPANY\nEXPORT DEPT TO old.csv REPLACE\nEXIT\n");
  EXPECT_TRUE(contains(r.out, "4 tuples exported to OLD.CSV")) << r.out;
  EXPECT_EQ(env.read(env.root() + "/old.csv"),
            "DNO,DNAME,LOC\r\n10,ACCOUNTS,LEEDS\r\n20,RESEARCH,CAMBRIDGE\r\n30,SALES,BRISTOL\r\n"
            "40,TRAINING,DURHAM\r\n");
}

TEST(TransferE2E, ExportOverAFileAsksAtATerminal) {
  kova_env env;
  const std::string path = env.root() + "/OLD.CSV";
  env.write(path, "kept\r\n");
  auto pty = start_on_pty(env);
  ASSERT_TRUE(pty->wait_for(">")) << pty->output();
  pty->send("USE COMPANY\r");
  ASSERT_TRUE(pty->wait_for("Opening database [COMPANY]")) << pty->output();
  std::string shown = path;  // as the input line has it, in capitals
  for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string question = "File " + shown + " exists. Replace it? (Y/N) : ";
  pty->send("EXPORT DEPT TO " + path + "\r");
  ASSERT_TRUE(pty->wait_for(question)) << pty->output();
  pty->send("n");
  EXPECT_TRUE(pty->wait_for("Nothing exported.")) << pty->rest();
  EXPECT_EQ(env.read(path), "kept\r\n");
  pty->send("EXPORT DEPT TO " + path + "\r");
  ASSERT_TRUE(pty->wait_for(question)) << pty->output();
  pty->send("y");
  EXPECT_TRUE(pty->wait_for("4 tuples exported to " + shown)) << pty->rest();
  pty->send("EXIT\r");
  pty->wait_exit();
  EXPECT_TRUE(contains(env.read(path), "40,TRAINING,DURHAM\r\n"));
}

TEST(TransferE2E, LongImportShowsProgressAndTheInterruptKeyTakesItBack) {
  kova_env env;
  std::string big = "N,T\n";
  const int rows = 1000000;
  big.reserve(static_cast<std::size_t>(rows) * 16);
  for (int i = 0; i < rows; ++i) big += std::to_string(i) + ",V" + std::to_string(i) + "\n";
  env.write(env.root() + "/big.csv", big);
  auto pty = start_on_pty(env);
  ASSERT_TRUE(pty->wait_for(">")) << pty->output();
  pty->send("IMPORT BIG FROM " + env.root() +
            "/big.csv\r");  // the terminal's program runs elsewhere
  ASSERT_TRUE(pty->wait_for("Importing: 10000 of 1000000 tuples", 30000)) << pty->output();
  pty->send("\x03");
  EXPECT_TRUE(pty->wait_for("Nothing imported.", 60000)) << pty->rest();
  pty->send("EXIT\r");
  pty->wait_exit(60000);
  EXPECT_FALSE(contains(pty->output(), "tuples imported")) << pty->output();
  EXPECT_FALSE(env.exists(env.rel_dir("USER") + "/BIG.REL"));
  EXPECT_FALSE(env.exists(env.rel_dir("USER") + "/BIG.FLD"));
}

}  // namespace
