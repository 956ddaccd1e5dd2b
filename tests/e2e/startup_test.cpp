// Start-up, closing and exit: the start and closing texts in their order, exit
// codes, the missing error file, the report file across runs, the copy file,
// the start-up script and the end of standard input.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace {

// A full session prints this line twice, at the start and again after the open database is closed,
// so tests that follow a whole session list it twice in their expected order. The tests of the
// answering flags use its absence as the sign that no session began.
const std::string title = "KOVA - An Extensible Relational Algebra Processor. Beta Version #0.10.1";

// The usage page of the "?" option, whole: every option line in its place.
const std::string usage_page =
    "\n"
    "build/kova [ [option1=value1] [option2=value2] ... [optionN=valueN] ]\n"
    "\n"
    "Options:\n"
    "\n"
    "OPTION default  Description\n"
    "\n"
    "DIR    ~/KOVA   Specifies the directory in which the KOVA files are stored.\n"
    "DEBUG     N     Specifies whether additional debug information should be\n"
    "                written to the report file.\n"
    "TIMING    N     Specifies whether operation timing information should be\n"
    "                produced.\n"
    "USTIME    N     Specifies whether time information should be displayed in\n"
    "                US format (mm/dd/yyyy) or European (dd/mm/yyyy).\n"
    "COPY      Y     Screen output should be duplicated in the temporary directory.\n"
    "COLOUR    Y     Disable or enable colour output (COLOR can also be used)\n"
    "NAG       Y     Show the banner, the pauses and the key waits at start and end.\n"
    "INFO     n/a    Displays warranty and conditions of use.\n"
    "CACHE     N     Enable KOVA's internal cache.\n"
    "IOON      N     Display extra info!\n"
    "TRACE     N     Display program trace information (very noisy!)\n"
    "ITERATIVE Y     Use the iterative (faster) or recursive (slower) parser\n"
    "PARSE     N     If using the iterative parser, display the parse tree generated\n"
    "INFIX     Y     Process infix expressions, as opposed to prefix. N=recursive psr\n"
    "QUIET     N     Show only what the commands print: no banners, texts, prompts\n"
    "                or key waits (for scripts and pipes).\n"
    "BAIL      N     End the session at the first line that reports an error\n"
    "                (exit code 1).\n"
    "--help   n/a    Displays this page and ends (also -h); --version shows the\n"
    "                version and ends.\n"
    "?        n/a    Displays this page (also /?).\n"
    "\n"
    "Exit codes: 0 after EXIT or the end of the input; 1 after a fatal error, after\n"
    "the error that ends a BAIL=Y session and after Ctrl-C once BREAK was given;\n"
    "2 for an unknown --option.\n"
    "\n"
    "Press any key to continue\n";

// The warranty page of INFO, whole: its heading, three paragraphs and the key
// prompt.
const std::string warranty_page =
    "                           NO WARRANTY\n"
    "\n"
    "KOVA is provided \"as is\", without warranty of any kind, express or\n"
    "implied. This includes, but is not limited to, the warranties of\n"
    "merchantability, of fitness for a particular purpose and of\n"
    "non-infringement. The whole risk as to the quality and performance of\n"
    "the program is with you: should it prove defective, you bear the cost\n"
    "of all necessary servicing, repair or correction. Nothing in the\n"
    "program, its help pages or its documentation promises that it will\n"
    "meet your requirements, that it will run without interruption or\n"
    "error, or that its results will be correct.\n"
    "\n"
    "In no event shall the authors or copyright holders be liable for any\n"
    "claim, damages or other liability, whether in an action of contract,\n"
    "tort or otherwise, arising from, out of or in connection with the\n"
    "program or the use or other dealings in it. You may use, copy, modify,\n"
    "merge, publish, distribute, sublicense and sell copies of KOVA, free of\n"
    "charge, and allow others to do so, on one condition: the copyright\n"
    "notice and the permission notice of the licence are included in all\n"
    "copies or substantial portions of the program, exactly as the licence\n"
    "itself sets out.\n"
    "\n"
    "The full text of the MIT licence is in the file LICENSE that comes\n"
    "with the source code of KOVA. If your copy lacks it, the licence text\n"
    "can be obtained from wherever you obtained the source code.\n"
    "\n"
    "Press any key to continue.\n"
    "\n";

// The script belongs to the MASTER database, while the scripts that tests run with "@" go under
// USER. It is read during start-up, so a test has to write or remove it before calling env.run.
std::string startup_script(const kova_env& env) {
  return env.db("MASTER") + "/SOURCE/STARTUP.SRC";
}

