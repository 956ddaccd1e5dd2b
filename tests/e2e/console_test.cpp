// The program on a terminal: what a user typing at the prompt sees. Each test
// drives the real program on a pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "platform/line_edit.h"
#include "support/e2e.h"
#include "support/pty.h"

namespace {

TEST(Console, TypedLinesRunAtThePromptOfATerminal) {
  kova_env env;
  auto kova = start_on_pty(env);
  ASSERT_TRUE(kova->wait_for("Reassigning input to <stdin>.")) << kova->output();
  ASSERT_TRUE(kova->wait_for(">")) << kova->output();
  kova->send("ver\r");
  EXPECT_TRUE(kova->wait_for("Beta Version #0.10.1\r\n")) << kova->output();
  kova->send("EXIT\r");
  EXPECT_EQ(kova->wait_exit(), 0) << kova->output();
  EXPECT_TRUE(contains(kova->rest(), "Closing database [USER]")) << kova->output();
}

// What the program changes on a terminal it shows and puts back: the scroll
// region below the two title lines, a script's display line in light blue,
// the 50-line mode of HIGH, and at the end the normal mode, the whole screen
// to scroll and the normal colour.
TEST(Console, ColoursScrollRegionAndScreenModeAreSetAndPutBack) {
  const std::string scroll_region = "\x1b[3;24r\x1b[3;1H";  // lines 3 to 24 of 25
  const std::string whole_screen =
      "\x1b"
      "7\x1b[r\x1b"
      "8";
  kova_env env;
  env.write(env.db("MASTER") + "/SOURCE/STARTUP.SRC", ">Hello\r\n");
  auto kova = start_on_pty(env, {"COLOUR=Y"});
  ASSERT_TRUE(kova->wait_for(scroll_region)) << kova->output();
  EXPECT_TRUE(kova->wait_for("\x1b[94mHello\r\n\x1b[0m")) << kova->output();
  ASSERT_TRUE(kova->wait_for("Reassigning input to <stdin>.")) << kova->output();
  kova->send("HIGH\r");
  EXPECT_TRUE(kova->wait_for("\x1b[8;50;80t\x1b[2J\x1b[H")) << kova->output();
  kova->send("EXIT\r");
  ASSERT_TRUE(kova->wait_for("Closing database [USER]")) << kova->output();
  EXPECT_EQ(kova->wait_exit(), 0) << kova->output();
  const std::string end = kova->rest();
  EXPECT_TRUE(in_order(end, {"\x1b[8;25;80t", whole_screen})) << end;
  const std::string after_reset = end.substr(std::min(end.rfind(whole_screen), end.size()));
  EXPECT_FALSE(contains(after_reset, scroll_region)) << end;
  EXPECT_EQ(end.substr(std::min(end.rfind("\x1b["), end.size()), 4), "\x1b[0m") << end;
}

// Waits for the prompt that asks for the next line: a ">" that starts a line,
// perhaps after the sequence with which a line editor turns on bracketed paste.
bool at_prompt(pty_session& kova) {
  while (kova.wait_for(">")) {
    std::string before = kova.output().substr(0, kova.output().size() - kova.rest().size() - 1);
    if (before.ends_with("\x1b[?2004h")) before.resize(before.size() - 8);
    if (before.ends_with("\n") || before.ends_with("\r")) {
      // The line editor prints the prompt before it takes the terminal into
      // raw mode; keys sent in between would reach the terminal's own line
      // discipline instead of the editor.
      return !line_edit_built_in() || kova.wait_for_raw_mode();
    }
  }
  return false;
}

TEST(Console, EditingKeysChangeTheLineBeforeItRuns) {
  if (!line_edit_built_in()) GTEST_SKIP() << "built without line editing";
  struct row {
    const char* name;
    const char* keys;      // typed at the prompt, Enter included
    const char* reported;  // what REPORT shows for the edited line
  };
  const row rows[] = {
      {"left_arrow_inserts", "REPORT BC\x1b[D\x1b[DA\r", "Reported: ABC\r\n"},
      {"ctrl_a_goes_home", "EPORT ONE\x01R\r", "Reported: ONE\r\n"},
      {"home_key", "EPORT HOME\x1b[HR\r", "Reported: HOME\r\n"},
      {"ctrl_e_goes_to_end", "REPORT T\x01\x05WO\r", "Reported: TWO\r\n"},
      {"end_key", "REPORT EN\x01\x1b[FD\r", "Reported: END\r\n"},
      {"backspace",
       "REPORT THREX\x7f"
       "E\r",
       "Reported: THREE\r\n"},
      {"delete_key", "REPORT XFOUR\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D\x1b[3~\r", "Reported: FOUR\r\n"},
      {"ctrl_k_kills_to_end", "REPORT FIVE JUNK\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D\x0b\r",
       "Reported: FIVE\r\n"},
      {"ctrl_u_kills_the_line", "JUNK\x15REPORT SIX\r", "Reported: SIX\r\n"},
      {"ctrl_w_kills_a_word", "REPORT SEVEN JUNK\x17\r", "Reported: SEVEN \r\n"},
  };
  kova_env env;
  auto kova = start_on_pty(env);
  ASSERT_TRUE(kova->wait_for("Reassigning input to <stdin>.")) << kova->output();
  for (const row& c : rows) {
    ASSERT_TRUE(at_prompt(*kova)) << c.name << "\n" << kova->output();
    kova->send(c.keys);
    EXPECT_TRUE(kova->wait_for(c.reported)) << c.name << "\n" << kova->rest();
  }
  kova->send("EXIT\r");
  EXPECT_EQ(kova->wait_exit(), 0);
  // The copy file holds each line as it ran, not the keys that made it.
  std::string copy = env.read(env.copy_file());
  EXPECT_TRUE(contains(copy, ">REPORT ABC\r\n")) << copy;
  EXPECT_FALSE(contains(copy, "\x1b[D")) << copy;
}

TEST(Console, UpRecallsEarlierLinesAndTabCompletes) {
  if (!line_edit_built_in()) GTEST_SKIP() << "built without line editing";
  kova_env env;
  auto kova = start_on_pty(env);
  ASSERT_TRUE(kova->wait_for("Reassigning input to <stdin>.")) << kova->output();
  ASSERT_TRUE(at_prompt(*kova));
  kova->send("REPORT first\r");
  ASSERT_TRUE(kova->wait_for("Reported: FIRST\r\n")) << kova->rest();
  ASSERT_TRUE(at_prompt(*kova));
  kova->send("REPORT second\r");
  ASSERT_TRUE(kova->wait_for("Reported: SECOND\r\n")) << kova->rest();
  ASSERT_TRUE(at_prompt(*kova));
  kova->send("\x1b[A\x1b[A\r");  // two lines back
  EXPECT_TRUE(kova->wait_for("Reported: FIRST\r\n")) << kova->rest();
  ASSERT_TRUE(at_prompt(*kova));
  kova->send("\x1b[A\x1b[A\x1b[A\x1b[B\r");  // back three, forward one
  EXPECT_TRUE(kova->wait_for("Reported: SECOND\r\n")) << kova->rest();
  ASSERT_TRUE(at_prompt(*kova));
  kova->send(
      "\x12"
      "fir\r");  // Ctrl-R searches back for the line holding "fir"
  EXPECT_TRUE(kova->wait_for("Reported: FIRST\r\n")) << kova->rest();

  // Command words and the working database's relation names complete.
  ASSERT_TRUE(at_prompt(*kova));
  kova->send("USE COMPANY\r");
  ASSERT_TRUE(kova->wait_for("Opening database [COMPANY]")) << kova->rest();
  ASSERT_TRUE(kova->wait_for("Reassigning input to <stdin>.")) << kova->rest();
  ASSERT_TRUE(at_prompt(*kova));
  kova->send("descr\tEM\t\r");
  EXPECT_TRUE(kova->wait_for("ENO   (NUMBER)\r\nENAME   (STRING)")) << kova->rest();
  kova->send("EXIT\r");
  EXPECT_EQ(kova->wait_exit(), 0);
}

TEST(Console, HistoryIsKeptAcrossRuns) {
  if (!line_edit_built_in()) GTEST_SKIP() << "built without line editing";
  struct row {
    const char* name;
    const char* word;  // the first run reports it, the second recalls that line
    std::map<std::string, std::string> vars;
    std::string file;  // where the history is kept, "" for nowhere
  };
  kova_env env;
  const row rows[] = {
      {"home", "HOME", {}, env.root() + "/.kova_history"},
      {"kova_history",
       "MOVED",
       {{"KOVA_HISTORY", env.root() + "/elsewhere"}},
       env.root() + "/elsewhere"},
      {"unwritable", "NOWHERE", {{"KOVA_HISTORY", env.root() + "/missing/dir/history"}}, ""},
  };
  for (const row& c : rows) {
    const std::string reported = std::string("Reported: ") + c.word + "\r\n";
    for (int run = 1; run <= 2; ++run) {
      auto kova = start_on_pty(env, {}, c.vars);
      ASSERT_TRUE(kova->wait_for("Reassigning input to <stdin>.")) << c.name;
      ASSERT_TRUE(at_prompt(*kova)) << c.name;
      // The second run goes back past the first run's EXIT to its REPORT line.
      kova->send(run == 1 ? std::string("REPORT ") + c.word + "\r" : "\x1b[A\x1b[A\r");
      if (run == 1 || !c.file.empty()) {
        EXPECT_TRUE(kova->wait_for(reported)) << c.name << " run " << run << "\n" << kova->rest();
      }
      ASSERT_TRUE(at_prompt(*kova)) << c.name << " run " << run << "\n" << kova->rest();
      kova->send("EXIT\r");
      EXPECT_EQ(kova->wait_exit(), 0) << c.name << " run " << run;
      // A history that cannot be kept costs no message.
      std::string out = kova->output();
      EXPECT_FALSE(contains(out.substr(out.find("Reassigning input")), "Error")) << c.name << out;
    }
    if (!c.file.empty()) {
      EXPECT_TRUE(contains(env.read(c.file), c.word)) << c.name;
    }
  }
}

// A relation BIG of the USER database with tuples 1..n (N INTEGER, T STRING),
// long enough that printing it takes a while.
void write_big_relation(const kova_env& env, int n) {
  env.write(env.rel_dir("USER") + "/BIG.FLD", "N\r\nINTEGER\r\nT\r\nSTRING\r\n");
  std::string tuples;
  for (int i = 1; i <= n; ++i) tuples += std::to_string(i) + "\\ROW" + std::to_string(i) + "\\\r\n";
  env.write(env.rel_dir("USER") + "/BIG.REL", tuples);
}

constexpr int big_tuples = 100000;
const std::string last_big_row = "ROW100000";

// Ctrl-C during a command stops it and brings the prompt back; what the
// stopped line was making is taken back, and a script that was running
// stops too. The session goes on.
TEST(Console, InterruptKeyStopsTheRunningLine) {
  struct row {
    const char* name;
    const char* line;     // typed at the prompt
    const char* running;  // shown once the line runs
  };
  const row rows[] = {
      {"print", "PRINT BIG\r", "Relation: BIG\r\n"},
      {"expression", "X = (BIG) PRODUCT (BIG)\r", "X = (BIG) PRODUCT (BIG)\r\n"},
      {"script", "@ LONG\r", ">>PRINT BIG\r\nRelation: BIG\r\n"},
  };
  for (const row& c : rows) {
    kova_env env;
    write_big_relation(env, big_tuples);
    env.write(env.db("USER") + "/SOURCE/LONG.SRC", "PRINT BIG\r\nREPORT after the print\r\n");
    auto kova = start_on_pty(env);
    ASSERT_TRUE(kova->wait_for("Reassigning input to <stdin>.")) << c.name << kova->output();
    ASSERT_TRUE(at_prompt(*kova)) << c.name;
    kova->send(c.line);
    ASSERT_TRUE(kova->wait_for(c.running)) << c.name << "\n" << kova->rest();
    // Ctrl-C goes in while the tuples are flowing (or, for the expression,
    // once it has run a while).
    if (std::string(c.name) == "expression")
      kova->read_for(300);
    else
      ASSERT_TRUE(kova->wait_for("ROW100\r\n")) << c.name;
    kova->send("\x03");
    EXPECT_TRUE(kova->wait_for("Interrupted.\r\n")) << c.name << "\n" << kova->rest();
    ASSERT_TRUE(at_prompt(*kova)) << c.name << "\n" << kova->rest();
    kova->send("REPORT still here\r");
    EXPECT_TRUE(kova->wait_for("Reported: STILL HERE\r\n")) << c.name << "\n" << kova->rest();
    ASSERT_TRUE(at_prompt(*kova)) << c.name;
    kova->send("EXIT\r");
    EXPECT_EQ(kova->wait_exit(), 0) << c.name;
    const std::string& out = kova->output();
    EXPECT_FALSE(contains(out, last_big_row)) << c.name;
    EXPECT_FALSE(contains(out, "Returned.")) << c.name;
    EXPECT_FALSE(contains(out, "Reported: AFTER THE PRINT")) << c.name;
    EXPECT_FALSE(env.exists(env.rel_dir("USER") + "/X.REL")) << c.name;
    EXPECT_TRUE(env.exists(env.rel_dir("USER") + "/BIG.REL")) << c.name;
  }
}

TEST(Console, InterruptKeyAtThePromptClearsTheLine) {
  kova_env env;
  auto kova = start_on_pty(env);
  ASSERT_TRUE(kova->wait_for("Reassigning input to <stdin>."));
  ASSERT_TRUE(at_prompt(*kova));
  kova->send("REPORT DROPPED");
  ASSERT_TRUE(kova->wait_for("DROPPED"));
  kova->send("\x03");
  ASSERT_TRUE(at_prompt(*kova)) << kova->rest();
  kova->send("REPORT KEPT\r");
  EXPECT_TRUE(kova->wait_for("Reported: KEPT\r\n")) << kova->rest();
  kova->send("EXIT\r");
  EXPECT_EQ(kova->wait_exit(), 0);
  EXPECT_FALSE(contains(kova->output(), "Reported: REPORT")) << kova->output();
  EXPECT_FALSE(contains(kova->output(), "Reported: DROPPED")) << kova->output();
  EXPECT_FALSE(contains(kova->output(), "Interrupted.")) << kova->output();
}

// After BREAK the interrupt key ends the program, still in order: the
// session's temporary relations are removed and the terminal is put back.
TEST(Console, InterruptKeyAfterBreakEndsTheProgramInOrder) {
  const std::string whole_screen =
      "\x1b"
      "7\x1b[r\x1b"
      "8";
  for (const char* when : {"at_prompt", "during_print"}) {
    kova_env env;
    write_big_relation(env, big_tuples);
    auto kova = start_on_pty(env);
    ASSERT_TRUE(kova->wait_for("Reassigning input to <stdin>.")) << when;
    ASSERT_TRUE(at_prompt(*kova));
    kova->send("T = (BIG) SELECT (N = '7')\r");
    ASSERT_TRUE(kova->wait_for("T Returned.")) << when << kova->rest();
    ASSERT_TRUE(env.exists(env.rel_dir("USER") + "/T.TMP")) << when;  // a result is temporary
    ASSERT_TRUE(at_prompt(*kova));
    kova->send("BREAK\r");
    ASSERT_TRUE(at_prompt(*kova));
    if (std::string(when) == "during_print") {
      kova->send("PRINT BIG\r");
      ASSERT_TRUE(kova->wait_for("ROW100\r\n")) << when;
    }
    kova->send("\x03");
    EXPECT_EQ(kova->wait_exit(), 1) << when << "\n" << kova->rest();
    EXPECT_TRUE(contains(kova->rest(), "Closing database [USER]")) << when << kova->rest();
    EXPECT_TRUE(contains(kova->rest(), whole_screen)) << when;
    EXPECT_FALSE(env.exists(env.rel_dir("USER") + "/T.REL")) << when;
    EXPECT_TRUE(env.exists(env.rel_dir("USER") + "/BIG.REL")) << when;
  }
}

// PAUSE holds a script until a key on a terminal; from a pipe it takes
// nothing and the script goes straight on.
TEST(Console, PauseWaitsForAKeyOnlyOnATerminal) {
  kova_env env;
  env.write(env.db("USER") + "/SOURCE/P.SRC", "REPORT one\r\nPAUSE\r\nREPORT two\r\n");
  auto kova = start_on_pty(env);
  ASSERT_TRUE(kova->wait_for("Reassigning input to <stdin>."));
  ASSERT_TRUE(at_prompt(*kova));
  kova->send("@ P\r");
  ASSERT_TRUE(kova->wait_for("Reported: ONE\r\n>>PAUSE\r\nPress any key to continue."))
      << kova->rest();
  kova->read_for(200);
  EXPECT_FALSE(contains(kova->rest(), "TWO")) << kova->rest();
  kova->send("x");
  EXPECT_TRUE(kova->wait_for("Reported: TWO\r\n")) << kova->rest();
  ASSERT_TRUE(at_prompt(*kova));
  kova->send("EXIT\r");
  EXPECT_EQ(kova->wait_exit(), 0);

  run_result piped = env.run("@ P\nREPORT three\n");
  EXPECT_TRUE(in_order(piped.out, {"Reported: ONE\n>>PAUSE\n>>REPORT two\n", "Reported: THREE\n"}))
      << piped.out;
  EXPECT_FALSE(contains(piped.out, "Press any key")) << piped.out;
}

// On a terminal with colour on, error lines are light red and the text after
// them normal again; without colour, and in a pipe, they are plain.
TEST(Console, ErrorLinesAreLightRedOnAColourTerminal) {
  const std::string red_error = "\x1b[91mError: #14: Relation not found.\r\n\x1b[0m";
  for (const char* colour : {"COLOUR=Y", "COLOUR=N"}) {
    kova_env env;
    auto kova = start_on_pty(env, {colour});
    ASSERT_TRUE(kova->wait_for("Reassigning input to <stdin>.")) << colour;
    ASSERT_TRUE(kova->wait_for(">")) << colour;
    kova->send("PRINT NOSUCH\r");
    ASSERT_TRUE(kova->wait_for("PRINT NOSUCH\r\n")) << colour;            // the typed line
    ASSERT_TRUE(kova->wait_for("NOSUCH\r\n")) << colour << kova->rest();  // the error's name
    kova->send("EXIT\r");
    EXPECT_EQ(kova->wait_exit(), 0);
    EXPECT_EQ(contains(kova->output(), red_error), std::string(colour) == "COLOUR=Y")
        << colour << "\n"
        << kova->output();
    EXPECT_TRUE(contains(kova->output(), "Error: #14: Relation not found.\r\n")) << colour;
  }
  kova_env env;
  run_result piped = env.run("PRINT NOSUCH\n", {"COLOUR=Y"});
  EXPECT_TRUE(contains(piped.out, "Error: #14: Relation not found.\n")) << piped.out;
  EXPECT_FALSE(contains(piped.out, "\x1b")) << piped.out;
}

// After the terminal changes its size, the scrolling region is set for the
// new size below the two title lines, which are drawn again.
TEST(Console, NewTerminalSizeSetsTheScrollRegionAgain) {
  kova_env env;
  auto kova = start_on_pty(env);
  ASSERT_TRUE(kova->wait_for("\x1b[3;24r")) << kova->output();
  ASSERT_TRUE(kova->wait_for("Reassigning input to <stdin>."));
  ASSERT_TRUE(at_prompt(*kova));
  kova->resize(100, 30);
  EXPECT_TRUE(kova->wait_for("KOVA - An Extensible Relational Algebra Processor.")) << kova->rest();
  EXPECT_TRUE(kova->wait_for("\x1b[3;29r")) << kova->rest();
  kova->send("VER\r");
  EXPECT_TRUE(kova->wait_for("Beta Version #0.10.1\r\n")) << kova->rest();
  kova->send("EXIT\r");
  EXPECT_EQ(kova->wait_exit(), 0);
  EXPECT_EQ(count_of(env.read(env.copy_file()), "KOVA - An Extensible"), 2);  // start and end
}

// HELP pages one page at a time on a terminal; Q or Esc at the page's key
// wait returns to the prompt.
TEST(Console, QuitKeysEndHelpPaging) {
  // An arrow key starts with Esc too; the rest of its sequence must not
  // reach the next line.
  for (const char* key : {"q", "Q", "\x1b", "\x1b[A"}) {
    kova_env env;
    auto kova = start_on_pty(env);
    ASSERT_TRUE(kova->wait_for("Reassigning input to <stdin>."));
    ASSERT_TRUE(at_prompt(*kova));
    kova->send("HELP\r");
    ASSERT_TRUE(kova->wait_for("Press any key to display the next page...")) << kova->rest();
    kova->send(key);
    ASSERT_TRUE(at_prompt(*kova)) << kova->rest();
    kova->send("REPORT clean\r");
    EXPECT_TRUE(kova->wait_for("Reported: CLEAN\r\n")) << kova->rest();
    kova->send("EXIT\r");
    EXPECT_EQ(kova->wait_exit(), 0);
    EXPECT_EQ(count_of(kova->output(), "Press any key to display the next page..."), 1)
        << kova->output();
  }
}

}  // namespace
