// Commands at the prompt: the setting commands with a word and with the key
// question, STATUS and its report lines, PROMPT, VER, DIR, REPORT, FLUSH,
// unknown words, and operator words that reach the evaluator.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace {

// Without a following word the command shows the present state, asks the key question and then
// shows the resulting state, so the key rows expect the state line twice. With a word, Y or y
// turns the setting on, while the other words tried here (N, YES, X) give the off or European
// state.
TEST(InterpCommands, SettingCommands) {
  // The shown texts are matched against the screen output and the reported text against the report
  // file, so a row fails if a setting is changed on screen but not logged.
  struct row {
    const char* name;
    const char* input;
    std::vector<std::string> shown;  // in this order
    const char* reported;            // a report line that must appear
  };
  // The first shown line of a key row also pins the setting's starting value: DEBUG starts off, so
  // Y reverses it to on, while INFIX starts on and N leaves it on. A lower-case y is echoed as Y.
  // The last row has no line end and no key to read; the empty answer leaves DEBUG off.
  const row rows[] = {
      {"debug_y", "DEBUG Y\n", {"Debug setting is on.\n"}, " : Debug setting: ON"},
      {"debug_lower_y", "debug y\n", {"Debug setting is on.\n"}, " : Debug setting: ON"},
      {"debug_other_word", "DEBUG YES\n", {"Debug setting is off.\n"}, " : Debug setting: OFF"},
      {"infix_n", "INFIX N\n", {"Infix operators is off.\n"}, " : Infix operators: OFF"},
      {"ioon_y", "IOON Y\n", {"Additional IO is on.\n"}, " : Additional IO: ON"},
      {"case_y", "CASE Y\n", {"Case Sensitivity is on.\n"}, " : Case Sensitivity: ON"},
      {"cache_y", "CACHE Y\n", {"Internal Cache is on.\n"}, " : Internal Cache: ON"},
      {"iterative_n", "ITERATIVE N\n", {"Iterative Parser is off.\n"}, " : Iterative Parser: OFF"},
      {"parse_y", "PARSE Y\n", {"Display Parse Tree is on.\n"}, " : Display Parse Tree: ON"},
      {"timing_y",
       "TIMING Y\n",
       {"Accuracy is affected in multi-tasking environments.\n", "Operation Timing is on.\n"},
       " : Operation Timing: ON"},
      {"ustime_y", "USTIME Y\n", {"Time format is US\n"}, " : Time format status:US"},
      {"ustime_other_word",
       "USTIME X\n",
       {"Time format is European\n"},
       " : Time format status:European"},
      {"key_y_reverses",
       "DEBUG\nY\n",
       {"Debug setting is off.\n", "Reverse setting? (Y/N) : Y\n", "Debug setting is on.\n"},
       " : Debug setting: ON"},
      {"key_lower_y_reverses",
       "PARSE\ny\n",
       {"Display Parse Tree is off.\n", "Reverse setting? (Y/N) : Y\n",
        "Display Parse Tree is on.\n"},
       " : Display Parse Tree: ON"},
      {"key_n_keeps",
       "INFIX\nN\n",
       {"Infix operators is on.\n", "Reverse setting? (Y/N) : N\n", "Infix operators is on.\n"},
       " : Infix operators: ON"},
      {"key_question_timing",
       "TIMING\nY\n",
       {"Operation Timing is off.\n", "Reverse setting? (Y/N) : Y\n",
        "Accuracy is affected in multi-tasking environments.\n", "Operation Timing is on.\n"},
       " : Operation Timing: ON"},
      {"key_question_ustime",
       "USTIME\nY\n",
       {"Time format is European\n", "Reverse setting? (Y/N) : Y\n", "Time format is US\n"},
       " : Time format status:US"},
      {"key_at_end_of_input",
       "DEBUG",
       {"Debug setting is off.\n", "Reverse setting? (Y/N) : \n", "Debug setting is off.\n"},
       " : Debug setting: OFF"},
  };
  // A new environment for each row keeps the report line of one setting from satisfying the check
  // of a later row, since a report file outlives a single run.
  for (const row& c : rows) {
    kova_env env;
    run_result r = env.run(c.input);
    // None of the inputs contains EXIT, so this also requires that plain end of input ends the
    // session with code 0.
    EXPECT_EQ(r.code, 0) << c.name;
    EXPECT_TRUE(in_order(r.out, c.shown)) << c.name << "\n" << r.out;
    // The match begins at the " : " separator and leaves whatever stands before it in the report
    // line unchecked.
    EXPECT_TRUE(contains(env.read(env.report_file()), c.reported)) << c.name;
  }
}