TEST(InterpStartup, StartAndClosingTextsInOrder) {
  kova_env env;
  run_result r = env.run("EXIT\n");
  EXPECT_EQ(r.code, 0);
  // The title's notice line ends with the year and the version's date.
  EXPECT_TRUE(in_order(r.out, {title,
                               ", (c) 2026 - 22nd May 1996.\n",
                               "\nStarting.\n",
                               "\nThis is KOVA - Beta Version #0.10.1\n",
                               "\nKOVA B0.10 offers:\n",
                               "+ Support for Relational Structures.\n",
                               "+ Support for the Relational Algebra.\n",
                               "+ Nested expressions.\n",
                               "+ Parse tree review.\n",
                               "+ Query timing.\n",
                               "+ Data dictionary.\n",
                               "+ Extensive documentation.\n",
                               "+ Examples from popular database texts.\n",
                               "+ Online help.\n",
                               "+ Free software under the MIT licence.\n",
                               "Startup sequence initiated.",
                               "Closing database [USER]",
                               title,
                               "\nPlease report problems and suggestions to the KOVA developers\n"
                               "through the issue tracker of the project's repository.\n",
                               "\nKOVA comes with no warranty. The warranty and the conditions of "
                               "use\nare shown by starting KOVA with the INFO parameter, or by "
                               "typing\nINFO at the prompt.\n"}))
      << r.out;
  EXPECT_FALSE(contains(r.out, "Memory available")) << r.out;
  EXPECT_FALSE(contains(r.out, "Press")) << r.out;  // NAG=N: no key waits
}

TEST(InterpStartup, DebugShowsMemoryFiguresWithoutLeakage) {
  kova_env env;
  run_result r = env.run("EXIT\n", {"DEBUG=Y"});
  EXPECT_EQ(r.code, 0);
  // The leakage must be exactly 0 between the figures taken at start and at termination, so memory
  // kept past the shut-down on this short path makes the test fail.
  EXPECT_TRUE(in_order(r.out, {"Memory available at start: ", "Memory available at termination: ",
                               "\n Memory Leakage: 0\n", " Lowest memory = "}))
      << r.out;
}

// DIR is the probe: when it runs it prints "This isn't MS-DOS you know!", so the absence of that
// text shows that input stopped at the ending command. The CASE Y row checks that a lower-case
// quit still ends the session once case matters. The last two rows hold no ending command and must
// reach the same closing texts through the end of the input.
TEST(InterpStartup, EndingCommandsAndEndOfInputExitWithZero) {
  struct row {
    const char* name;
    const char* input;
  };
  // The line after an ending command must never run.
  const row rows[] = {
      {"exit", "EXIT\nDIR\n"},   {"quit_lower_case", "quit\nDIR\n"},
      {"stop", "STOP\nDIR\n"},   {"quit_with_case_sensitivity", "CASE Y\nquit\nDIR\n"},
      {"end_of_input", "VER\n"}, {"no_input_at_all", ""},
  };
  for (const row& c : rows) {
    kova_env env;
    run_result r = env.run(c.input);
    EXPECT_EQ(r.code, 0) << c.name << "\n" << r.out;
    EXPECT_TRUE(in_order(r.out, {"Closing database [USER]", title})) << c.name << "\n" << r.out;
    EXPECT_FALSE(contains(r.out, "This isn't MS-DOS")) << c.name << "\n" << r.out;
    // An ending word that was not recognised would show up here, even though the end of the input
    // would still close the session with code 0.
    EXPECT_FALSE(contains(r.out, "Unknown command")) << c.name << "\n" << r.out;
  }
}

TEST(InterpStartup, EndOfInputAfterCommandsStillRunsThem) {
  kova_env env;
  run_result r = env.run("VER\nDIR");  // the last line has no line end
  EXPECT_EQ(r.code, 0);
  // DIR is echoed with a line end although the input had none, so its output starts on a line of
  // its own.
  EXPECT_TRUE(in_order(r.out, {">VER\nBeta Version #0.10.1\n",
                               ">DIR\nThis isn't MS-DOS you know!\n", "Closing database [USER]"}))
      << r.out;
}

