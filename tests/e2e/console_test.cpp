// The program on a terminal: what a user typing at the prompt sees. Each test
// drives the real program on a pseudo-terminal.
#include <gtest/gtest.h>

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

}  // namespace