// The same REPORT line is sent twice and only the CASE command before it differs, so a difference
// in the echoed text can come only from the setting.
TEST(InterpCommands, SettingCommandChangesBehaviour) {
  kova_env env;
  // With case sensitivity on, lower-case text reaches the command unchanged.
  run_result r = env.run("CASE Y\nREPORT mixed Case\nCASE N\nREPORT mixed Case\nEXIT\n");
  // The order matters as much as the texts: the unchanged echo has to come first, under CASE Y,
  // and the upper-case one second, under CASE N.
  EXPECT_TRUE(in_order(r.out, {"Reported: mixed Case\n", "Reported: MIXED CASE\n"})) << r.out;
}

// STATUS has two outputs that are checked separately: the screen text, which also carries the
// database, directory and version, and the report, which gets one line for each of the eleven
// settings.
TEST(InterpCommands, StatusShowsDefaultsAndReportsElevenLines) {
  kova_env env;
  run_result r = env.run("STATUS\nEXIT\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(in_order(
      r.out,
      {"KOVA Status\n===========\n\n", "Debug Information is off.\n", "Infix operators is on.\n",
       "Operation Timing is off.\n", "Time format is European\n", "File copy is on.\n",
       "Colour is off.\n",  // the harness runs with COLOUR=N
       "Additional IO is off.\n", "Case sensitivity is off.\n", "Internal Cache is off.\n",
       "Display Parse Tree is off.\n", "Iterative Parser is on.\n", "\nCurrent database is USER\n",
       "Data directory is set to ", "/USER/RELATION\n", "Beta Version #0.10.1\n"}))
      << r.out;
  std::string report = env.read(env.report_file());
  // These labels are not the ones the setting commands log. STATUS writes "Debug Information" and
  // "Case sensitivity", while DEBUG and CASE write "Debug setting" and "Case Sensitivity", so a
  // change to one wording does not carry over to the other test.
  const std::vector<std::string> labels = {
      " : Debug Information: OFF",      " : Infix operators: ON",   " : Operation Timing: OFF",
      " : Time format status:European", " : File copy: ON",         " : Colour: OFF",
      " : Additional IO: OFF",          " : Case sensitivity: OFF", " : Internal Cache: OFF",
      " : Display Parse Tree: OFF",     " : Iterative Parser: ON"};
  EXPECT_TRUE(in_order(report, labels)) << report;
  // The order check shows that each label is present, and the sum then shows that none is
  // repeated: eleven labels found once give 11, and a single label logged twice would give 12.
  int lines = 0;
  for (const std::string& l : labels) lines += count_of(report, l);
  EXPECT_EQ(lines, 11);
}