TEST(InterpStartup, InformationOptionsWaitForAKeyThenStart) {
  struct row {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> shown;  // in this order
  };
  // The two whole-page rows glue the page between the end of the first title's notice line,
  // "1996.\n", and the title that is printed again afterwards. A missing, added or changed
  // character anywhere in the page breaks that single string. The other rows check chosen pieces
  // in order, and their second title or "Starting." shows that the session goes on after the page.
  const row rows[] = {
      {"usage_then_debug",
       {"?", "DEBUG=Y"},
       {title,
        "\nbuild/kova [ [option1=value1] [option2=value2] ... [optionN=valueN] ]\n\nOptions:\n",
        "DIR    ~/KOVA   Specifies the directory in which the KOVA files are stored.\n",
        "?        n/a    Displays this page (also /?).\n\nExit codes: ",
        "\n2 for an unknown --option.\n\nPress any key to continue\n", title,
        "Memory available at start: "}},
      {"whole_usage_page", {"?"}, {"1996.\n" + usage_page + title}},
      {"slash_question_mark", {"/?"}, {"OPTION default  Description\n", "\nStarting.\n"}},
      {"warranty",
       {"info"},
       {title, std::string(27, ' ') + "NO WARRANTY\n\n", "Press any key to continue.\n\n", title,
        "\nStarting.\n"}},
      {"whole_warranty_page", {"info"}, {"1996.\n" + warranty_page + title}},
  };
  for (const row& c : rows) {
    kova_env env;
    run_result r = env.run("EXIT\n", c.args);  // the key wait takes nothing from a pipe
    EXPECT_EQ(r.code, 0) << c.name;
    EXPECT_TRUE(in_order(r.out, c.shown)) << c.name << "\n" << r.out;
    // A key wait that took one character from the pipe would turn EXIT into XIT, which would be
    // reported as an unknown command. The exit code alone would not reveal this, since the end of
    // the input also gives 0.
    EXPECT_FALSE(contains(r.out, "Unknown command")) << c.name << "\n" << r.out;
  }
}

TEST(InterpStartup, NagShowsBlockBannerAndWaitsForKeys) {
  kova_env env;
  // With NAG=Y this notice belongs to both the start banner and the closing one, hence its two
  // places in the expected order and the exact count of 2 below.
  const std::string notice = "Type \"info\" at the prompt for the details.\n";
  // Standard input is no terminal: the waits take nothing from it.
  run_result r = env.run("EXIT\n", {"NAG=Y"});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(in_order(r.out, {title, notice, "\n\n\n\nStarting.\n", "+ Online help.\n",
                               "\nPress any key to continue.\n", "Startup sequence initiated.",
                               "INFO parameter", "Press <ENTER> to continue\n\n", notice}))
      << r.out;
  EXPECT_EQ(count_of(r.out, notice), 2) << r.out;
}

