// Scripts run with "@" and by USE: echo, display and comment lines, empty
// lines, case, the end of a script, missing scripts, and "@" inside a script.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace {

// Runs the program end to end on typed input and on script files, and judges it by what it prints.
// The tests put script files where source() points, in the SOURCE directory of a database, then
// hand env.run() the lines a user would type. Scripts must be on disk before the run that reads
// them, and the name passed to source() carries its .SRC extension, while the typed "@" command
// leaves it off. A typed line shows up after one ">" and a script line after two, which is how the
// checks tell the sources apart.
std::string source(const kova_env& env, const std::string& db, const std::string& name) {
  return env.db(db) + "/SOURCE/" + name;
}

TEST(InterpInput, ScriptsRunWithAt) {
  struct row {
    const char* name;
    std::map<std::string, std::string> scripts;  // USER scripts by file name
    const char* input;
    // Since ">VER" is also part of ">>VER", a text with one ">" proves keyboard input only in rows
    // where no script echoes the same command.
    std::vector<std::string> shown;  // in this order
    std::vector<std::string> absent;
  };
  // In empty_line_echoed_and_skipped the second line of GAP.SRC is empty and the third holds three
  // blanks. Both echo as a bare ">>", so two of these stand between the version text and ">>DIR",
  // and neither reaches the command lookup that would answer "Unknown command".
  const row rows[] = {
      {"echo_and_back_to_keyboard",
       {{"DEMO.SRC", "ver\r\n"}},
       "@ DEMO\nDIR\n",
       {">>ver\n", "Beta Version #0.10.1\n", "Error: #6: ", "Reassigning input to <stdin>.\n",
        "This isn't MS-DOS you know!\n"},
       {}},
      {"no_blank_after_at",
       {{"DEMO.SRC", "VER\r\n"}},
       "@DEMO\n",
       {">>VER\nBeta Version #0.10.1\n"},
       {"Unknown command."}},
      {"lower_case_name",
       {{"DEMO.SRC", "VER\r\n"}},
       "@ demo\n",
       {">>VER\nBeta Version #0.10.1\n"},
       {}},
      {"display_line",
       {{"SHOW.SRC", ">Hello there\r\n"}},
       "@ SHOW\n",
       {">@ SHOW\nHello there\n", "Reassigning input to <stdin>."},
       {">>>Hello", ">>Hello"}},
      {"comment_line",
       {{"NOTE.SRC", "  # not shown\r\nVER\r\n"}},
       "@ NOTE\n",
       {">>VER\nBeta Version #0.10.1\n"},
       {"not shown"}},
      {"empty_line_echoed_and_skipped",
       {{"GAP.SRC", "VER\r\n\r\n   \r\nDIR\r\n"}},
       "@ GAP\n",
       {">>VER\n", "Beta Version #0.10.1\n>>\n>>\n>>DIR\n", "This isn't MS-DOS"},
       {"Unknown command"}},
      {"echo_keeps_case_execution_upper_cases",
       {{"CASE.SRC", "report Mixed Case\r\n"}},
       "@ CASE\n",
       {">>report Mixed Case\n", "Reported: MIXED CASE\n"},
       {}},
      {"lf_line_ends", {{"LF.SRC", "VER\nDIR\n"}}, "@ LF\n", {">>VER\n", ">>DIR\n"}, {}},
      {"missing_script",
       {},
       "@ NOSUCH\nVER\n",
       {"Error: #2: ", "File: NOSUCH.SRC - DE#2.\n", ">VER\nBeta Version #0.10.1\n"},
       {}},
      {"extension_is_added",
       {{"DEMO.SRC", "VER\r\n"}},
       "@ DEMO.SRC\n",
       {"File: DEMO.SRC.SRC - DE#2.\n"},
       {">>VER"}},
      {"name_without_word_selects_keyboard",
       {},
       "@ /\nVER\n",
       {">VER\nBeta Version #0.10.1\n"},
       {"Error: #2: ", "DE#"}},
      {"at_inside_script_ends_it",
       {{"A.SRC", "@ B\r\nDIR\r\n"}, {"B.SRC", "VER\r\n"}},
       "@ A\nREPORT keyboard again\n",
       {">>@ B\n", ">>VER\nBeta Version #0.10.1\n", "Reassigning input to <stdin>.",
        "Reported: KEYBOARD AGAIN\n"},
       {">>DIR", "This isn't MS-DOS"}},
      {"use_inside_script_ends_it",
       {{"A.SRC", "USE SHOP\r\nDIR\r\n"}},
       "CREATE DATABASE SHOP\n@ A\nREPORT keyboard again\n",
       {">>USE SHOP\n", "Opening database [SHOP]\n", "Reported: KEYBOARD AGAIN\n"},
       {">>DIR", "This isn't MS-DOS", "OPEN.SRC"}},
      {"script_ending_the_program",
       {{"BYE.SRC", "VER\r\nEXIT\r\nDIR\r\n"}},
       "@ BYE\nDIR\n",
       {">>EXIT\n", "Closing database [USER]"},
       {"This isn't MS-DOS", ">>DIR"}},
  };
  for (const row& c : rows) {
    // The environment is built inside the loop because rows reuse file names: several write their
    // own DEMO.SRC, and missing_script relies on finding nothing.
    kova_env env;
    for (const auto& [file, text] : c.scripts) env.write(source(env, "USER", file), text);
    run_result r = env.run(c.input);
    // Rows that provoke an error expect 0 as well: a missing script is reported and the session
    // goes on.
    EXPECT_EQ(r.code, 0) << c.name;
    EXPECT_TRUE(in_order(r.out, c.shown)) << c.name << "\n" << r.out;
    for (const std::string& a : c.absent)
      EXPECT_FALSE(contains(r.out, a)) << c.name << ": " << a << "\n" << r.out;
  }
}

