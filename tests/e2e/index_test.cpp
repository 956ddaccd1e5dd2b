// Indexes from the prompt: SPECIDX, INDEXES, IDXPRINT, IDXSTORE and their
// reading back at USE, and the sort-merge join.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e.h"
#include "support/text.h"

namespace {

// One listing line: each value but the last fills a 26-character cell, and
// one that fills it or runs past it is followed by one blank.
std::string row(const std::vector<std::string>& values) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    line += values[i];
    if (i + 1 < values.size())
      line += std::string(values[i].size() < 26 ? 26 - values[i].size() : 1, ' ');
  }
  return line;
}

// A relation of the USER database written straight into its files.
void put_relation(const kova_env& env, const std::string& name,
                  const std::vector<std::string>& attributes,
                  const std::vector<std::vector<std::string>>& tuples) {
  std::string fld, rel;
  for (const std::string& a : attributes) fld += a + "\r\nSTRING\r\n";
  for (const auto& t : tuples) {
    for (const std::string& v : t) rel += v + "\\";
    rel += "\r\n";
  }
  env.write(env.rel_dir("USER") + "/" + name + ".FLD", fld);
  env.write(env.rel_dir("USER") + "/" + name + ".REL", rel);
}

// The screen lines with the prompt that stands in front of the first output
// line of each command removed.
std::vector<std::string> screen_lines(const std::string& out) {
  std::vector<std::string> lines = lines_of(out);
  for (std::string& l : lines)
    while (!l.empty() && l[0] == '>') l.erase(0, 1);
  return lines;
}

// The lines that follow the first line equal to start (after its prompt), up
// to the next prompt or empty line.
std::vector<std::string> lines_after(const std::string& out, const std::string& start) {
  std::vector<std::string> raw = lines_of(out);
  std::vector<std::string> all = screen_lines(out);
  std::vector<std::string> got;
  int at = find_line(all, start);
  if (at < 0) return got;
  for (std::size_t i = at + 1; i < raw.size(); ++i) {
    if (raw[i].empty() || raw[i][0] == '>') break;
    got.push_back(raw[i]);
  }
  return got;
}

class IndexCommands : public testing::Test {
 protected:
  void SetUp() override {
    put_relation(env, "EMP", {"ENO", "NAME", "DNO"},
                 {{"1", "SMITH", "20"}, {"2", "JONES", "10"}, {"3", "BROWN", "9"}});
  }
  kova_env env;
};

TEST_F(IndexCommands, SpecidxBuildsListsAndPrintsInKeyOrder) {
  run_result r = env.run(
      "SPECIDX EMP DNO\nINDEXES\nIDXPRINT EMP DNO\nADD EMP\n4\nGREEN\n05\nN\n"
      "IDXPRINT EMP DNO\nEXIT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(in_order(r.out, {"--- Building Index for EMP ---", row({"1", "SMITH", "20"}),
                               row({"2", "JONES", "10"}), row({"3", "BROWN", "9"})}))
      << r.out;
  std::vector<std::string> lines = screen_lines(r.out);
  int at = find_line(lines, "1 -> Relation: EMP");
  ASSERT_GE(at, 0) << r.out;
  ASSERT_LT(at + 5, static_cast<int>(lines.size()));
  EXPECT_EQ(lines[at + 1], "1 -> Primary Key #1: DNO");
  EXPECT_EQ(lines[at + 2], "1 -> Primary Key #2: ");
  EXPECT_EQ(lines[at + 3], "1 -> Secondary Key #1: ");
  EXPECT_EQ(lines[at + 4], "1 -> Secondary Key #2: ");
  EXPECT_EQ(lines[at + 5], "");

  // Values compare as text: 10, 20, 9; a tuple added later takes its place.
  EXPECT_TRUE(in_order(
      r.out, {"1 -> Relation: EMP", row({"2", "JONES", "10"}), row({"1", "SMITH", "20"}),
              row({"3", "BROWN", "9"}), "Enter data for field ENO: ", row({"4", "GREEN", "05"}),
              row({"2", "JONES", "10"}), row({"1", "SMITH", "20"}), row({"3", "BROWN", "9"})}))
      << r.out;
}