// Input that is not typed at a terminal is still echoed after the prompt, which is why the
// expected texts hold the command line itself between the prompt and the answer.
TEST(InterpCommands, SimpleCommands) {
  struct row {
    const char* name;
    const char* input;
    std::vector<std::string> shown;
  };
  // Text inside one string must be contiguous, while separate strings may have other output
  // between them. A row that must prove silence therefore puts the answer and the next prompt in
  // one string, as "\n>CREATE TABLE X (A)\n\n>VER" does. The MEM row stops before the amount,
  // which is not a fixed value. The bracket row shows that a mismatch is reported with its counts,
  // 1 and 0 for "VER (", and that VER still runs.
  const row rows[] = {
      {"prompt_word", "PROMPT SQL\nVER\n", {"\nSQL>VER\nBeta Version #0.10.1\n"}},
      {"prompt_blanks", "PROMPT   my db  \nVER\n", {"\nMY DB>VER\nBeta Version #0.10.1\n"}},
      {"prompt_alone", "PROMPT SQL\nPROMPT\nVER\n", {"SQL>PROMPT\n", "\n>VER\nBeta Version #0.10.1\n"}},
      {"ver", "VER\n", {">VER\nBeta Version #0.10.1\n"}},
      {"version", "VERSION\n", {">VERSION\nBeta Version #0.10.1\n"}},
      {"dir", "DIR\n", {">DIR\nThis isn't MS-DOS you know!\n"}},
      {"mem", "MEM\n", {">MEM\nMemory Available = "}},
      {"unknown", "FROBNICATE now\n", {">FROBNICATE now\nUnknown command. Type HELP for help pages.\n"}},
      {"abbreviation_is_unknown", "STAT\n", {">STAT\nUnknown command. Type HELP for help pages.\n"}},
      {"hash_does_nothing", "# just a note\nVER\n", {"\n># just a note\n\n>VER\nBeta Version #0.10.1\n"}},
      {"create_other_kind_is_silent", "CREATE TABLE X (A)\nVER\n", {"\n>CREATE TABLE X (A)\n\n>VER\nBeta Version"}},
      // A refused CREATE is not announced: the next prompt follows the error.
      {"create_database_without_name",
       "CREATE DATABASE\nVER\n",
       {"Error: #27: ", "\nA database name is necessary in order to create a database!\n\n>VER\nBeta"}},
      {"create_relation_without_name",
       "CREATE RELATION\nVER\n",
       {"Error: #27: ",
        "\nA relation name is necessary in order to create the relation!\n\n>VER\nBeta"}},
      {"create_relation_without_attributes",
       "CREATE RELATION R   \nVER\n",
       {"Error: #28: ", "\nAt least one attribute is necessary in a relation.\n\n>VER\nBeta"}},
      {"blank_lines_prompt_again", "\n   \nVER\n", {"\n>\n>   \n>VER\nBeta Version #0.10.1\n"}},
      {"mismatched_brackets",
       "VER (\n",
       {"Mismatch! No. Open Brackets=1 No. Close Brackets=0\nBeta Version #0.10.1\n"}},
  };
  // PROMPT and the other commands change state that lasts for the session, so each row starts a
  // program of its own and expects the default ">" at first.
  for (const row& c : rows) {
    kova_env env;
    run_result r = env.run(c.input);
    EXPECT_EQ(r.code, 0) << c.name;
    EXPECT_TRUE(in_order(r.out, c.shown)) << c.name << "\n" << r.out;
  }
}

// A relation name that no relation has is named in error 14; no name at all
// is error 12. Either way the command does nothing more.
TEST(InterpCommands, CommandsNamingARelation) {
  kova_env env;
  std::string input;
  // Each command is sent twice, first with an unknown name and then bare. The extra X after EMPP
  // checks that only the first word is taken as the relation name, because the error text below
  // repeats EMPP alone.
  for (const char* command : {"PRINT", "DESCRIBE", "ADD", "IDXPRINT"})
    input += std::string(command) + " EMPP X\n" + command + "\n";
  run_result r = env.run(input + "VER\nEXIT\n");
  // Both expected texts end with the blank line and the next prompt, so any output of the command
  // after its error would break the match.
  const std::string missing = "Error: #14: Relation not found.\nEMPP\n\n>";
  const std::string none = "Error: #12: No relation given.\n\n>";
  EXPECT_TRUE(in_order(
      r.out, {missing, none, missing, none, missing, none, missing, none, "Beta Version #0.10.1"}))
      << r.out;
  // Four commands with two lines each make eight errors. Counting starts where input passes to the
  // typed lines, so messages from the start-up are left out; if that marker were absent, substr
  // would throw and the test would fail there.
  EXPECT_EQ(count_of(r.out.substr(r.out.find("Reassigning input")), "Error: #"), 8) << r.out;
  // A command that went on in spite of its error would go on to ask for field values, and would
  // take the following input lines as the answers.
  EXPECT_FALSE(contains(r.out, "Enter data for field")) << r.out;
}

