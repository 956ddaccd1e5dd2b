// IMPORT and EXPORT end to end: round trips through CSV over awkward values,
// the table of files that are refused (with their line, and no relation
// made), the closing counts, and an existing file replaced only with REPLACE
// in a pipe or after a Y at a terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <cctype>
#include <filesystem>
#include <set>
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

// The data makes two trips: in.csv becomes A, A becomes a.csv, that becomes B, and B becomes
// b.csv. The first export may differ from the hand-written input, but the second must equal the
// first, so writing and reading have settled on one form.
TEST(TransferE2E, CsvRoundTripKeepsAwkwardValues) {
  kova_env env;
  env.write(env.root() + "/in.csv", awkward_csv);
  run_result r = env.run(
      "CASE Y\nIMPORT A FROM in.csv\nEXPORT A TO a.csv\nIMPORT B FROM a.csv\n"
      "EXPORT B TO b.csv\nDESCRIBE B\nEXIT\n");
  EXPECT_EQ(r.code, 0);
  // Two closing lines, one for A and one for B: the exported file has to bring back all five
  // tuples, with none merged as equal.
  EXPECT_EQ(count_of(r.out, "5 tuples imported, 0 duplicates dropped"), 2) << r.out;
  // The path is shown as typed because CASE Y is on; the tests that leave it off expect the name
  // in capitals.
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

// Of the four data rows in dup.csv, three become SMITH,10 once in capitals. Two tuples are
// therefore kept and two dropped, and the blank line counts as neither.
TEST(TransferE2E, ImportCountsDuplicatesUpperCasesAndTakesDeclaredTypes) {
  kova_env env;
  env.write(env.root() + "/dup.csv",
            "name,num\nsmith,10\nSMITH,10\njones,007\n\nsmith,10\n");  // LF only, a blank line
  // Column A holds 1 and an empty value and column B holds 2.5 and x. T declares only A, so B
  // still gets its type from its values.
  env.write(env.root() + "/typed.csv", "A,B\n1,2.5\n,x\n");
  run_result r = env.run(
      "IMPORT D FROM dup.csv\nPRINT D\nDESCRIBE D\n"
      "IMPORT T FROM typed.csv AS (A STRING)\nDESCRIBE T\nIMPORT C FROM typed.csv\nLIST\nEXIT\n");
  EXPECT_TRUE(contains(r.out, "2 tuples imported, 2 duplicates dropped")) << r.out;
  EXPECT_TRUE(in_order(r.out, {"NAME   (STRING)", "NUM   (NUMBER)"})) << r.out;
  EXPECT_TRUE(in_order(r.out, {"SMITH", "JONES"})) << r.out;
  EXPECT_FALSE(contains(session(r), "smith")) << r.out;
  EXPECT_TRUE(in_order(r.out, {"A   (STRING)", "B   (STRING)"})) << r.out;
  // The closing counts must reach the report file as well as the screen.
  EXPECT_TRUE(contains(env.read(env.report_file()), "2 tuples imported, 2 duplicates dropped"));
  // The relation imported last takes its place in name order.
  EXPECT_TRUE(contains(session(r),
                       "Name        Temporary?\nC               X\nD               X\n"
                       "T               X\n"))
      << r.out;
}

TEST(TransferE2E, MalformedFilesAreRefusedWithTheirLineAndNothingIsMade) {
  struct {
    const char* name;  // also the relation's name
    std::string content;
    // Begins with a blank of its own, since it is appended straight after the path.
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
  // Builds C1,C2,...,C56, one column more than the 55 allowed. The comma goes in front of every
  // name but the first, so no empty name at the end can cause a different refusal.
  for (int i = 1; i <= 56; ++i) wide += (i > 1 ? ",C" : "C") + std::to_string(i);
  // Index 8 is the WIDE row. A row added or removed above it in the table must move this index
  // too, or another case loses its content and reason.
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
    // The files are written with a small .csv but reported as .CSV, because the command line is
    // turned into capitals here. The reasons speak of the contents, so the file must still be
    // found under its name on disk.
    std::string file = "File: " + std::string(row.name) + ".CSV, " + row.reason;
    bool found = false;
    // Starts at 1 because the line before is read too. The file's message must begin its line and
    // stand directly below error 70, so a reason printed under some other error does not count.
    for (std::size_t i = 1; i < lines.size(); ++i)
      if (lines[i].rfind(file, 0) == 0 &&
          lines[i - 1].find("Error: #70: File could not be imported.") != std::string::npos)
        found = true;
    EXPECT_TRUE(found) << row.name << "\n" << r.out;
    EXPECT_FALSE(env.exists(env.rel_dir("USER") + "/" + row.name + ".REL")) << row.name;
  }
  EXPECT_FALSE(contains(r.out, "tuples imported")) << r.out;
}

// X is imported twice and only the first may succeed. The later lines fail for different causes:
// no such file, a type word that is not known, and a missing FROM, which brings up the usage line.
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
  // Three exports that must fail in turn: onto a file that exists, of a relation that does not,
  // and onto a directory.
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
  // The first path names the relation's own tuple file and has REPLACE, which must not help. The
  // second names a new file in another database's relation directory, by way of "..", so neither a
  // detour nor a file that does not exist yet gets round the refusal.
  r = env.run("USE COMPANY\nEXPORT DEPT TO " + own + " REPLACE\nEXPORT EMP TO " + env.data() +
              "/DATABASE/MASTER/RELATION/../RELATION/NEW.CSV\nEXIT\n");
  EXPECT_EQ(count_of(r.out, "is in a relation directory of KOVA's own."), 2) << r.out;
  EXPECT_EQ(env.read(own), kept);
  EXPECT_FALSE(contains(r.out, "tuples exported")) << r.out;
  r = env.run("USE COMPANY\nEXPORT DEPT TO old.csv REPLACE\nEXIT\n");
  // The message has the name in capitals, yet it is old.csv that must be replaced, as the next
  // check reads it under that name.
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
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold when the path has bytes above 127.
  for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string question = "File " + shown + " exists. Replace it? (Y/N) : ";
  pty->send("EXPORT DEPT TO " + path + "\r");
  ASSERT_TRUE(pty->wait_for(question)) << pty->output();
  // One key without a carriage return answers the question, unlike the command lines, which end in
  // one.
  pty->send("n");
  EXPECT_TRUE(pty->wait_for("Nothing exported.")) << pty->rest();
  EXPECT_EQ(env.read(path), "kept\r\n");
  // The same export again: the earlier refusal must not be remembered, so the question has to come
  // back.
  pty->send("EXPORT DEPT TO " + path + "\r");
  ASSERT_TRUE(pty->wait_for(question)) << pty->output();
  pty->send("y");
  EXPECT_TRUE(pty->wait_for("4 tuples exported to " + shown)) << pty->rest();
  pty->send("EXIT\r");
  pty->wait_exit();
  EXPECT_TRUE(contains(env.read(path), "40,TRAINING,DURHAM\r\n"));
}