// The answering flags print their page or line and end at once: no title, no
// session (no report file is made), no key wait, even with NAG=Y.
TEST(InterpStartup, AnsweringFlagsEndWithoutASession) {
  struct row {
    const char* name;
    std::vector<std::string> args;
    int code;
    std::vector<std::string> shown;  // in this order
  };
  // This is the options line without the newline that precedes it in usage_page, so it matches
  // wherever the line starts.
  const std::string usage =
      "build/kova [ [option1=value1] [option2=value2] ... [optionN=valueN] ]\n";
  // The last row fixes the order of handling: --version is answered before --bogus is looked at,
  // so the code is 0 and not the 2 that an unknown option gives. The unknown option prints the
  // usage after its message, so the page itself does not imply success.
  const row rows[] = {
      {"help", {"--help"}, 0, {usage, "?        n/a    Displays this page (also /?).\n"}},
      {"h", {"-h"}, 0, {usage}},
      {"version", {"--version"}, 0, {"KOVA Beta Version #0.10.1\n"}},
      {"unknown", {"--colour"}, 2, {"Unknown option: --colour\n", usage}},
      {"first_flag_wins", {"--version", "--bogus"}, 0, {"KOVA Beta Version #0.10.1\n"}},
  };
  for (const row& c : rows) {
    kova_env env;
    // NAG=Y goes ahead of the flag, giving for example {"NAG=Y", "--help"}, so the setting has
    // already been given when the flag is reached and must still cause no wait.
    std::vector<std::string> args = {"NAG=Y"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    run_result r = env.run("VER\n", args);
    EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.out;
    EXPECT_TRUE(in_order(r.out, c.shown)) << c.name << "\n" << r.out;
    EXPECT_FALSE(contains(r.out, title)) << c.name << "\n" << r.out;
    // The page shown by "?" ends with "Press any key to continue", so this also checks that --help
    // and -h leave that last line out.
    EXPECT_FALSE(contains(r.out, "Press")) << c.name << "\n" << r.out;
    // This relies on a new kova_env holding no report file; one that exists after the run would
    // mean that a session had started.
    EXPECT_FALSE(env.exists(env.report_file())) << c.name;
  }
}

// From a pipe, each line read is shown after its prompt as a terminal would
// have echoed it; the copy file still holds it once.
TEST(InterpStartup, PipedLinesAreEchoedAfterThePrompt) {
  kova_env env;
  run_result r = env.run("ver\nREPORT Mixed\n");
  // The echo keeps the line as typed, "REPORT Mixed", while the command prints MIXED. The change
  // to upper case must therefore not touch the echoed text.
  EXPECT_TRUE(
      contains(session(r), "\n>ver\nBeta Version #0.10.1\n\n>REPORT Mixed\nReported: MIXED\n"))
      << r.out;
  std::string copy = env.read(env.copy_file());
  // The copy ends its lines with CR LF where the screen has LF alone. A count of 1 guards against
  // the line being written twice, once as typed input and once as echoed output.
  EXPECT_EQ(count_of(copy, ">ver\r\n"), 1) << copy;
  EXPECT_EQ(count_of(copy, "REPORT Mixed"), 1) << copy;
}

// QUIET=Y shows only what the commands print: no banner, start or closing
// texts, prompts, waits or end-of-script notices, even with NAG=Y.
TEST(InterpStartup, QuietShowsOnlyWhatTheCommandsPrint) {
  kova_env env;
  // USER is the database open at start, so "@ S" in the input finds the script here without a USE
  // first.
  env.write(env.db("USER") + "/SOURCE/S.SRC", "REPORT in script\r\n");
  run_result r = env.run("VER\n@ S\nDIR\n", {"QUIET=Y", "NAG=Y"});
  EXPECT_EQ(r.code, 0);
  // The whole output is compared, so one extra line fails the test. The script line keeps its ">>"
  // echo, while the keyboard prompt and the echo of VER, @ S and DIR are gone. Neither the end of
  // the script nor the end of the input leaves a trace.
  EXPECT_EQ(r.out,
            "Beta Version #0.10.1\n"
            ">>REPORT in script\n"
            "Reported: IN SCRIPT\n"
            "This isn't MS-DOS you know!\n");

  // COMPANY is opened in a second run of the same environment. The closing and opening lines are
  // printed by USE itself, so they count as command output and stay. The last row of the table
  // must also be the last thing on the screen, which rules out any closing text after it.
  run_result use = env.run("USE COMPANY\nPRINT EMP\n", {"QUIET=Y"});
  EXPECT_EQ(use.code, 0);
  EXPECT_TRUE(use.out.starts_with("Closing database [USER]...\nOpening database [COMPANY]\n"))
      << use.out;
  EXPECT_TRUE(
      use.out.ends_with("\n1012                      FISCHER                   CLERK     "
                        "                1004                      1250                 "
                        "     10\n"))
      << use.out;
  // Error #6 is the notice given when a script ends and input goes back to the keyboard; QUIET
  // hides it although it is numbered like an error.
  EXPECT_FALSE(contains(use.out, "Error: #6")) << use.out;
  EXPECT_FALSE(contains(use.out, "\n>")) << use.out;
  // The report file keeps its record of the run.
  EXPECT_TRUE(contains(env.read(env.report_file()), "KOVA Execution Started.")) << use.out;
}

// BAIL=Y: the first line that reports an error (the end of a script aside)
// ends the session with the usual shut-down and exit code 1.
TEST(InterpStartup, BailEndsAtTheFirstError) {
  struct row {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    int code;
    std::vector<std::string> shown;  // in this order
    std::vector<std::string> absent;
  };
  // REPORT prints its text in upper case, so "Reported: NOT RUN" can come from running this line
  // but not from its echo, which reads "REPORT not run".
  const std::string tail = "REPORT not run\n";
  // The first two rows share one input and differ in BAIL alone. T is made by the second line,
  // PRINT NOSUCH then raises #14, and the tail is skipped with code 1 under BAIL=Y but runs with
  // code 0 without it. In the long-line row the 300 characters are refused before they are a
  // command at all, and that still counts as an error. The script row shows the exception: #6 is
  // displayed, yet the session goes on to the tail.
  const row rows[] = {
      {"error_ends",
       {"BAIL=Y"},
       "USE COMPANY\nT = (EMP) SELECT (SAL > '3000')\nPRINT NOSUCH\n" + tail,
       1,
       {"T Returned.", "Error: #14: ", "Closing database [COMPANY]"},
       {"Reported: NOT RUN"}},
      {"without_bail_goes_on",
       {},
       "USE COMPANY\nT = (EMP) SELECT (SAL > '3000')\nPRINT NOSUCH\n" + tail,
       0,
       {"Error: #14: ", "Reported: NOT RUN"},
       {}},
      {"end_of_script_is_no_error",
       {"BAIL=Y"},
       "@ S\n" + tail,
       0,
       {"Error: #6: ", "Reported: NOT RUN"},
       {}},
      {"long_line_ends",
       {"BAIL=Y"},
       std::string(300, 'X') + "\n" + tail,
       1,
       {"Line too long"},
       {"Reported: NOT RUN"}},
      {"quiet_too",
       {"BAIL=Y", "QUIET=Y"},
       "PRINT NOSUCH\n" + tail,
       1,
       {"Error: #14: "},
       {"Reported: NOT RUN", "Closing database"}},
  };
  for (const row& c : rows) {
    kova_env env;
    // The script is written for all rows, though just the "@ S" row runs it, so that the loop body
    // needs no special case.
    env.write(env.db("USER") + "/SOURCE/S.SRC", "VER\r\n");
    run_result r = env.run(c.input, c.args);
    EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.out;
    EXPECT_TRUE(in_order(r.out, c.shown)) << c.name << "\n" << r.out;
    for (const std::string& a : c.absent) EXPECT_FALSE(contains(r.out, a)) << c.name << ": " << a;
    // The session's temporary result is removed either way.
    EXPECT_FALSE(env.exists(env.rel_dir("COMPANY") + "/T.REL")) << c.name;
  }
}

// From a pipe, the key waits and pauses of NAG=Y take nothing, so every line
// runs as typed; a Y/N question takes its whole line as the answer.
TEST(InterpStartup, PipedLinesAreNotEatenByKeyWaits) {
  kova_env env;
  // DEBUG asks its question and YES is the answer. The answer is shown as the single letter Y, but
  // the whole line must be used up: if Y alone were taken, ES would be left over as an unknown
  // command, and DIR would no longer be the next line read.
  run_result r = env.run("USE COMPANY\nDEBUG\nYES\nDIR\n", {"NAG=Y"});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(in_order(r.out, {"Press any key to continue.\n", "Opening database [COMPANY]",
                               "Reverse setting? (Y/N) : Y\n", "Debug setting is on.\n",
                               "This isn't MS-DOS you know!\n", "Press <ENTER> to continue\n"}))
      << r.out;
  EXPECT_FALSE(contains(r.out, "Unknown command")) << r.out;
  EXPECT_FALSE(contains(r.out, "Error: #12")) << r.out;
}

// An installation that cannot be used ends the program with exit code 1, with
// the message that names what is wrong, and never shows the prompt's output.
TEST(InterpStartup, UnusableInstallationEndsWithExitCodeOne) {
  struct row {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they reach
    // the installation through their parameter.
    void (*damage)(const kova_env&);
    std::map<std::string, std::string> vars;
    std::vector<std::string> shown;     // in this order
    std::vector<std::string> reported;  // in this order, in the report file
    // Rows that leave this out expect the hint. The two rows that set it to false also check that
    // the hint is absent, because the comparison below works in both directions.
    bool hinted = true;                 // the DIR hint follows: the installation is at fault
  };
  // Several rows put a directory where a file is expected. The name then still exists, so a check
  // for existence passes, but opening it as a file fails. Unlike taking away permissions, this
  // also works when the tests run as root.
  const row rows[] = {
      {"copy_directory_missing",
       [](const kova_env&) {},
       {{"TEMP", "/nonexistent-kova-temp"}},
       {"Fatal Error: #2: ",
        "Standard Output Duplicate file: /nonexistent-kova-temp/KOVA.TXT\n"
        "Check TEMP environment variable is set properly\n"},
       {" : Fatal Error: #2: "},
       false},
      {"report_not_appendable",
       [](const kova_env& e) { e.make_dir(e.report_file()); },
       {},
       {"Fatal Error: #2: ", "reports.txt\n", "Check that the DIR parameter"},
       {}},
      {"reports_directory_missing",
       [](const kova_env& e) {
         // The placeholder file goes first, because a directory has to be empty before it can be
         // removed by itself.
         e.remove(e.data() + "/REPORTS/.gitkeep");
         e.remove(e.data() + "/REPORTS");
       },
       {},
       {"Runtime error 2: ", "/REPORTS/REPORT.TXT\n"},
       {},
       false},
      // The error file passes the check at start but cannot be read later:
      // the first error ends the program.
      {"error_file_unreadable_in_errorproc",
       [](const kova_env& e) {
         // The file has to go before a directory can take its name. Leaving the name free would
         // test something else: a missing error file is caught earlier, with Fatal Error #1.
         e.remove(e.data() + "/ERRORS/ERRORS.TXT");
         e.make_dir(e.data() + "/ERRORS/ERRORS.TXT");
       },
       {},
       {"Startup sequence initiated.", "Fatal Error #2: Error opening file. Aborting\nFile: ",
        "/ERRORS/ERRORS.TXT\n", "Check that the DIR parameter"},
       {" : Fatal Error #2: Error opening file. Aborting", "/ERRORS/ERRORS.TXT - errorproc(6)."}},
      {"error_file_unreadable_in_fatal_error",
       [](const kova_env& e) {
         e.remove(e.data() + "/ERRORS/ERRORS.TXT");
         e.make_dir(e.data() + "/ERRORS/ERRORS.TXT");
         // This row needs two faults at once. The missing SOURCE directory raises fatal error #37,
         // and looking up its text then fails on the error file. The output must name the second
         // failure and still give the first as the previous error, so that the original cause is
         // not lost.
         e.remove(e.db("USER") + "/SOURCE/.gitkeep");
         e.remove(e.db("USER") + "/SOURCE");
       },
       {},
       {"Fatal Error #2: Error opening file. Aborting\nFile: ", "/ERRORS/ERRORS.TXT\n",
        "*** Previous error occured #37 - ", "/SOURCE - Directory structure correct? *** \n",
        "Check that the DIR parameter"},
       {" : Abnormal termination - unable to open error file."}},
  };
  for (const row& c : rows) {
    kova_env env;
    // The damage comes after the environment is built and before the program starts, so the
    // program meets it during its own start-up.
    c.damage(env);
    // DIR is again the probe for a prompt that was reached; its output and the closing text must
    // both be missing, as the program ends without the usual shut-down.
    run_result r = env.run("DIR\nEXIT\n", {}, c.vars);
    EXPECT_EQ(r.code, 1) << c.name << "\n" << r.out;
    EXPECT_TRUE(in_order(r.out, c.shown)) << c.name << "\n" << r.out;
    EXPECT_FALSE(contains(r.out, "This isn't MS-DOS")) << c.name << "\n" << r.out;
    EXPECT_FALSE(contains(r.out, "Closing database")) << c.name << "\n" << r.out;
    EXPECT_EQ(contains(r.out, "Check that the DIR parameter"), c.hinted) << c.name << "\n" << r.out;
    // An empty list demands nothing of the report, which suits the rows where the report file
    // itself cannot be written.
    EXPECT_TRUE(in_order(env.read(env.report_file()), c.reported)) << c.name;
  }
}

TEST(InterpStartup, ExhaustedHeapIsFatalWithTheAllocatingProcedure) {
  kova_env env;
  // KOVA_HEAP is passed through the environment and is small enough for an allocation to fail
  // before DIR is run. The error is first shown with the memory figures and then again as the
  // fatal message, in that order.
  run_result r = env.run("DIR\nEXIT\n", {}, {{"KOVA_HEAP", "2000"}});
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_TRUE(in_order(
      r.out, {"Error: #4: ", "\nATALLOC: ", " MAXAVAIL: ", " MEMAVIL: ", "Fatal Error: #4: "}))
      << r.out;
  // The fatal message names the allocating procedure, as module.procedure.
  EXPECT_TRUE(
      std::regex_search(r.out, std::regex("Fatal Error: #4: [^\n]*\n[a-z_]+\\.[A-Za-z_]+\n")))
      << r.out;
  EXPECT_FALSE(contains(r.out, "This isn't MS-DOS")) << r.out;
  // The fatal error must still reach the report file after the heap has run out.
  EXPECT_TRUE(contains(env.read(env.report_file()), " : Fatal Error: #4: "));
}

TEST(InterpStartup, MissingErrorFileIsFatalWithDirHint) {
  kova_env env;
  // With the name gone altogether, the check at start finds the fault. That is why the start-up
  // sequence must not appear below, whereas a directory of the same name gets past this point.
  env.remove(env.data() + "/ERRORS/ERRORS.TXT");
  run_result r = env.run("EXIT\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(in_order(r.out, {"Fatal Error #1: File not found. Aborting.", "File: ", "ERRORS.TXT",
                               "Check that the DIR parameter has been set as necessary."}))
      << r.out;
  EXPECT_FALSE(contains(r.out, "Startup sequence initiated.")) << r.out;
}

