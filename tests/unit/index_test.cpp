// The B-tree of an index (insertion, split, ordered walk, disposal), the key
// comparison and the descriptor list.
#include "access/index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/heap.h"
#include "support/e2e.h"
#include "support/errors.h"
#include "support/messages.h"
#include "support/settings.h"

namespace {

// Secondary values are not set here; a test that needs them sets them on the returned key. The
// position doubles as a tag that tells equal keys apart in a walk.
idx_key key_of(const std::string& v1, const std::string& v2 = "", file_pos position = 0) {
  idx_key k;
  key_set_value(k, key_primary1, v1);
  key_set_value(k, key_primary2, v2);
  k.position = position;
  return k;
}

// Every key of the tree in walk order, as "value@position".
std::vector<std::string> walk(idx_node* root) {
  std::vector<std::string> seen;
  // The walk's state lives in slot and stack, which tree_first and tree_next both update, so the
  // same two variables must be handed from call to call.
  np_stack* stack = np_create_stack();
  int slot = 0;
  for (idx_node* n = tree_first(root, slot, stack); n != nullptr; n = tree_next(n, slot, stack))
    seen.push_back(std::string(key_primary(n->keys[slot], 1)) + "@" +
                   std::to_string(n->keys[slot].position));
  // For an empty tree nothing is asserted about the stack; the dispose call after this block deals
  // with one that is still there.
  if (root != nullptr) {
    EXPECT_EQ(stack, nullptr) << "the walk disposes its stack at the end";
  }
  np_stack_dispose(stack);
  return seen;
}

std::vector<std::string> node_values(const idx_node* n) {
  std::vector<std::string> v;
  // Keys count from 1 but children from 0, so children[i - 1] holds what comes before keys[i] and
  // children[i] what comes after it.
  for (int i = 1; i <= n->count; ++i) v.emplace_back(key_primary(n->keys[i], 1));
  return v;
}

// Following the leftmost children is enough, because all leaves of a B-tree lie on the same level.
int depth(const idx_node* n) {
  return n == nullptr ? 0 : 1 + depth(n->children[0]);
}

// Starting from a null root, keyinsert makes the first node itself. After the split the middle key
// C stands alone in the root, with A and B to its left and D and E to its right.
TEST(IndexTree, FiveKeysSplitIntoRootAndTwoLeaves) {
  long before = heap_allocated();
  idx_node* root = nullptr;
  for (const char* v : {"A", "B", "C", "D", "E"}) keyinsert(key_of(v), root);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(node_values(root), (std::vector<std::string>{"C"}));
  ASSERT_NE(root->children[0], nullptr);
  ASSERT_NE(root->children[1], nullptr);
  EXPECT_EQ(node_values(root->children[0]), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(node_values(root->children[1]), (std::vector<std::string>{"D", "E"}));
  tree_dispose(root);
  EXPECT_EQ(root, nullptr);
  EXPECT_EQ(heap_allocated(), before);
}

TEST(IndexTree, WalksInKeyOrder) {
  struct row {
    const char* name;
    std::vector<std::string> values;
    std::vector<std::string> expected;  // "value@position", position = insertion number
  };
  std::vector<std::string> ascending, ascending_walk, descending, descending_walk;
  for (int i = 0; i < 17; ++i) {
    // Two characters and a terminator: i = 0 gives "A0", i = 9 gives "A9" and i = 16 gives "B6",
    // so text order is also insertion order.
    char v[3] = {static_cast<char>('A' + i / 10), static_cast<char>('0' + i % 10), 0};
    ascending.push_back(v);
    ascending_walk.push_back(std::string(v) + "@" + std::to_string(i));
  }
  for (int i = 40; i > 0; --i) {
    // The leading zero is needed because keys compare as text; without it "10" would come before
    // "9".
    std::string v = (i < 10 ? "0" : "") + std::to_string(i);
    descending.push_back(v);
  }
  // "40" goes in first and gets position 0, so value i has position 40 - i: the walk starts with
  // "01@39" and ends with "40@0".
  for (int i = 1; i <= 40; ++i)
    descending_walk.push_back((i < 10 ? "0" : "") + std::to_string(i) + "@" +
                              std::to_string(40 - i));
  const row rows[] = {
      {"empty tree", {}, {}},
      {"equal keys stay in insertion order",
       {"X", "X", "X", "X", "X"},
       {"X@0", "X@1", "X@2", "X@3", "X@4"}},
      {"numbers compare as text", {"10", "9", "100"}, {"10@0", "100@2", "9@1"}},
      {"17 ascending keys, three levels", ascending, ascending_walk},
      {"40 descending keys", descending, descending_walk},
      {"equal keys among others, split across nodes",
       {"M", "B", "M", "Z", "M", "A", "M", "M", "C"},
       {"A@5", "B@1", "C@8", "M@0", "M@2", "M@4", "M@6", "M@7", "Z@3"}},
  };
  for (const row& r : rows) {
    long before = heap_allocated();
    idx_node* root = nullptr;
    // The insertion number becomes the position, which lets the expected walk show that equal keys
    // keep their order: the five M keys must come out as 0, 2, 4, 6, 7.
    for (std::size_t i = 0; i < r.values.size(); ++i)
      keyinsert(key_of(r.values[i], "", static_cast<file_pos>(i)), root);
    EXPECT_EQ(walk(root), r.expected) << r.name;
    // The depth check is selected by the row's name, so that row must keep the words "three
    // levels" when it is renamed.
    if (std::string(r.name).find("three levels") != std::string::npos) {
      EXPECT_EQ(depth(root), 3) << r.name;
    }
    tree_dispose(root);
    EXPECT_EQ(heap_allocated(), before) << r.name;
  }
}

TEST(IndexTree, KeyComparison) {
  // Two primary attributes: each of (1, 5) and (2, 3) is less than the other.
  EXPECT_TRUE(key_less(key_of("1", "5"), key_of("2", "3")));
  // One smaller attribute is enough: 1 < 2 decides the check above and 3 < 5 this one. key_less is
  // thus no strict ordering once two primary attributes are in use.
  EXPECT_TRUE(key_less(key_of("2", "3"), key_of("1", "5")));
  EXPECT_FALSE(key_less(key_of("A"), key_of("A")));
  EXPECT_TRUE(key_less(key_of("A"), key_of("AB")));
  EXPECT_FALSE(key_less(key_of("b"), key_of("B")));
  // With empty secondary keys no two keys are the same.
  EXPECT_FALSE(key_same(key_of("A"), key_of("A")));
  EXPECT_FALSE(key_same(key_of("A"), key_of("B")));
  idx_key a = key_of("A", "X");
  idx_key b = key_of("A", "Y");
  key_set_value(a, key_secondary1, "S");
  key_set_value(b, key_secondary1, "S");
  key_set_value(a, key_secondary2, "1");
  key_set_value(b, key_secondary2, "2");
  // The second values differ in both groups, "X" against "Y" and "1" against "2". One equal
  // primary value and one equal secondary value suffice.
  EXPECT_TRUE(key_same(a, b));

  // Whichever comes second is placed by the comparisons made on its way down.
  idx_node* root = nullptr;
  keyinsert(key_of("1", "5", 0), root);
  keyinsert(key_of("2", "3", 1), root);
  ASSERT_EQ(root->count, 2);
  // (2, 3) went in second, but it is less than (1, 5) by its second attribute and so takes the
  // first slot.
  EXPECT_EQ(root->keys[1].position, 1);
  tree_dispose(root);
}

TEST(IndexTree, DuplicateKeyIsRefused) {
  idx_node* root = nullptr;
  // One primary and one secondary value equal: the same key.
  idx_key a = key_of("A", "X");
  key_set_value(a, key_secondary1, "S");
  key_set_value(a, key_secondary2, "1");
  idx_key b = key_of("A", "Y");
  key_set_value(b, key_secondary1, "S");
  key_set_value(b, key_secondary2, "2");
  keyinsert(a, root);
  testing::internal::CaptureStdout();
  // The two keys agree only in "A" and "S", which key_same already counts as equal. The refusal is
  // reported on standard output and leaves the node with its one key.
  keyinsert(b, root);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Error: inserting duplicate key"), std::string::npos);
  EXPECT_EQ(root->count, 1);
  tree_dispose(root);
}

// 70000 does not fit in 16 bits and 5000000000 does not fit in 32, so a narrower position anywhere
// on the way through the tree would change the printed value.
TEST(IndexTree, WideTuplePositionsAreKept) {
  idx_node* root = nullptr;
  keyinsert(key_of("B", "", 70000), root);
  keyinsert(key_of("A", "", 5000000000LL), root);
  EXPECT_EQ(walk(root), (std::vector<std::string>{"A@5000000000", "B@70000"}));
  tree_dispose(root);
}

// A data directory with an error file, so that errorproc can report.
class IndexList : public testing::Test {
 protected:
  void SetUp() override { saved_ = use_test_messages(env_.data()); }
  void TearDown() override {
    list_free();
    settings.data_dir = saved_;
  }
  // Names are placed from element 1 on, and both arrays are cleared first so that unused elements
  // hold no leftover text. The secondary names stay cleared.
  idx_ref_node* add(const std::string& rel, const std::string& key1, const std::string& key2 = "") {
    bstr<25> primary[3];
    bstr<25> secondary[3];
    key_names_clear(primary);
    key_names_clear(secondary);
    primary[1] = key1;
    primary[2] = key2;
    return index_register(list_, nullptr, rel, primary, secondary, nullptr);
  }
  std::vector<std::string> order() const {
    std::vector<std::string> v;
    for (idx_ref_node* d = list_->first; d != nullptr; d = d->next)
      v.push_back(d->indexed_relation + ":" + d->primary_keys[1]);
    return v;
  }
  void list_free() {
    if (list_ == nullptr) return;
    for (idx_ref_node* d = list_->first; d != nullptr;) {
      // The link has to be read before the node is deleted. After list_free the list must be
      // created anew before it is used again, as the search test does for each row.
      idx_ref_node* next = d->next;
      heap_delete(d);
      d = next;
    }
    heap_delete(list_);
  }

  // The test framework builds a new fixture object for each test, so each one starts with its own
  // empty list.
  idx_struct* list_ = creade_idx_struct();
  kova_env env_;
  std::string saved_;
};

TEST_F(IndexList, DescriptorsOfARelationStandTogether) {
  add("R", "C");
  add("S", "B");
  add("R", "A");
  add("T", "X");
  add("R", "E");
  add("S", "A");
  // R's descriptors were added as C, A, E with others in between, yet they stand side by side and
  // sorted by key name.
  EXPECT_EQ(order(), (std::vector<std::string>{"R:A", "R:C", "R:E", "S:A", "S:B", "T:X"}));
  EXPECT_EQ(list_->count, 6);
  // order() follows only the next links, so the prev links are checked separately.
  for (idx_ref_node* d = list_->first; d != nullptr; d = d->next)
    if (d->next != nullptr) {
      EXPECT_EQ(d->next->prev, d);
    }

  std::vector<std::string> found;
  // index_find gives the first descriptor of the relation and index_find_next the following one of
  // the same relation, then null. That works only because the group is contiguous.
  for (idx_ref_node* d = index_find(list_, "R"); d != nullptr; d = index_find_next(d))
    found.push_back(d->primary_keys[1]);
  EXPECT_EQ(found, (std::vector<std::string>{"A", "C", "E"}));
  EXPECT_EQ(index_find(list_, "U"), nullptr);
  EXPECT_EQ(index_find(nullptr, "R"), nullptr);
  EXPECT_EQ(index_find_next(index_find(list_, "T")), nullptr);
}

// With n descriptors in front, the target is number n + 1. So 19 puts it 20th, within the limit;
// 20 makes it 21st, which is reported but still returned; 21 makes it 22nd, and the search gives
// up with null.
TEST_F(IndexList, SearchPassesAtMostTwentyDescriptors) {
  struct row {
    const char* name;
    int before;           // descriptors of other relations in front
    bool error_expected;  // error 999 "idx"
    bool found;
  };
  const row rows[] = {
      {"20th is found quietly", 19, false, true},
      {"21st is still found, with error 999", 20, true, true},
      {"22nd is never found", 21, true, false},
  };
  for (const row& r : rows) {
    list_free();
    list_ = creade_idx_struct();
    // Counting from 100 keeps the names at three digits, and all of them differ from "TARGET",
    // which is added last.
    for (int i = 0; i < r.before; ++i) add("A" + std::to_string(100 + i), "K");
    add("TARGET", "K");
    testing::internal::CaptureStdout();
    idx_ref_node* d = index_find(list_, "TARGET");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(d != nullptr, r.found) << r.name;
    EXPECT_EQ(out.find("#999") != std::string::npos, r.error_expected) << r.name << ": " << out;
    if (r.error_expected) {
      EXPECT_NE(out.find("idx"), std::string::npos) << r.name;
    }
  }
}

// Popping an empty stack is reported and returns null instead of ending the program, and the stack
// can still be disposed afterwards.
TEST_F(IndexList, EmptyStackPopIsReported) {
  np_stack* stack = np_create_stack();
  int slot = 7;
  testing::internal::CaptureStdout();
  EXPECT_EQ(np_pop_stack(stack, slot), nullptr);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Attempt pop empty stack"), std::string::npos);
  np_stack_dispose(stack);
  EXPECT_EQ(stack, nullptr);
}

}  // namespace