TEST_F(IndexCommands, StoredIndexesReadBackAtUse) {
  run_result r = env.run(
      "SPECIDX EMP DNO\nSPECIDX EMP NAME\nIDXSTORE\nUSE MASTER\nUSE USER\nINDEXES\n"
      "IDXPRINT EMP NAME\nEXIT\n",
      {"DEBUG=Y"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "--- Storing Indexes ---")) << r.out;
  std::string dir = env.rel_dir("USER");
  for (const char* f : {"/EMP.I01", "/EMP.I02"}) EXPECT_EQ(env.size(dir + f), 3 * 1026) << f;
  EXPECT_EQ(env.read(dir + "/EMP.D01"), "EMP\r\nDNO\r\n\r\n\r\n\r\n");
  EXPECT_EQ(env.read(dir + "/EMP.D02"), "EMP\r\nNAME\r\n\r\n\r\n\r\n");

  // Key records: position low byte first, then length-prefixed values.
  std::string keys = env.read(dir + "/EMP.I01");
  ASSERT_EQ(keys.size(), 3u * 1026);
  const std::string first_line = "1\\SMITH\\20\\\r\n";
  EXPECT_EQ(static_cast<unsigned char>(keys[0]), first_line.size());  // JONES, the 2nd line
  EXPECT_EQ(keys[1], 0);
  EXPECT_EQ(keys[2], 2);
  EXPECT_EQ(keys.substr(3, 2), "10");
  EXPECT_EQ(keys[258], 0);

  // After USE the indexes are back: two descriptors, the same order.
  int after_use = static_cast<int>(r.out.rfind("2 -> Relation: EMP"));
  ASSERT_NE(after_use, static_cast<int>(std::string::npos)) << r.out;
  std::string tail = r.out.substr(after_use);
  EXPECT_TRUE(in_order(
      tail, {row({"3", "BROWN", "9"}), row({"2", "JONES", "10"}), row({"1", "SMITH", "20"})}))
      << r.out;
  EXPECT_TRUE(contains(r.out, " Memory Leakage: 0")) << r.out;
}