TEST(InterpStartup, ReportIsCreatedThenAppendedWithHeader) {
  kova_env env;
  // Removing the report first makes the next run take the path that creates it, whatever the
  // environment started with.
  env.remove(env.report_file());
  ASSERT_EQ(env.run("EXIT\n").code, 0);
  // The number of lines after the first run marks where the second run's text must begin.
  std::vector<std::string> first = lines_of(env.read(env.report_file()));
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(contains(first[0], " : File Created.")) << first[0];
  EXPECT_TRUE(in_order(env.read(env.report_file()),
                       {" : KOVA Execution Started.", " : Beta Version #0.10.1 - 22nd May 1996",
                        " : Reporting terminated."}));

  // The same environment is used again, so this run finds the report and has to append to it.
  ASSERT_EQ(env.run("EXIT\n").code, 0);
  std::vector<std::string> both = lines_of(env.read(env.report_file()));
  // This guards the indexing that follows. If the first run left 10 lines, at least 16 are needed
  // now, and the checks read indexes 10 to 14: a blank line, three header lines and the first
  // stamped entry. Finding the blank line at exactly first.size() also shows that the header
  // follows directly on the earlier lines.
  ASSERT_GT(both.size(), first.size() + 5);
  EXPECT_EQ(both[first.size()], "");
  EXPECT_EQ(both[first.size() + 1], std::string(79, '#'));
  EXPECT_EQ(both[first.size() + 2], "# Report File Started");
  EXPECT_EQ(both[first.size() + 3], std::string(79, '#'));
  EXPECT_TRUE(contains(both[first.size() + 4], " : File appending started."))
      << both[first.size() + 4];
}