// The hint on the DIR parameter follows the errors about the installation
// only: a missing help file, not a missing script or relation file.
TEST(InterpCommands, DirHintOnlyForTheInstallation) {
  // The hint opens with a line break, so joining it to a file name that ends in one demands an
  // empty line between the error and the hint.
  const std::string hint =
      "\nCheck that the DIR parameter has been set as necessary.\n"
      "eg. with the data directory in /path/to/data start KOVA with:\n"
      "build/kova DIR=/path/to/data\n";
  // The three runs share one environment and the removals add up, so their order matters. The
  // script error has to be seen while the installation is still complete, and the last run has
  // lost both files but sends no HELP, so only the start-up script is reported.
  kova_env env;
  run_result user = env.run("@ NOPE\nVER\n");
  EXPECT_TRUE(in_order(user.out, {"Error: #2: ", "File: NOPE", "\n\n>VER\nBeta Version"})) << user.out;
  EXPECT_FALSE(contains(user.out, "DIR parameter")) << user.out;
  env.remove(env.db("MASTER") + "/HELP/HELPPG.TXT");
  run_result installation = env.run("HELP\nVER\n");
  EXPECT_TRUE(in_order(installation.out, {"Error: #2: ", "Help File: ", "HELPPG.TXT\n" + hint}))
      << installation.out;
  env.remove(env.db("MASTER") + "/SOURCE/STARTUP.SRC");
  run_result startup = env.run("VER\n");
  // The version answer after the hint shows that a missing start-up script does not end the
  // program: the session still takes the typed line.
  EXPECT_TRUE(
      in_order(startup.out, {"Error: #2: ", "/STARTUP.SRC - DE#2.\n" + hint, "Beta Version"}))
      << startup.out;
}

// The success and failure announcements belong to expressions. A word that is neither a command
// nor an operator must get the one-line answer and neither of those.
TEST(InterpCommands, UnknownCommandGetsNoAnnouncement) {
  kova_env env;
  run_result r = env.run("FROBNICATE\nEXIT\n");
  EXPECT_TRUE(contains(session(r), ">FROBNICATE\nUnknown command. Type HELP for help pages.\n")) << r.out;
  EXPECT_FALSE(contains(r.out, "could not be accessed/created.")) << r.out;
  EXPECT_FALSE(contains(r.out, "Returned.")) << r.out;
}

TEST(InterpCommands, ReportWritesReportAndEchoesOutsideTheChannels) {
  kova_env env;
  run_result r = env.run("REPORT all is well\nEXIT\n");
  EXPECT_TRUE(contains(r.out, "Reported: ALL IS WELL\n")) << r.out;
  // The report file ends its lines with CR LF, while piped screen output has a bare LF. The text
  // is folded to upper case in both places, but the label differs: "User Report" here and
  // "Reported" on the screen.
  EXPECT_TRUE(contains(env.read(env.report_file()), " : User Report: ALL IS WELL\r\n"));
  // The echo bypasses the channels, so it never reaches the copy file, which
  // holds the typed line.
  std::string copy = env.read(env.copy_file());
  // The typed line is expected in its original lower case, so the copy is taken before the folding
  // that turns the reported text into capitals.
  EXPECT_TRUE(contains(copy, "\n>REPORT all is well\r\n")) << copy;
  EXPECT_FALSE(contains(copy, "Reported:")) << copy;
}

// The announcement of an expression's result, or of its failure, is written
// to the report as well as shown.
TEST(InterpCommands, ResultAnnouncementsReachTheReport) {
  kova_env env;
  run_result r = env.run("USE COMPANY\nX = (EMP) SELECT (SAL > '3000')\nY = NOSUCH\nEXIT\n");
  EXPECT_TRUE(in_order(r.out, {"X Returned.\n", "Y could not be accessed/created.\n"})) << r.out;
  // A success is worded differently in the two places, "X Returned." on the screen and "Relation X
  // Returned." in the report, whereas a failure reads the same in both.
  EXPECT_TRUE(in_order(env.read(env.report_file()),
                       {" : Relation X Returned.\r\n", " : Y could not be accessed/created.\r\n"}))
      << env.read(env.report_file());
}

TEST(InterpCommands, FlushRestartsReport) {
  kova_env env;
  ASSERT_EQ(env.run("EXIT\n").code, 0);  // the report now holds a first run
  run_result r = env.run("FLUSH\nREPORT after\nEXIT\n");
  EXPECT_TRUE(contains(r.out, "Report file flushed and restarted.\n")) << r.out;
  std::vector<std::string> lines = lines_of(env.read(env.report_file()));
  // This has to be an ASSERT, since the checks below index the first two lines and take the last.
  // Three is the least that can be right: the restart line, the user's line and the closing line.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(contains(lines[0], " : Report file flushed. Restarted")) << lines[0];
  EXPECT_TRUE(contains(lines[1], " : User Report: AFTER")) << lines[1];
  EXPECT_TRUE(contains(lines.back(), " : Reporting terminated.")) << lines.back();
  // Both runs began before the FLUSH was carried out, so a start line found here would mean that
  // earlier content had survived it.
  EXPECT_FALSE(contains(env.read(env.report_file()), "KOVA Execution Started."));
}