// A CSV file of rows numbered records: N,T then i,Vi.
std::string numbered_csv(int rows) {
  std::string text = "N,T\n";
  // Sixteen bytes a row are enough up to a million rows: the longest, 999999,V999999 and its
  // newline, takes 15.
  text.reserve(static_cast<std::size_t>(rows) * 16);
  for (int i = 0; i < rows; ++i) text += std::to_string(i) + ",V" + std::to_string(i) + "\n";
  return text;
}

TEST(TransferE2E, LongImportShowsProgressAndTheInterruptKeyTakesItBack) {
  kova_env env;
  // A million rows keep the import busy long enough for the key to arrive while it is still
  // running.
  env.write(env.root() + "/big.csv", numbered_csv(1000000));
  auto pty = start_on_pty(env);
  ASSERT_TRUE(pty->wait_for(">")) << pty->output();
  pty->send("IMPORT BIG FROM " + env.root() +
            "/big.csv\r");  // the terminal's program runs elsewhere
  ASSERT_TRUE(pty->wait_for("Importing: 10000 of 1000000 tuples", 30000)) << pty->output();
  // The byte Ctrl-C sends. The progress line was awaited first, so it meets an import that has
  // already taken in tuples.
  pty->send("\x03");
  EXPECT_TRUE(pty->wait_for("Nothing imported.", 60000)) << pty->rest();
  // The session must still accept a command after the interrupt; the files are looked at only once
  // the program has ended.
  pty->send("EXIT\r");
  pty->wait_exit(60000);
  EXPECT_FALSE(contains(pty->output(), "tuples imported")) << pty->output();
  EXPECT_FALSE(env.exists(env.rel_dir("USER") + "/BIG.REL"));
  EXPECT_FALSE(env.exists(env.rel_dir("USER") + "/BIG.FLD"));
}

// The names of the files in a directory.
std::set<std::string> files_in(const std::string& dir) {
  // A set, because directory_iterator gives no fixed order and the callers compare whole
  // directories.
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.insert(e.path().filename().string());
  return names;
}