// Only IDXSTORE writes an index: what was indexed since is not on disk.
TEST_F(IndexCommands, TuplesAddedAfterStoreAreLostAtReopen) {
  run_result r = env.run(
      "SPECIDX EMP DNO\nIDXSTORE\nADD EMP\n4\nGREEN\n05\nN\nUSE MASTER\nUSE USER\n"
      "IDXPRINT EMP DNO\nADD EMP\n5\nWHITE\n06\nN\nIDXSTORE\nUSE MASTER\nUSE USER\n"
      "IDXPRINT EMP DNO\nEXIT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  std::size_t reopened = r.out.find("Closing database [MASTER]");
  ASSERT_NE(reopened, std::string::npos) << r.out;
  std::vector<std::string> first = lines_after(r.out.substr(reopened), row({"2", "JONES", "10"}));
  EXPECT_EQ(first, (std::vector<std::string>{row({"1", "SMITH", "20"}), row({"3", "BROWN", "9"})}))
      << r.out;
  std::size_t second = r.out.rfind(row({"5", "WHITE", "06"}));
  ASSERT_NE(second, std::string::npos) << r.out;
  EXPECT_FALSE(contains(r.out.substr(second), row({"4", "GREEN", "05"}))) << r.out;
  EXPECT_EQ(env.size(env.rel_dir("USER") + "/EMP.I01"), 4 * 1026);
}

// A renamed relation takes its indexes along; a new relation of the old
// name has none and does not read the renamed one's positions.
TEST_F(IndexCommands, RenamedRelationKeepsItsIndexes) {
  run_result r = env.run(
      "SPECIDX EMP DNO\nRENAME (EMP) (STAFF)\nCREATE RELATION EMP X STRING\n"
      "ADD EMP\nQQQQQQQQQQQQQQQQ\nN\nADD STAFF\n4\nGREEN\n05\nN\n"
      "IDXPRINT EMP DNO\nIDXPRINT STAFF DNO\nEXIT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(count_of(r.out, "No such index."), 1) << r.out;
  EXPECT_EQ(count_of(r.out, "QQQQQQQQQQQQQQQQ"), 1) << r.out;  // the typed value's echo alone
  EXPECT_TRUE(
      in_order(r.out, {"No such index.", row({"4", "GREEN", "05"}), row({"2", "JONES", "10"}),
                       row({"1", "SMITH", "20"}), row({"3", "BROWN", "9"})}))
      << r.out;
}

// An index on an attribute that is renamed goes on ordering the tuples
// written afterwards by their values, under the attribute's new name.
TEST_F(IndexCommands, RenamedAttributeKeepsItsIndex) {
  run_result r = env.run(
      "SPECIDX EMP DNO\nRENAME (EMP.DNO) (DEPTNO)\nADD EMP\n4\nGREEN\n15\nN\n"
      "IDXPRINT EMP DEPTNO\nINDEXES\nEXIT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_FALSE(contains(r.out, "No such index.")) << r.out;
  EXPECT_TRUE(in_order(r.out, {row({"2", "JONES", "10"}), row({"4", "GREEN", "15"}),
                               row({"1", "SMITH", "20"}), row({"3", "BROWN", "9"})}))
      << r.out;
  EXPECT_TRUE(contains(r.out, "1 -> Primary Key #1: DEPTNO")) << r.out;
}

// Renaming an attribute the index is not on leaves the index's keys alone.
TEST_F(IndexCommands, RenamedOtherAttributeLeavesTheIndexKeys) {
  run_result r = env.run("SPECIDX EMP DNO\nRENAME (EMP.NAME) (WHO)\nINDEXES\nEXIT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(lines_after(r.out, "1 -> Relation: EMP"),
            (std::vector<std::string>{"1 -> Primary Key #1: DNO", "1 -> Primary Key #2: ",
                                      "1 -> Secondary Key #1: ", "1 -> Secondary Key #2: "}))
      << r.out;
}

TEST_F(IndexCommands, DamagedIndexFiles) {
  run_result first = env.run("SPECIDX EMP DNO\nIDXSTORE\nEXIT\n");
  ASSERT_EQ(first.code, 0) << first.out;
  std::string dir = env.rel_dir("USER");
  std::string keys = env.read(dir + "/EMP.I01");
  ASSERT_EQ(keys.size(), 3u * 1026);

  // A short final record is left out and reported; the rest still works.
  env.write(dir + "/EMP.I01", keys.substr(0, 2 * 1026 + 100));
  run_result cut = env.run("USE MASTER\nUSE USER\nIDXPRINT EMP DNO\nEXIT\n");
  EXPECT_EQ(cut.code, 0) << cut.out;
  EXPECT_TRUE(contains(cut.out, "incomplete key record")) << cut.out;
  EXPECT_TRUE(in_order(cut.out, {row({"2", "JONES", "10"}), row({"1", "SMITH", "20"})})) << cut.out;
  EXPECT_FALSE(contains(cut.out, row({"3", "BROWN", "9"}))) << cut.out;

  // A descriptor cut inside a pair of key names: the names it holds are read
  // in their places, the missing ones stay empty.
  struct descriptor_row {
    const char* name;
    const char* file;
    std::vector<std::string> keys;  // the four key lines of INDEXES
  };
  const descriptor_row descriptors[] = {
      {"one_key_line",
       "EMP\r\nDNO\r\n",
       {"1 -> Primary Key #1: DNO",
        "1 -> Primary Key #2: ", "1 -> Secondary Key #1: ", "1 -> Secondary Key #2: "}},
      {"three_key_lines",
       "EMP\r\nDNO\r\n\r\nNAME\r\n",
       {"1 -> Primary Key #1: DNO", "1 -> Primary Key #2: NAME",
        "1 -> Secondary Key #1: ", "1 -> Secondary Key #2: "}},
  };
  for (const descriptor_row& c : descriptors) {
    env.write(dir + "/EMP.D01", c.file);
    run_result odd = env.run("USE MASTER\nUSE USER\nINDEXES\nEXIT\n");
    EXPECT_EQ(odd.code, 0) << c.name << "\n" << odd.out;
    EXPECT_EQ(lines_after(odd.out, "1 -> Relation: EMP"), c.keys) << c.name << "\n" << odd.out;
  }

  // An empty descriptor file is reported and skipped.
  env.write(dir + "/EMP.D01", "");
  run_result empty = env.run("USE MASTER\nUSE USER\nINDEXES\nEXIT\n");
  EXPECT_EQ(empty.code, 0) << empty.out;
  EXPECT_TRUE(contains(empty.out, "is empty; index not loaded")) << empty.out;
  EXPECT_FALSE(contains(empty.out, "1 -> Relation: EMP")) << empty.out;

  // A descriptor file without its key file is reported and skipped; the
  // database stays usable and the files stay as they were.
  env.write(dir + "/EMP.D01", "EMP\r\nDNO\r\n\r\n\r\n\r\n");
  env.remove(dir + "/EMP.I01");
  run_result missing = env.run("USE MASTER\nUSE USER\nINDEXES\nPRINT EMP\nEXIT\n");
  EXPECT_EQ(missing.code, 0) << missing.out;
  EXPECT_TRUE(contains(missing.out,
                       "Error: #39: Index could not be stored, read or built.\n"
                       "Index key file " +
                           dir +
                           "/EMP.I01 is missing; index EMP.D01 "
                           "not loaded\n"))
      << missing.out;
  EXPECT_FALSE(contains(missing.out, "1 -> Relation: EMP")) << missing.out;
  EXPECT_TRUE(contains(session(missing), row({"3", "BROWN", "9"}))) << missing.out;
  EXPECT_TRUE(env.exists(dir + "/EMP.D01"));
}

TEST_F(IndexCommands, BadInput) {
  std::string eleven = "(EMP.DNO = EMP.DNO)";
  for (int i = 0; i < 10; ++i) eleven += " AND (NAME = 'X')";
  run_result r = env.run(
      "SPECIDX NOSUCH A\nSPECIDX EMP NOPE\nSPECIDX EMP DNO NOPE2\nINDEXES\n"
      "IDXPRINT NOSUCH A\nIDXPRINT EMP NAME\n"
      "ITERATIVE N\nINFIX N\nJ = SMJOIN ((EMP) (EMP) (DNO = DNO))\n"
      "K = SMJOIN ((EMP) (EMP) (X.DNO = EMP.DNO))\n"
      "L = SMJOIN ((EMP) (EMP) (" +
      eleven +
      "))\nM = SMJOIN ((EMP) (EMP) (EMP.DNO = EMP.NOPE3))\n"
      "N = SMJOIN ((EMP) (EMP) ((EMP.DNO = EMP.DNO) AND (NOPE4 = '1')))\nLIST\nEXIT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  // A relation or a key attribute that is not there makes no index.
  EXPECT_TRUE(contains(r.out, "Error: #14: Relation not found.\nSPECIDX: NOSUCH\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "Error: #5: Attribute not found.\nSPECIDX: NOPE\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "Error: #5: Attribute not found.\nSPECIDX: NOPE2\n")) << r.out;
  EXPECT_FALSE(contains(r.out, "--- Building Index for")) << r.out;
  EXPECT_FALSE(contains(r.out, "-> Relation:")) << r.out;
  EXPECT_TRUE(contains(r.out, ">IDXPRINT NOSUCH A\nError: #14: Relation not found.\nNOSUCH\n")) << r.out;
  EXPECT_EQ(count_of(r.out, "No such index."), 1) << r.out;
  // An attribute the operands do not have stops the join before any index is built.
  EXPECT_TRUE(in_order(
      r.out,
      {"Error: #5: Attribute not found.\nSMJOIN: EMP.NOPE3\n", "M could not be accessed/created.",
       "Error: #5: Attribute not found.\nSMJOIN: NOPE4\n", "N could not be accessed/created."}))
      << r.out;
  EXPECT_TRUE(contains(r.out, "SMJOIN: the first comparison must read")) << r.out;
  EXPECT_TRUE(contains(r.out, "SMJOIN: the first comparison must name EMP")) << r.out;
  EXPECT_TRUE(contains(r.out, "J could not be accessed/created.")) << r.out;
  EXPECT_TRUE(contains(r.out, "K could not be accessed/created.")) << r.out;
  // Eleven comparisons: refused before any index is built or result made.
  EXPECT_TRUE(contains(r.out, "Current limit set to: 10 comparisons in a condition")) << r.out;
  EXPECT_TRUE(contains(r.out, "L could not be accessed/created.")) << r.out;
  EXPECT_FALSE(contains(r.out, "--- Building Index for EMP ---")) << r.out;
  // LIST shows the stored relation alone: no result was made.
  EXPECT_EQ(lines_after(r.out, "Name        Temporary?"),
            (std::vector<std::string>{"EMP" + std::string(13, ' ') + "X"}))
      << r.out;
}

// A first comparison that names a third relation, one that exists, is refused
// before any index is built or result made.
TEST_F(IndexCommands, SortMergeJoinRefusesAThirdRelation) {
  put_relation(env, "DEPT", {"DNO", "DNAME"}, {{"10", "SALES"}});
  put_relation(env, "PROJ", {"PNO", "DNO"}, {{"P1", "10"}});
  run_result r =
      env.run("ITERATIVE N\nINFIX N\nJ = SMJOIN ((EMP) (DEPT) (EMP.DNO = PROJ.DNO))\nLIST\nEXIT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(in_order(r.out, {"SMJOIN: the first comparison must name EMP and then DEPT",
                               "J could not be accessed/created."}))
      << r.out;
  EXPECT_FALSE(contains(r.out, "--- Building Index for")) << r.out;
  EXPECT_EQ(lines_after(r.out, "Name        Temporary?"),
            (std::vector<std::string>{"DEPT" + std::string(12, ' ') + "X",
                                      "EMP" + std::string(13, ' ') + "X",
                                      "PROJ" + std::string(12, ' ') + "X"}))
      << r.out;
}

TEST_F(IndexCommands, SortMergeJoinPairsEqualValuesInOrder) {
  put_relation(
      env, "EMP", {"ENO", "NAME", "DNO"},
      {{"1", "SMITH", "20"}, {"2", "JONES", "10"}, {"3", "BROWN", "30"}, {"4", "GREEN", "20"}});
  put_relation(
      env, "DEPT", {"DNO", "DNAME"},
      {{"20", "SALES"}, {"40", "STORES"}, {"10", "ADMIN"}, {"20", "SHOP"}, {"20", "DESK"}});
  run_result r = env.run(
      "ITERATIVE N\nINFIX N\nJ = SMJOIN ((EMP) (DEPT) (EMP.DNO = DEPT.DNO))\nPRINT J\n"
      "K = SMJOIN ((EMP) (DEPT) (EMP.DNO = DEPT.DNO))\nPRINT K\n"
      "E = SMJOIN ((EMP) (DEPT) ((EMP.DNO = DEPT.DNO) AND (DEPT.DNAME = 'SALES')))\nPRINT "
      "E\nEXIT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(count_of(r.out, "--- Building Index for EMP ---"), 1) << r.out;
  EXPECT_EQ(count_of(r.out, "--- Building Index for DEPT ---"), 1) << r.out;
  EXPECT_TRUE(contains(r.out, "J Returned.")) << r.out;

  const std::vector<std::string> pairs = {
      row({"2", "JONES", "10", "10", "ADMIN"}), row({"1", "SMITH", "20", "20", "SALES"}),
      row({"1", "SMITH", "20", "20", "SHOP"}),  row({"1", "SMITH", "20", "20", "DESK"}),
      row({"4", "GREEN", "20", "20", "SALES"}), row({"4", "GREEN", "20", "20", "SHOP"}),
      row({"4", "GREEN", "20", "20", "DESK"}),
  };
  for (const char* name : {"J", "K"}) {
    std::vector<std::string> got = lines_after(r.out, std::string("Relation: ") + name);
    ASSERT_GE(got.size(), 2u) << name << "\n" << r.out;
    std::string heading = got[0];
    trim_trailing(heading);
    EXPECT_EQ(heading, row({"ENO", "NAME", "DNO", "DEPT.DNO", "DNAME"})) << name;
    std::vector<std::string> tuples(got.begin() + 2, got.end());
    EXPECT_EQ(tuples, pairs) << name << "\n" << r.out;
  }
  // The rest of the condition is tried on the group's first pairs only:
  // collection stops at the first DEPT tuple for which it fails.
  std::vector<std::string> got = lines_after(r.out, "Relation: E");
  ASSERT_GE(got.size(), 2u) << r.out;
  std::vector<std::string> tuples(got.begin() + 2, got.end());
  EXPECT_EQ(tuples, (std::vector<std::string>{row({"1", "SMITH", "20", "20", "SALES"}),
                                              row({"4", "GREEN", "20", "20", "SALES"})}))
      << r.out;
}

TEST_F(IndexCommands, SortMergeJoinOfEmptyRelations) {
  put_relation(env, "NONE", {"DNO"}, {});
  run_result r = env.run(
      "ITERATIVE N\nINFIX N\nJ = SMJOIN ((NONE) (EMP) (NONE.DNO = EMP.DNO))\nPRINT J\nEXIT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "J Returned.")) << r.out;
  std::vector<std::string> got = lines_after(r.out, "Relation: J");
  EXPECT_EQ(got.size(), 2u) << r.out;  // heading and dashes, no tuples
}

TEST_F(IndexCommands, RelationPastSixtyFourKilobytes) {
  const int n = 1500;
  std::vector<std::vector<std::string>> tuples;
  const std::string pad(40, 'P');
  auto num = [](int i) {
    std::string s = std::to_string(i);
    return std::string(4 - s.size(), '0') + s;
  };
  for (int i = 0; i < n; ++i) tuples.push_back({num(i), pad, num(n - 1 - i)});
  put_relation(env, "BIG", {"N", "PAD", "K"}, tuples);
  ASSERT_GT(env.size(env.rel_dir("USER") + "/BIG.REL"), 65536 + 1000);

  run_result r = env.run("SPECIDX BIG K\nINDEXES\nIDXPRINT BIG K\nIDXSTORE\nEXIT\n");
  EXPECT_EQ(r.code, 0);
  // The listing follows INDEXES; the build before it shows file order.
  std::vector<std::string> all = screen_lines(r.out);
  int at = find_line(all, row({num(n - 1), pad, num(0)}), find_line(all, "1 -> Relation: BIG"));
  ASSERT_GE(at, 0) << "last tuple of the file printed first";
  int expected = n - 1;
  for (int i = at; i < static_cast<int>(all.size()) && expected >= 0; ++i, --expected)
    ASSERT_EQ(all[i], row({num(expected), pad, num(n - 1 - expected)})) << "line " << i;
  EXPECT_EQ(expected, -1);

  EXPECT_TRUE(contains(r.out, "Index of BIG on K: tuple position"))
      << r.out.substr(r.out.size() - 2000);
  EXPECT_FALSE(env.exists(env.rel_dir("USER") + "/BIG.I01"));
  EXPECT_FALSE(env.exists(env.rel_dir("USER") + "/BIG.D01"));
}

}  // namespace
