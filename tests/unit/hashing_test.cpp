// The hash function, the order of the chains, the refusal of duplicate keys
// and the .HSH file: its exact bytes, its sizes and damaged files.
#include "access/hashing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/heap.h"
#include "support/e2e.h"
#include "support/errors.h"
#include "support/messages.h"
#include "support/settings.h"

namespace {

// The keys come back in the order of the chain itself, with no sorting here, so the tests compare
// order as well as content.
std::vector<std::string> chain_of(const hash_table* table, int chain) {
  std::vector<std::string> keys;
  hashing_chain_keys(table, chain, keys);
  return keys;
}

// One .HSH record as hashing_store lays it out.
std::string record(int chain, const std::string& key, int position) {
  // The zero fill covers what a short key leaves unused, so records can be compared whole. The key
  // starts at byte 2 and the position at byte 257, which leaves room for exactly 255 characters.
  std::string r(hash_record_size, '\0');
  r[0] = static_cast<char>(chain);
  r[1] = static_cast<char>(key.size());
  r.replace(2, key.size(), key);
  // Low byte first: position 999 is 0x3E7, so byte 257 gets 0xE7 and byte 258 gets 3.
  r[257] = static_cast<char>(position & 0xff);
  r[258] = static_cast<char>(position >> 8);
  return r;
}

// The expected chains follow from starting at 0 and taking (h * 128 + code) mod 53 for each
// character. "AB" gives 65 mod 53 = 12, then 12 * 128 + 66 = 1602, again 12 mod 53; "BA" gives 13,
// then 1729 mod 53 = 33. Codes count as unsigned, so "\xff" is 255 mod 53 = 43.
TEST(HashBucket, KeyReadInBase128Modulo53) {
  struct {
    const char* name;
    std::string key;
    int chain;
  } rows[] = {
      {"empty key", "", 0},
      {"one character", "A", 12},
      {"two characters", "AB", 12},
      {"order matters", "BA", 33},
      {"character code above 127", "\xff", 43},
      {"reduced at every step", "ZZZ", 50},
      {"four characters", "KOVA", 15},
      {"longer than one step, codes above 127",
       "\xe9\xe8"
       "ABCDEFGHIJKLMNOPQR\xff",
       12},
      {"the longest key", std::string(255, '\xff'), 47},
  };
  for (const auto& r : rows) EXPECT_EQ(hashing_bucket(r.key), r.chain) << r.name;
}

TEST(HashTable, ChainsStayStrictlyAscending) {
  long before = heap_allocated();
  hash_table* table = nullptr;
  hashing_create(table);
  ASSERT_NE(table, nullptr);
  // All into chain 7, in a shuffled order: prefixes first, codes unsigned.
  for (const char* k : {"M", "\xe9", "AB", "A", "", "ABC", "Z", "a"}) hashing_insert(table, k, 7);
  // A chain number within the table is taken as given: "M" alone would hash to 77 mod 53 = 24, yet
  // it stands in chain 7 with the others.
  EXPECT_EQ(chain_of(table, 7),
            (std::vector<std::string>{"", "A", "AB", "ABC", "M", "Z", "a", "\xe9"}));
  EXPECT_EQ(hashing_count(table), 8);
  // Bucket 54 computes the chain; a chain number outside the table is
  // recomputed too, so the key stays findable.
  hashing_insert(table, "Q", hash_compute_bucket);
  hashing_insert(table, "R", 200);
  EXPECT_EQ(chain_of(table, hashing_bucket("Q")), (std::vector<std::string>{"Q"}));
  // hashing_contains is given no chain number, so "R" has to be where its hash puts it, 82 mod 53
  // = 29.
  EXPECT_TRUE(hashing_contains(table, "R"));
  std::string found;
  EXPECT_TRUE(hashing_lookup(table, "Q", found));
  EXPECT_EQ(found, "Q");
  EXPECT_FALSE(hashing_lookup(table, "QQ", found));
  hashing_dispose(table);
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(heap_allocated(), before) << "every key node is given back";
}

TEST(HashTable, DuplicateKeyIsReportedAndLeftOut) {
  struct {
    const char* name;
    std::vector<std::string> keys;  // inserted in this order, last one a duplicate
  } rows[] = {
      {"at a chain's head", {"A", "A"}},
      {"in the middle", {"", "A", "AB", "A"}},
      {"at the end", {"A", "AB", "AB"}},
      {"the empty key", {"", ""}},
  };
  for (const auto& r : rows) {
    hash_table* table = nullptr;
    hashing_create(table);
    // Comparing i + 1 with the size leaves out the last key without subtracting from an unsigned
    // number. With everything in chain 0, the key values alone decide where in the chain the
    // duplicate is met.
    for (std::size_t i = 0; i + 1 < r.keys.size(); ++i) hashing_insert(table, r.keys[i], 0);
    std::vector<std::string> chain = chain_of(table, 0);
    // Capturing starts only now, so the text compared below is that of the duplicate insertion
    // alone.
    testing::internal::CaptureStdout();
    hashing_insert(table, r.keys.back(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Duplicate entry!\n") << r.name;
    EXPECT_EQ(chain_of(table, 0), chain) << r.name;
    hashing_dispose(table);
  }
}

class HashFile : public testing::Test {
 protected:
  void SetUp() override { saved_ = use_test_messages(env_.data()); }
  // A test's main table is disposed here, so a test disposes only the further tables it loads. The
  // settings outlive the fixture, so the old data directory has to be put back for later tests.
  void TearDown() override {
    hashing_dispose(table_);
    settings.data_dir = saved_;
  }
  std::string path(const std::string& name) const { return env_.root() + "/" + name; }

  kova_env env_;
  std::string saved_;
  hash_table* table_ = nullptr;
};

TEST_F(HashFile, StoreWritesEachKeyAsOneRecordInChainOrder) {
  hashing_create(table_);
  // "A" and "\x0c" share chain 12 ("\x0c" sorts first); "" is chain 0.
  for (const char* k : {"A", "", "\x0c"}) hashing_insert(table_, k, hash_compute_bucket);
  hashing_store(table_, path("T.HSH"));
  // Chains are written in ascending number and positions start again at 1 in each. Comparing the
  // whole file also rules out a header or trailer.
  std::string expected = record(0, "", 1) + record(12, "\x0c", 1) + record(12, "A", 2);
  EXPECT_EQ(env_.read(path("T.HSH")), expected);

  hash_table* loaded = nullptr;
  hashing_load(loaded, path("T.HSH"));
  for (int b = 0; b < hash_chains; ++b) EXPECT_EQ(chain_of(loaded, b), chain_of(table_, b)) << b;
  hashing_dispose(loaded);
}

TEST_F(HashFile, EmptyTableIsAnEmptyFile) {
  hashing_create(table_);
  hashing_store(table_, path("E.HSH"));
  EXPECT_EQ(env_.size(path("E.HSH")), 0);
  hashing_load(table_, path("E.HSH"));
  ASSERT_NE(table_, nullptr);
  EXPECT_EQ(hashing_count(table_), 0);
}

TEST_F(HashFile, RoundTripOfManyKeys) {
  hashing_create(table_);
  // 7919 and 2000 have no common factor, so the remainder takes each value from 0 to 1999 once:
  // KEY0, KEY1919, KEY1838 and so on. The keys are therefore distinct, yet arrive unsorted.
  for (int i = 0; i < 2000; ++i)
    hashing_insert(table_, "KEY" + std::to_string(i * 7919 % 2000), 54);
  hashing_store(table_, path("M.HSH"));
  EXPECT_EQ(env_.size(path("M.HSH")), 2000L * hash_record_size);
  hash_table* loaded = nullptr;
  hashing_load(loaded, path("M.HSH"));
  EXPECT_EQ(hashing_count(loaded), 2000);
  for (int b = 0; b < hash_chains; ++b) EXPECT_EQ(chain_of(loaded, b), chain_of(table_, b)) << b;
  hashing_dispose(loaded);
}

// "A" belongs in chain 12 and "B" in chain 13; 53 is just past the last chain. The records that
// put "A" in chains 5 and 0 both lead to chain 12, where the second is a duplicate, hence a count
// of 1.
TEST_F(HashFile, DamagedFilesLoadWhatTheyCan) {
  struct {
    const char* name;
    std::string content;
    std::vector<std::string> present;  // keys found after the load
    long count;
  } rows[] = {
      {"position field ignored", record(12, "A", 999) + record(0, "", 0), {"A", ""}, 2},
      {"chain out of range recomputed", record(99, "A", 1) + record(53, "B", 1), {"A", "B"}, 2},
      {"chain of another key recomputed", record(5, "A", 1) + record(0, "A", 1), {"A"}, 1},
      {"cut-off last record left out",
       record(12, "A", 1) + record(13, "B", 1).substr(0, 100),
       {"A"},
       1},
      {"records out of order", record(12, "A", 1) + record(12, "\x0c", 2), {"A", "\x0c"}, 2},
      {"a key twice", record(12, "A", 1) + record(12, "A", 2), {"A"}, 1},
  };
  // Every row loads into the same table_, so the counts agree only if a load replaces the earlier
  // keys instead of adding to them.
  for (const auto& r : rows) {
    env_.write(path("D.HSH"), r.content);
    testing::internal::CaptureStdout();
    hashing_load(table_, path("D.HSH"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(hashing_count(table_), r.count) << r.name;
    for (const auto& k : r.present) EXPECT_TRUE(hashing_contains(table_, k)) << r.name;
    // Chain 12 is where "A" and "\x0c" meet. is_sorted accepts equal neighbours, so a key kept
    // twice would show in the count, not here.
    std::vector<std::string> chain = chain_of(table_, 12);
    EXPECT_TRUE(std::is_sorted(chain.begin(), chain.end())) << r.name;
  }
}

// A failed open still hands the caller a table, empty but not null, and the message names the full
// path.
TEST_F(HashFile, UnopenableFileGivesErrorAndAnEmptyTable) {
  testing::internal::CaptureStdout();
  hashing_load(table_, path("MISSING.HSH"));
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(table_, nullptr);
  EXPECT_EQ(hashing_count(table_), 0);
  EXPECT_NE(out.find("File: " + path("MISSING.HSH")), std::string::npos) << out;
}

}  // namespace