// The failure text tells the two paths apart: an expression names its intended result in the
// announcement, while a command line gets the unknown-command answer. NOSUCH exists nowhere, so
// the expressions are bound to fail and no result is needed.
TEST(InterpCommands, ClassificationBeforeLookup) {
  struct row {
    const char* name;
    const char* input;
    const char* shown;
  };
  // Blanks around the name are not counted: "ABCDEFGH " is nine characters up to the "=", yet it
  // passes as a name of eight. "REPORT A" is 6 + 1 + 1 = 8 characters with its inner blank, so
  // that line becomes an expression and the REPORT command never sees it.
  const row rows[] = {
      // A name of 1 to 8 characters before "=" makes a named expression.
      {"named_expression", "X = NOSUCH\n", "X could not be accessed/created.\n"},
      {"report_with_early_equals", "REPORT A=B\n", "REPORT A could not be accessed/created.\n"},
      {"eight_character_name", "ABCDEFGH = NOSUCH\n", "ABCDEFGH could not be accessed/created.\n"},
      // The name is not checked further: inner blanks stay.
      {"name_with_blanks", "A B C = NOSUCH\n", "A B C could not be accessed/created.\n"},
      // Nine characters before "=" leave a command line.
      {"long_name_is_a_command", "ABCDEFGHI = NOSUCH\n",
       "Unknown command. Type HELP for help pages.\n"},
      {"no_name_is_a_command", "= NOSUCH\n", "Unknown command. Type HELP for help pages.\n"},
  };
  for (const row& c : rows) {
    kova_env env;
    run_result r = env.run(c.input);
    EXPECT_EQ(r.code, 0) << c.name;
    EXPECT_TRUE(contains(r.out, c.shown)) << c.name << "\n" << r.out;
  }
}

// A USE that is refused or has no name must leave the working database alone. The STATUS sent
// after it still has to name USER, and no opening line may appear in those rows.
TEST(InterpCommands, UseRefusesListsAndSwitches) {
  struct row {
    const char* name;
    const char* input;
    std::vector<std::string> shown;  // in this order
    std::vector<std::string> absent;
  };
  // In the rows that do switch, the order is part of the check: the old database is closed before
  // the new one is opened. The lower-case row depends on case sensitivity being off, its default,
  // for the name to match the catalogue's COMPANY.
  const row rows[] = {
      {"current_database",
       "USE USER\nSTATUS\n",
       {"Error: #30: ", "Database: USER\n", "Current database is USER\n"},
       {"Closing database [USER]...", "Opening database"}},
      {"no_name_lists_the_catalogue",
       "USE\nSTATUS\n",
       {"Available databases:\n", "NAME", "\nMASTER\nUSER\nCOMPANY\n",
        "Current database is USER\n"},
       {"Error: #", "Opening database"}},
      {"not_in_the_catalogue",
       "USE NOSUCH\nSTATUS\n",
       {"Error: #29: ", "Current database is USER\n"},
       {"Opening database"}},
      {"lower_case_name",
       "use company\nSTATUS\n",
       {"Closing database [USER]...\n", "Opening database [COMPANY]\n",
        "Current database is COMPANY\n"},
       {"Error: #29", "Done.\n"}},  // IOON is off: "Done." is not shown
      {"progress_shown_with_ioon",
       "IOON Y\nUSE COMPANY\n",
       {"Closing database [USER]...\n", "Done.\n", "Opening database [COMPANY]\n",
        "--- Retrieving Relations ---"},
       {}},
  };
  for (const row& c : rows) {
    kova_env env;
    run_result r = env.run(c.input);
    EXPECT_EQ(r.code, 0) << c.name;
    std::string out = session(r);
    EXPECT_TRUE(in_order(out, c.shown)) << c.name << "\n" << out;
    for (const std::string& a : c.absent)
      EXPECT_FALSE(contains(out, a)) << c.name << ": " << a << "\n" << out;
  }
}

