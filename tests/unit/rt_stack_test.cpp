// The run-time stacks: order, counts, the empty-stack errors and the trace
// lines of a parse-node push.
#include "eval/rt_stack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/heap.h"
#include "support/errors.h"
#include "support/messages.h"
#include "support/settings.h"

namespace {


// Splits at line feeds and drops one carriage return from a line's end, so the comparison holds
// whichever line end was printed. Text ending in a newline gives no extra empty string, because
// getline finds nothing after it.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// Turns a number into a pointer value with no node behind it. It serves for comparing identity and
// must not be dereferenced.
parse_node* fake_node(int n) {
  return reinterpret_cast<parse_node*>(static_cast<std::uintptr_t>(n));
}
// Relations the stack only links to; it reads nothing of them but the name.
relation* fake_relation(int n) {
  // The array is static so that the returned pointers stay good after the call. Dividing by 8 maps
  // 8, 16 and 24 to slots 1, 2 and 3, so the same n gives the same address again; n has to stay
  // below 32.
  static relation relations[4];
  relations[n / 8].name = "R" + std::to_string(n);
  return &relations[n / 8];
}

class RtStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    use_test_messages_once();
    settings.trace = false;
    // Taken after the messages are set up, so the comparison in TearDown covers what the test body
    // allocates.
    heap_before = heap_allocated();
  }
  void TearDown() override {
    // A failed ASSERT leaves the body early, possibly with the trace still on, so it is switched
    // off here as well.
    settings.trace = false;
    EXPECT_EQ(heap_allocated(), heap_before) << "cells or headers leaked";
  }
  long heap_before = 0;
};

// Three pushes and three pops leave the stack empty, so the fourth pop has to return null, print
// the error with its own name and leave the count at 0 rather than -1. Dispose then sets the
// caller's pointer to null.
TEST_F(RtStackTest, BothFamiliesPopNewestFirstAndReportTheFourthPop) {
  {
    pt_stack* s = pt_create_stack();
    ASSERT_NE(s, nullptr);
    for (int i = 1; i <= 3; ++i) pt_push_stack(s, fake_node(i * 8));
    EXPECT_EQ(s->count, 3);
    for (int i = 3; i >= 1; --i) EXPECT_EQ(pt_pop_stack(s), fake_node(i * 8)) << i;
    EXPECT_TRUE(pt_stack_empty(s));
    // Capturing starts after the good pops, so the text searched below comes from the failing one.
    testing::internal::CaptureStdout();
    EXPECT_EQ(pt_pop_stack(s), nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Error: #21: message 21"), std::string::npos) << out;
    EXPECT_NE(out.find("(pt_pop_stack)"), std::string::npos) << out;
    EXPECT_EQ(s->count, 0);
    pt_stack_dispose(s);
    EXPECT_EQ(s, nullptr);
  }
  {
    rtion_stack* s = rtion_create_stack();
    ASSERT_NE(s, nullptr);
    for (int i = 1; i <= 3; ++i) rtion_push_stack(s, fake_relation(i * 8));
    EXPECT_EQ(s->count, 3);
    for (int i = 3; i >= 1; --i) EXPECT_EQ(rtion_pop_stack(s), fake_relation(i * 8)) << i;
    testing::internal::CaptureStdout();
    EXPECT_EQ(rtion_pop_stack(s), nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("(rtion_pop_stack)"), std::string::npos) << out;
    EXPECT_EQ(s->count, 0);
    rtion_stack_dispose(s);
    EXPECT_EQ(s, nullptr);
  }
}

// The node pointers lead to no object, so a clear that touched the items would fail here; cells
// left behind show up in TearDown's heap count.
TEST_F(RtStackTest, ClearFreesCellsButNotItemsAndNilItemsAreKept) {
  pt_stack* p = pt_create_stack();
  pt_push_stack(p, nullptr);
  pt_push_stack(p, fake_node(8));
  pt_stack_clear(p);
  EXPECT_EQ(p, nullptr);

  rtion_stack* r = rtion_create_stack();
  rtion_push_stack(r, nullptr);
  rtion_push_stack(r, fake_relation(8));
  EXPECT_EQ(r->count, 2);
  EXPECT_EQ(rtion_pop_stack(r), fake_relation(8));
  // This null is the stored item, not the empty-stack answer: two items were pushed and one
  // popped. Callers can tell the two apart by testing for empty before they pop.
  EXPECT_EQ(rtion_pop_stack(r), nullptr);
  EXPECT_TRUE(rtion_stack_empty(r));
  rtion_push_stack(r, fake_relation(16));
  rtion_stack_clear(r);
  EXPECT_EQ(r, nullptr);
}

TEST_F(RtStackTest, DisposeOfNoStackReportsAndStaysNil) {
  struct row {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; each makes its
    // own null stack.
    void (*dispose)();
    const char* extra;
  };
  const row rows[] = {
      {"pt",
       [] {
         pt_stack* s = nullptr;
         pt_stack_dispose(s);
       },
       "(pt_stack_dispose)"},
      {"rtion",
       [] {
         rtion_stack* s = nullptr;
         rtion_stack_dispose(s);
       },
       "(rtion_stack_dispose)"},
  };
  for (const row& r : rows) {
    testing::internal::CaptureStdout();
    r.dispose();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Error: #21: message 21"), std::string::npos) << r.name << ": " << out;
    EXPECT_NE(out.find(r.extra), std::string::npos) << r.name << ": " << out;
  }
}

TEST_F(RtStackTest, ParseNodePushTracesItsSteps) {
  pt_stack* p = pt_create_stack();
  settings.trace = true;
  testing::internal::CaptureStdout();
  pt_push_stack(p, fake_node(8));
  std::string traced = testing::internal::GetCapturedStdout();
  // The whole output is compared, so an extra or missing trace line fails too.
  EXPECT_EQ(lines(traced),
            (std::vector<std::string>{"Populating stack...", "Beep", "Beep", "Beep", "Done."}));

  // Created before the capture starts, so the empty output expected below is that of the push
  // alone.
  rtion_stack* r = rtion_create_stack();
  testing::internal::CaptureStdout();
  rtion_push_stack(r, fake_relation(8));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a relation push traces nothing";
  settings.trace = false;
  pt_stack_clear(p);
  rtion_stack_clear(r);
}

}  // namespace