// After an import of BIG that stopped part-way: the next run finds no
// relation BIG and imports it afresh, and once it ends the relation
// directory holds what it held before (dir_before) and BIG's three files,
// nothing of the import that stopped.
void expect_stopped_import_gone(kova_env& env, const std::set<std::string>& dir_before) {
  const std::string dir = env.rel_dir("USER");
  // Checked before the next run starts: the stopped import must not have left a tuple file under
  // the relation's name. Other leftovers are judged only after that run.
  EXPECT_FALSE(env.exists(dir + "/BIG.REL"));
  env.write(env.root() + "/again.csv", numbered_csv(3));
  // The first PRINT must fail and the second succeed, which shows that the name was free and that
  // the new import is usable at once.
  run_result r = env.run("PRINT BIG\nIMPORT BIG FROM again.csv\nPRINT BIG\nEXIT\n");
  EXPECT_TRUE(in_order(session(r), {"Error: #14: Relation not found.", "BIG",
                                    "3 tuples imported, 0 duplicates dropped", "Relation: BIG"}))
      << r.out;
  std::set<std::string> expected = dir_before;
  expected.insert({"BIG.FLD", "BIG.HSH", "BIG.REL"});
  // Equality of the whole sets, so a single leftover file under whatever name fails the test. For
  // this dir_before has to be taken before the import that stops.
  EXPECT_EQ(files_in(dir), expected);
  EXPECT_EQ(env.tuple_lines("USER", "BIG"),
            (std::vector<std::string>{"0\\V0\\", "1\\V1\\", "2\\V2\\"}));
}

TEST(TransferE2E, ImportOntoAFullDiskLeavesNoRelationOfItsName) {
  kova_env env;
  const std::set<std::string> before = files_in(env.rel_dir("USER"));
  env.write(env.root() + "/rows.csv", numbered_csv(50));
  // The disk fills some ten tuples in.
  run_result full =
      env.run("IMPORT BIG FROM rows.csv\nEXIT\n", {}, {{"KOVA_FAIL_WRITE_AFTER", "100"}});
  // The failed write ends the program with code 1, so the EXIT in the input is not what closes
  // this session.
  EXPECT_EQ(full.code, 1) << full.out;
  EXPECT_TRUE(contains(full.out, "Runtime error 28: write ")) << full.out;
  EXPECT_FALSE(contains(full.out, "tuples imported")) << full.out;
  expect_stopped_import_gone(env, before);
}

TEST(TransferE2E, ImportKilledPartWayLeavesNoRelationOfItsName) {
  kova_env env;
  const std::set<std::string> before = files_in(env.rel_dir("USER"));
  env.write(env.root() + "/big.csv", numbered_csv(1000000));
  auto pty = start_on_pty(env);
  ASSERT_TRUE(pty->wait_for(">")) << pty->output();
  pty->send("IMPORT BIG FROM " + env.root() + "/big.csv\r");
  // Waiting for the first count makes sure that the kill lands in the middle of the import and not
  // before it.
  ASSERT_TRUE(pty->wait_for("Importing: 10000 of 1000000 tuples", 30000)) << pty->output();
  ::kill(pty->pid(), SIGKILL);
  // SIGKILL cannot be caught, so the program gets no chance to tidy up; whatever remains is left
  // to the next run.
  EXPECT_EQ(pty->wait_exit(), 128 + SIGKILL);
  expect_stopped_import_gone(env, before);
}

// Over 10^5 records a terminal sees the count grow on one line, which is
// blanked before the closing line.
TEST(TransferE2E, LongImportOnATerminalEndsWithItsClosingLineAlone) {
  kova_env env;
  env.write(env.root() + "/big.csv", numbered_csv(100001));
  auto pty = start_on_pty(env);
  ASSERT_TRUE(pty->wait_for(">")) << pty->output();
  pty->send("IMPORT BIG FROM " + env.root() + "/big.csv\r");
  // The counts follow each other with only a carriage return between them, which proves that they
  // overwrite one line.
  ASSERT_TRUE(pty->wait_for("\rImporting: 10000 of 100001 tuples\rImporting: 20000 of", 30000))
      << pty->output();
  // The last count, 100000, comes one tuple before the end. Its text is 34 characters long, so the
  // 60 blanks cover it before the closing line is written from the left edge.
  EXPECT_TRUE(pty->wait_for("\rImporting: 100000 of 100001 tuples\r" + std::string(60, ' ') +
                                "\r100001 tuples imported, 0 duplicates dropped\r\n",
                            30000))
      << pty->rest();
  pty->send("EXIT\r");
  EXPECT_EQ(pty->wait_exit(30000), 0);
  EXPECT_EQ(env.tuple_lines("USER", "BIG").size(), 100001u);
}

}  // namespace