TEST(InterpStartup, ReportLinesCarryTimeStampsDayFirstOrMonthFirst) {
  // Group 1 is the day name and group 2 the date, both compared with the clock later. The time of
  // day is checked for its shape alone, since its value cannot be foreseen.
  const std::regex stamp(
      "(Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday), "
      "([0-9]{2}/[0-9]{2}/[0-9]{4}) - [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{2} : "
      "Reporting terminated\\.");
  // The order follows tm_wday, which counts from 0 for Sunday.
  const char* days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                        "Thursday", "Friday", "Saturday"};
  // The day name and date of this moment, day first or month first.
  auto today = [&](bool us) {
    std::time_t now = std::time(nullptr);
    std::tm t;
    ::localtime_r(&now, &t);
    char date[40];
    // tm_mon counts from 0 and tm_year from 1900, hence the added 1 and 1900. For 5 March 2026 the
    // fields are 2, 5 and 126, which gives 03/05/2026 with us set and 05/03/2026 without.
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", us ? t.tm_mon + 1 : t.tm_mday,
                  us ? t.tm_mday : t.tm_mon + 1, t.tm_year + 1900);
    return std::string(days[t.tm_wday]) + " " + date;
  };
  for (bool us : {false, true}) {
    kova_env env;
    // The date is taken before the run and once more after it. If the two differ, the stamp may
    // carry either day, so the comparison of dates is skipped while the check of the format still
    // stands.
    std::string before = today(us);
    ASSERT_EQ(env.run("EXIT\n", {us ? "USTIME=Y" : "USTIME=N"}).code, 0) << us;
    std::string last = lines_of(env.read(env.report_file())).back();
    std::smatch m;
    // This has to be an ASSERT, because the groups in m hold nothing to compare when the match
    // fails.
    ASSERT_TRUE(std::regex_match(last, m, stamp)) << us << ": " << last;
    if (today(us) != before) continue;  // the run went past midnight
    EXPECT_EQ(m[1].str() + " " + m[2].str(), before) << us << ": " << last;
  }
}