TEST(InterpInput, ScriptsComeFromTheWorkingDatabase) {
  kova_env env;
  // The same file name holds a different command in each database, so the echoed line tells which
  // copy was read. No USE is typed, so USER is the working database.
  env.write(source(env, "MASTER", "ONLY.SRC"), "DIR\r\n");
  env.write(source(env, "USER", "ONLY.SRC"), "VER\r\n");
  run_result r = env.run("@ ONLY\n");
  EXPECT_TRUE(contains(r.out, ">>VER\n")) << r.out;
  EXPECT_FALSE(contains(r.out, ">>DIR")) << r.out;
}

TEST(InterpInput, UseRunsOpenScriptOrContinuesSilently) {
  kova_env env;
  // A database without OPEN.SRC: no error 2, keyboard input goes on.
  run_result r = env.run("CREATE DATABASE SHOP\nUSE SHOP\nVER\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(in_order(r.out, {"Opening database [SHOP]", ">VER\nBeta Version #0.10.1\n"})) << r.out;
  EXPECT_FALSE(contains(r.out, "OPEN.SRC")) << r.out;

  // With OPEN.SRC its lines run, echoed, after the description.
  env.write(source(env, "SHOP", "OPEN.SRC"), "DIR\r\n");
  // SHOP was created by the first run and is still on disk, so this run opens it without CREATE
  // DATABASE. STATUS is typed to show that the keyboard is read again after the script and that
  // SHOP stays current.
  r = env.run("USE SHOP\nSTATUS\n");
  EXPECT_TRUE(in_order(r.out, {"Opening database [SHOP]", ">>DIR\n", "This isn't MS-DOS",
                               "Reassigning input to <stdin>.", "Current database is SHOP"}))
      << r.out;
}

// A line longer than 255 characters, typed or in a script, is refused with a
// message naming the limit, and nothing of it runs; 255 characters still run.
TEST(InterpInput, LongLinesAreRefused) {
  kova_env env;
  const std::string refused =
      "Line too long: a line holds at most 255 characters. Nothing was run.\n";
  // "REPORT " takes 7 characters, which leaves 248 for the A's and puts this line exactly on the
  // limit. The other line has 7 + 300 = 307.
  std::string longest = "REPORT " + std::string(255 - 7, 'A');  // 255 characters
  std::string too_long = "REPORT " + std::string(300, 'B');
  // The short second line shows that a refused line does not end the script.
  env.write(source(env, "USER", "LONG.SRC"), too_long + "\r\nREPORT after script\r\n");
  run_result r = env.run("@ LONG\n" + too_long + "\nREPORT after typing\n" + longest + "\n");
  EXPECT_TRUE(
      in_order(r.out, {refused, "Reported: AFTER SCRIPT\n", refused, "Reported: AFTER TYPING\n",
                       "Reported: " + std::string(255 - 7, 'A') + "\n"}))
      << r.out;
  // One refusal comes from the script and one from the keyboard. A third would mean that the line
  // of 255 characters was refused too.
  EXPECT_EQ(count_of(r.out, refused), 2) << r.out;
  // Catches a line that is cut to the limit and then run, which would report a row of B's.
  EXPECT_FALSE(contains(r.out, "Reported: BBB")) << r.out;
  EXPECT_TRUE(contains(env.read(env.report_file()), " : Line too long")) << r.out;
}

}  // namespace
