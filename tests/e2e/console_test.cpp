// The program on a terminal: what a user typing at the prompt sees. Each test
// drives the real program on a pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

}  // namespace