TEST(InterpStartup, CopyFileFollowsCopySetting) {
  struct row {
    const char* name;
    const char* option;
    bool copied;
  };
  const row rows[] = {{"copy_on", "COPY=Y", true}, {"copy_off", "COPY=N", false}};
  for (const row& c : rows) {
    kova_env env;
    run_result r = env.run("VER\nEXIT\n", {c.option});
    EXPECT_EQ(r.code, 0) << c.name;
    // The copy is read once the program has ended, so it holds the closing texts as well.
    std::string copy = env.read(env.copy_file());
    if (c.copied) {
      // Screen output and typed lines both reach the copy.
      EXPECT_TRUE(in_order(copy, {"Starting.", ">VER\r\nBeta Version #0.10.1\r\n", ">EXIT\r\n",
                                  "Closing database [USER]"}))
          << c.name << "\n"
          << copy;
    } else {
      EXPECT_EQ(copy, "") << c.name;
    }
  }
}

TEST(InterpStartup, SilencedWorkReachesNeitherScreenNorCopyButTheReport) {
  // Closing a database is silenced unless IOON is on; the report is written
  // either way (the shut-down erases USE's intermediate relations).
  for (bool ioon : {false, true}) {
    kova_env env;
    run_result r = env.run("USE COMPANY\nEXIT\n", {ioon ? "IOON=Y" : "IOON=N"});
    EXPECT_EQ(r.code, 0) << ioon;
    const std::string progress = "--- Disposing Indexes ---";
    // Comparing with ioon checks both directions: the progress line must appear with IOON=Y and
    // must be absent with IOON=N.
    EXPECT_EQ(contains(r.out, progress), ioon) << ioon << "\n" << r.out;
    std::string copy = env.read(env.copy_file());
    EXPECT_TRUE(contains(copy, "\n>EXIT\r\n")) << ioon;  // the copy was written
    EXPECT_EQ(contains(copy, progress), ioon) << ioon;
    // The erased files in the report prove that the work was done in both cases, so a missing
    // progress line means hidden output and not a skipped step.
    EXPECT_TRUE(contains(env.read(env.report_file()), " : Erased file ")) << ioon;
  }
}