// TRACE=Y alone reveals only the handler's own line. The messages about disposing and retrieving
// relations need IOON=Y as well, so the middle row expects the one and forbids the other.
TEST(InterpCommands, PanicOutputFollowsTraceAndIoon) {
  struct row {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> shown;  // in this order
    std::vector<std::string> absent;
  };
  const row rows[] = {
      {"quiet", {}, {">PANIC\n\n>VER\nBeta Version #0.10.1\n"}, {"p_handler", "--- Retrieving Relations ---"}},
      {"trace",
       {"TRACE=Y"},
       {">PANIC\np_handler executed!\n", ">VER\nBeta Version #0.10.1\n"},
       {"--- Retrieving Relations ---"}},
      {"trace_and_ioon",
       {"TRACE=Y", "IOON=Y"},
       {">PANIC\np_handler executed!\n", "--- Disposing relations ---\n",
        "--- Retrieving Relations ---\n", ">VER\nBeta Version #0.10.1\n"},
       {}},
  };
  for (const row& c : rows) {
    kova_env env;
    // The switches are given as program arguments, so they already hold when the first typed line
    // runs and leave no echoed setting command in the transcript.
    run_result r = env.run("PANIC\nVER\nEXIT\n", c.args);
    EXPECT_EQ(r.code, 0) << c.name;
    std::string out = session(r);
    EXPECT_TRUE(in_order(out, c.shown)) << c.name << "\n" << out;
    for (const std::string& a : c.absent)
      EXPECT_FALSE(contains(out, a)) << c.name << ": " << a << "\n" << out;
  }
}

// USE leaves two temporary results in the master database; with IOON on,
// PANIC shows them marked, stores the catalogue's hash table alone and
// erases the temporaries at the reload.
TEST(InterpCommands, PanicTranscriptInTheMasterDatabase) {
  kova_env env;
  // IOON has to be on from the start, because the marks and messages expected below are shown only
  // then.
  run_result r = env.run("USE COMPANY\nPANIC\nVER\nEXIT\n", {"IOON=Y"});
  EXPECT_EQ(r.code, 0);
  // The transcript is one string, so no other line may come in between. The two temporary names
  // have the form that random_name gives, an L followed by capital letters, and are written out in
  // full. A change in how or when such names are drawn therefore changes the expected text even if
  // PANIC behaves the same.
  EXPECT_TRUE(contains(session(r),
                       "\n>PANIC\nKOVADATA is a KOVA system table!\n"
                       "Leaving LPZWON as temporary.\n"
                       "Leaving LTJQOTBH as temporary.\n"
                       "--- Updating Hash Tables ---\n"
                       "KOVADATA LPZWON (T) LTJQOTBH (T) \n"
                       "--- Disposing relations ---\n"
                       "--- Retrieving Relations ---\n"
                       "KOVADATA is a KOVA system table!\n"
                       "LPZWON is not needed\n"
                       "LTJQOTBH is not needed\n"
                       "\n\n>VER\nBeta Version #0.10.1\n"))
      << session(r);
  const std::string dir = env.rel_dir("MASTER");
  EXPECT_TRUE(env.exists(dir + "/KOVADATA.HSH"));
  // Two names with four extensions make eight files, and none may remain. The .TMP file is what
  // marks a result as temporary, so a leftover there matters as much as a leftover relation file.
  for (const char* name : {"LPZWON", "LTJQOTBH"})
    for (const char* extension : {".REL", ".FLD", ".TMP", ".HSH"})
      EXPECT_FALSE(env.exists(dir + "/" + name + extension)) << name << extension;
}

// The same selection runs three times in one session: before anything is thrown away, after
// DISPOSE and LOAD, and after RMVTMP. The second and third fail if an evaluator still holds the
// stack it had before.
TEST(InterpCommands, RecursiveEvaluatorsWorkAfterDisposeAndRmvtmp) {
  // DISPOSE and RMVTMP throw the relation stack away; the next expression of
  // a recursive evaluator gets a new, empty one, and nothing leaks.
  const char* evaluators[][2] = {{"INFIX Y", "(EMP) SELECT (SAL > '5000')"},
                                 {"INFIX N", "SELECT ((EMP) (SAL > '5000'))"}};
  // ITERATIVE N below selects the recursive evaluators and the INFIX line chooses between them, so
  // the expression has to be in the matching notation: the operator between its operands for Y, in
  // front of them for N.
  for (const auto& e : evaluators) {
    std::string expression = e[1];
    kova_env env;
    run_result r = env.run("USE COMPANY\nITERATIVE N\n" + std::string(e[0]) +
                               "\nX = " + expression + "\nDISPOSE\nLOAD\nY = " + expression +
                               "\nRMVTMP\nZ = " + expression + "\nPRINT Z\nEXIT\n",
                           {"DEBUG=Y"});
    EXPECT_EQ(r.code, 0) << e[0];
    // Printing Z shows that the last result really holds a tuple and was not merely announced. The
    // leakage line comes last, as the program ends, and must report zero after all three
    // evaluations.
    EXPECT_TRUE(in_order(r.out, {"X Returned.\n", "Y Returned.\n", "Z Returned.\n", "Relation: Z\n",
                                 "HARRIS", "\n Memory Leakage: 0\n"}))
        << e[0] << "\n"
        << r.out;
    EXPECT_FALSE(contains(r.out, "could not be accessed/created.")) << e[0] << "\n" << r.out;
  }
}