// The clean-up's progress lines are hidden from the copy as from the screen
// unless IOON is on.
TEST(InterpStartup, PanicProgressReachesTheCopyOnlyWithIoon) {
  for (bool ioon : {false, true}) {
    kova_env env;
    run_result r = env.run("PANIC\nVER\nEXIT\n", {"COPY=Y", ioon ? "IOON=Y" : "IOON=N"});
    EXPECT_EQ(r.code, 0) << ioon;
    std::string copy = env.read(env.copy_file());
    // The position of the PANIC line is needed next. Without this ASSERT a missing line would make
    // find return npos, and substr would then throw. VER after PANIC shows that output reaches the
    // copy again once the silenced part is over.
    ASSERT_TRUE(in_order(copy, {"\n>PANIC\r\n", ">VER\r\nBeta Version #0.10.1\r\n"}))
        << ioon << "\n"
        << copy;
    // Cutting the copy here keeps anything printed during start-up from counting for or against
    // PANIC. What remains still includes the shut-down, which follows the same IOON setting.
    const std::string after_panic = copy.substr(copy.find("\n>PANIC\r\n"));
    for (const char* progress : {"--- Disposing relations ---", "--- Retrieving Relations ---"})
      EXPECT_EQ(contains(after_panic, progress), ioon) << ioon << " " << progress << "\n" << copy;
  }
}

TEST(InterpStartup, StartupScriptEchoesDisplaysAndReturnsToKeyboard) {
  kova_env env;
  // Each line takes a different path. "> Hello there" is displayed without its marker, the comment
  // leaves nothing, and the empty line is echoed as a bare ">>". "  ver" loses its leading spaces
  // and is echoed as ">>ver", and dir follows as ">>dir". The end of the script then raises #6 and
  // hands input back to the keyboard, where STATUS is waiting.
  env.write(startup_script(env), "> Hello there\r\n# a comment\r\n\r\n  ver\r\ndir\r\n");
  run_result r = env.run("STATUS\nEXIT\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(in_order(r.out, {"Startup sequence initiated.\n", " Hello there\n", ">>\n", ">>ver\n",
                               "Beta Version #0.10.1\n", ">>dir\n", "This isn't MS-DOS you know!\n",
                               "Error: #6: ", "Reassigning input to <stdin>.\n", "KOVA Status"}))
      << r.out;
  EXPECT_FALSE(contains(r.out, "a comment")) << r.out;
  EXPECT_FALSE(contains(r.out, ">>> Hello")) << r.out;  // display lines are not echoed
}

TEST(InterpStartup, StartupScriptFoundWithRelativeDataDirectory) {
  // The harness runs the program in the directory that holds data/.
  for (const char* dir : {"DIR=data", "DIR=data/", "DIR=./data"}) {
    kova_env env;
    env.write(startup_script(env), ">Greetings\r\n");
    // STATUS comes from the keyboard input, so its heading after the greeting shows that the
    // script was found, run to its end and left again.
    run_result r = env.run("STATUS\n", {dir});
    EXPECT_TRUE(in_order(r.out, {"Startup sequence initiated.\n", "Greetings\n", "KOVA Status"}))
        << dir << "\n"
        << r.out;
    // Error #2 is what a start-up script that cannot be found produces, so it would point to a
    // relative path resolved wrongly.
    EXPECT_FALSE(contains(r.out, "Error: #2: ")) << dir << "\n" << r.out;
  }
}

TEST(InterpStartup, MissingStartupScriptReportsAndReadsKeyboard) {
  kova_env env;
  // Just the script goes and its directory stays. That is an ordinary error: the session reads the
  // keyboard and ends with 0, whereas a missing SOURCE directory under USER is fatal.
  env.remove(startup_script(env));
  run_result r = env.run("VER\nEXIT\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(
      in_order(r.out, {"Error: #2: ", "STARTUP.SRC - DE#2.", ">VER\nBeta Version #0.10.1\n"}))
      << r.out;
}

TEST(InterpStartup, MissingSourceDirectoryIsFatal) {
  kova_env env;
  env.remove(env.db("USER") + "/SOURCE/.gitkeep");
  env.remove(env.db("USER") + "/SOURCE");
  // This confirms the set-up before the run. Had the directory survived, the program would start
  // normally and the failures below would point at the wrong cause.
  ASSERT_FALSE(env.exists(env.db("USER") + "/SOURCE"));
  run_result r = env.run("EXIT\n");
  EXPECT_EQ(r.code, 1);
  // The error file is intact here, so #37 is reported in the normal form, without the "Previous
  // error" wrapping used when that file cannot be read.
  EXPECT_TRUE(in_order(r.out, {"Fatal Error: #37: ", "/SOURCE - Directory structure correct?"}))
      << r.out;
}

}  // namespace