TEST(InterpCommands, OperatorWordsReachTheEvaluator) {
  // Every operator word makes an unnamed expression that is announced; none is
  // answered as an unknown command. The evaluators (iterative, infix, prefix)
  // all get their line.
  const char* words[] = {"DISPLAY",   "PROJECT",    "!",      "UNION",    "JOIN",
                         "INTERSECT", "DIFFERENCE", "MINUS",  "PRODUCT",  "SELECT",
                         "RESTRICT",  "SMJOIN",     "RENAME", "DUPLICATE"};
  // INFIX has its effect once ITERATIVE is N, so three pairs are enough to reach the three
  // evaluators, in the order iterative, infix, prefix.
  const char* evaluators[][2] = {
      {"ITERATIVE Y", "INFIX Y"}, {"ITERATIVE N", "INFIX Y"}, {"ITERATIVE N", "INFIX N"}};
  for (const auto& e : evaluators) {
    std::string input = std::string(e[0]) + "\n" + e[1] + "\n";
    // The operand names no relation and the syntax is incomplete for many of the operators. That
    // does no harm here, since the only question is who answers the line.
    for (const char* w : words) input += std::string(w) + " (NOSUCH)\n";
    input += "EXIT\n";
    kova_env env;
    run_result r = env.run(input);
    EXPECT_EQ(r.code, 0) << e[0] << " " << e[1];
    EXPECT_FALSE(contains(r.out, "Unknown command.")) << e[0] << " " << e[1] << "\n" << r.out;
    // The list holds 5 + 5 + 4 = 14 words, and each must give exactly one announcement, so a word
    // added to the list raises this number. An unnamed expression has no result name to show, and
    // the text says "A relation" in its place.
    EXPECT_EQ(count_of(r.out, "A relation could not be accessed/created.\n"), 14)
        << e[0] << " " << e[1] << "\n"
        << r.out;
  }
}

// The clean-up is not visible by itself. TRACE=Y makes each run print the handler's line, and
// counting those lines is how the test sees it.
TEST(InterpCommands, CleanUpRunsAfterLinesInMasterOrWithLowMemory) {
  struct row {
    const char* name;
    const char* input;
    const char* heap;  // KOVA_HEAP, "" for the default budget
    int runs;          // -1: at least one
  };
  // In the master row the clean-up follows USE MASTER because the database in use after the line
  // decides, which gives 1 + 2 = 3. By the same rule USE USER is already outside it. For low
  // memory the exact number is left open.
  const row rows[] = {
      {"user_database", "VER\nVER\n", "", 0},
      // After USE MASTER and the two VER lines, not after USE USER.
      {"master_database", "USE MASTER\nVER\nVER\nUSE USER\nVER\n", "", 3},
      {"memory_to_spare", "VER\n", "200000", 0},
      {"memory_low", "VER\n", "45500", -1},
  };
  for (const row& c : rows) {
    kova_env env;
    std::map<std::string, std::string> vars;
    // An empty heap text leaves the variable out altogether, so the program uses its default and
    // is not handed an empty value.
    if (*c.heap != '\0') vars["KOVA_HEAP"] = c.heap;
    run_result r = env.run(c.input, {"TRACE=Y"}, vars);
    EXPECT_EQ(r.code, 0) << c.name;
    // The count covers the whole output, so the rows that expect 0 also require that neither the
    // start nor the end of the program runs the handler.
    int runs = count_of(r.out, "p_handler executed!");
    if (c.runs < 0)
      EXPECT_GT(runs, 0) << c.name;
    else
      EXPECT_EQ(runs, c.runs) << c.name;
    EXPECT_TRUE(contains(r.out, ">VER\nBeta Version #0.10.1\n")) << c.name;  // output is back on
  }
}

}  // namespace
