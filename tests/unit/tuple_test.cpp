// Tuple storage: the stored line form and both read forms, the tuple key,
// the duplicate-checked write with its byte positions, the byte-position
// reads, and sequential scans giving the same tuples with the cache on as
// with it off.
#include "storage/tuple.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "access/hashing.h"
#include "access/store.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "storage/caching.h"
#include "storage/dbase.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "support/e2e.h"
#include "support/errors.h"
#include "support/messages.h"
#include "support/settings.h"

namespace {

using values = std::vector<std::string>;

// A tuple without a relation, holding the given values in slots 1...
tuple* loose_tuple(const values& v) {
  tuple* t = tuple_prep();
  // Slots count from 1 while the vector counts from 0, hence the i + 1. The caller disposes of the
  // tuple.
  for (std::size_t i = 0; i < v.size(); ++i) t->tdatum[i + 1]->value = v[i];
  return t;
}

// Copies the values out, so the result outlives the tuple.
values values_of(const tuple* t, int count) {
  values v;
  for (int i = 1; i <= count; ++i) v.push_back(t->tdatum[i]->value);
  return v;
}

// The length of the result is the count tuple_parse reports, not the number of slots. A count left
// at -1 would give an empty list.
values parsed(const std::string& line) {
  tuple* t = tuple_prep();
  int count = -1;
  tuple_parse(line, t, count);
  values v = values_of(t, count);
  tuple_dispose(t);
  return v;
}

TEST(TupleLine, StoredFormAndBackslashTerminatedReadRoundTrip) {
  struct {
    const char* name;
    values stored;
    std::string line;
    // Kept apart from the stored values because "-" does not survive the trip: it is written as a
    // dash, just like an empty value, and reads back as empty.
    values read;  // what the line reads back as
  } rows[] = {
      {"the documented example",
       {"SMITH", "", "A\\B"},
       "SMITH\\-\\A\\\\B\\",
       {"SMITH", "", "A\\B"}},
      {"backslash first", {"\\X"}, "\\\\X\\", {"\\X"}},
      {"backslash last", {"X\\", "Y"}, "X\\\\\\Y\\", {"X\\", "Y"}},
      {"only backslashes", {"\\\\", "X"}, "\\\\\\\\\\X\\", {"\\\\", "X"}},
      {"a dash reads as empty", {"-", "A"}, "-\\A\\", {"", "A"}},
      {"every value empty", {"", ""}, "-\\-\\", {"", ""}},
  };
  for (const auto& r : rows) {
    tuple* t = loose_tuple(r.stored);
    EXPECT_EQ(tuple_line(t, static_cast<int>(r.stored.size())), r.line) << r.name;
    tuple_dispose(t);
    EXPECT_EQ(parsed(r.line), r.read) << r.name;
  }
}

// These lines hold no backslash and are read as cells of 26 characters: SMITH and 21 blanks fill
// the first, so "10" starts the second. Blanks, brackets, commas, slashes and colons are dropped
// from the end of a cell, while blanks at its start are kept.
TEST(TupleLine, FixedColumnForm) {
  struct {
    const char* name;
    std::string line;
    values read;
  } rows[] = {
      {"two cells", "SMITH" + std::string(21, ' ') + "10", {"SMITH", "10"}},
      {"trailing delimiters dropped", "A (),/:" + std::string(19, ' ') + "B:", {"A", "B"}},
      {"leading blanks kept", "  X", {"  X"}},
      {"one full cell", std::string(26, 'Q'), {std::string(26, 'Q')}},
      {"empty line", "", {}},
  };
  for (const auto& r : rows) EXPECT_EQ(parsed(r.line), r.read) << r.name;
}

// Sixty values meet 55 slots, so V56 to V60 are dropped and the count stops at 55.
TEST(TupleLine, ParseFillsAtMost55SlotsAndEmptiesTheRest) {
  std::string line;
  for (int i = 1; i <= 60; ++i) line += "V" + std::to_string(i) + "\\";
  tuple* t = tuple_prep();
  int count = 0;
  tuple_parse(line, t, count);
  EXPECT_EQ(count, max_attributes);
  EXPECT_EQ(t->tdatum[55]->value.str(), "V55");
  // Parsing a short line into the same tuple has to empty slots 2 to 55, or V2 to V55 of the line
  // before would pass for values of this one.
  tuple_parse("A\\", t, count);
  EXPECT_EQ(count, 1);
  for (int i = 2; i <= max_attributes; ++i) EXPECT_TRUE(t->tdatum[i]->value.empty()) << i;
  tuple_dispose(t);
}

TEST(TupleLine, EscapeAndUnescape) {
  struct {
    std::string plain, escaped;
  } rows[] = {{"", ""}, {"A", "A"}, {"\\", "\\\\"}, {"\\A\\", "\\\\A\\\\"}, {"\\\\", "\\\\\\\\"}};
  for (const auto& r : rows) {
    std::string s = r.plain;
    escape_value(s);
    EXPECT_EQ(s, r.escaped) << r.plain;
    unescape_value(s);
    EXPECT_EQ(s, r.plain) << r.plain;
  }
}

// The key keeps a mark between values, so AB,C and A,BC differ, and it is cut at 255 characters.
// With 253 A's and one separator, the X or Y is character 255 and still counts; after 255 A's the
// second value is cut off and the keys are equal.
TEST(TupleKey, ValuesKeptApartCutAt255) {
  std::string a255(255, 'A');
  struct {
    const char* name;
    values a, b;
    bool same;
  } rows[] = {
      {"values that run together alike", {"AB", "C"}, {"A", "BC"}, false},
      {"numbers that run together alike", {"1", "25"}, {"12", "5"}, false},
      {"an empty value keeps its place", {"", "X"}, {"X", ""}, false},
      {"an empty value is stored as -", {"-", "X"}, {"", "X"}, true},
      {"different keys", {"", "X"}, {"", "Y"}, false},
      {"case is exact", {"a"}, {"A"}, false},
      {"equal first 255 characters", {a255, "X"}, {a255, "Y"}, true},
      {"differ at character 255, after a separator",
       {std::string(253, 'A'), "XZ"},
       {std::string(253, 'A'), "YZ"},
       false},
  };
  for (const auto& r : rows) {
    tuple* ta = loose_tuple(r.a);
    tuple* tb = loose_tuple(r.b);
    EXPECT_LE(tuple_key(ta).size(), 255u) << r.name;
    EXPECT_EQ(tuple_key(ta) == tuple_key(tb), r.same) << r.name;
    tuple_dispose(ta);
    tuple_dispose(tb);
  }
  // Unlike the key, this joins the values without a separator. The empty third value ends it, so D
  // is missing from the result.
  tuple* t = loose_tuple({"AB", "C", "", "D"});
  EXPECT_EQ(tuple_string(t), "ABC") << "tuple_string stops at the first empty value";
  tuple_dispose(t);
}

// A database directory of its own, with an error file, for relations on disk.
class TupleFiles : public testing::Test {
 protected:
  // The heap count is taken before the database is created, so TearDown has to free that record
  // before it compares. The directories are made from the outside in, because the relation
  // directory lies inside the other two.
  void SetUp() override {
    saved_cache_ = settings.cache;
    saved_dir_ = use_test_messages(env_.data());
    before_ = heap_allocated();
    db_ = create_db("T");
    db_->directory = env_.db("T");
    make_dir(env_.data() + "/DATABASE");
    make_dir(env_.db("T"));
    make_dir(env_.rel_dir("T"));
  }
  void TearDown() override {
    testing::internal::CaptureStdout();
    // The relations go before the database that lists them, and what closing prints is caught and
    // dropped.
    relations_close(db_);
    testing::internal::GetCapturedStdout();
    dispose_db(db_);
    EXPECT_EQ(heap_allocated(), before_) << "records left behind";
    // Settings are shared by the whole test program, so the values found at the start are put
    // back.
    settings.data_dir = saved_dir_;
    settings.cache = saved_cache_;
  }

  // Gives the relation string attributes A1, A2 and so on, and closes its files. The tests do not
  // dispose of the result: closing the database in TearDown has to free it, as the heap count
  // there checks.
  relation* make(const std::string& name, int attributes) {
    relation* rel = relation_Create(db_, name, false);
    for (int i = 1; i <= attributes; ++i) field_write(rel, "A" + std::to_string(i), type_string);
    relation_close_files(rel);
    return rel;
  }
  // Returns the byte at which the new line starts, or the initial -1 if tuple_write refuses the
  // tuple as a duplicate. Slots beyond the given values stay empty.
  file_pos add(relation* rel, const values& v) {
    tuple* t = tuple_new(rel);
    for (std::size_t i = 0; i < v.size(); ++i) t->tdatum[i + 1]->value = v[i];
    file_pos position = -1;
    tuple_write(t, position);
    tuple_dispose(t);
    return position;
  }
  // Both ends are included. If to is below from nothing is added, which is how a row with 0 tuples
  // gets its empty relation.
  void add_numbered(relation* rel, int from, int to) {
    for (int i = from; i <= to; ++i) add(rel, {"T" + std::to_string(i)});
  }
  // The parts are joined without a separator, so the directory must already end in one.
  std::string rel_path(const relation* rel) const {
    return rel->directory.str() + rel->rel_file.str();
  }
  // Empty values keep their bar, so "SMITH|10|" shows an empty third value. A count of 0 gives an
  // empty string.
  static std::string joined(const tuple* t, int count) {
    std::string s;
    for (int i = 1; i <= count; ++i) s += (i > 1 ? "|" : "") + t->tdatum[i]->value.str();
    return s;
  }
  // The tuples of a whole scan; stops after at most `limit` tuples.
  values scan(relation* rel, int limit = 1 << 30) {
    values seen;
    tuple_scan* s = scan_open(rel);
    tuple* t = scan_next(s);
    // The limit is tested after the next tuple has been fetched: with limit 3 and 8 tuples in the
    // file, four are read and three kept.
    while (t != nullptr && static_cast<int>(seen.size()) < limit) {
      // The count is that of the line just read, not the relation's number of attributes.
      seen.push_back(joined(t, scan_count(s)));
      t = scan_next(s);
    }
    scan_close(s);
    // Closing has to set the caller's pointer to null.
    EXPECT_EQ(s, nullptr);
    return seen;
  }

  kova_env env_;
  database* db_ = nullptr;
  std::string saved_dir_;
  bool saved_cache_ = false;
  long before_ = 0;
};

// The expected file is built up beside the real one, so its size before a row is the position that
// row must get. "AB\C\" and its line end take 7 bytes, so the second tuple starts at 7. A refused
// tuple adds no line and does not move the position.
TEST_F(TupleFiles, WriteRefusesDuplicatesAndGivesBytePositions) {
  relation* rel = make("R", 2);
  run_state.tuples_written = 0;
  std::string long_value(200, 'L');
  struct {
    values v;
    bool written;
  } rows[] = {
      {{"AB", "C"}, true},
      {{"A", "BC"}, true},
      {{"A", "BC"}, false},
      {{"", "X"}, true},
      {{"", "Y"}, true},
      {{"A\\", "B\\"}, true},
      {{long_value, long_value}, true},
      {{long_value, long_value}, false},
  };
  std::string expected_file;
  for (const auto& r : rows) {
    file_pos position = add(rel, r.v);
    if (!r.written) {
      EXPECT_EQ(position, -1) << r.v[0] << " is refused";
      continue;
    }
    EXPECT_EQ(position, static_cast<file_pos>(expected_file.size())) << r.v[0];
    tuple* t = loose_tuple(r.v);
    expected_file += tuple_line(t, 2) + "\r\n";
    tuple_dispose(t);
  }
  EXPECT_EQ(env_.read(rel_path(rel)), expected_file);
  // Of the eight rows two are refused, so six count as written and the hash table holds six
  // entries.
  EXPECT_EQ(run_state.tuples_written, 6);
  EXPECT_EQ(hashing_count(rel->hash_table), 6);
  // The line over 255 characters reads back whole.
  values all = scan(rel);
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[2], "|X");
  EXPECT_EQ(all[4], "A\\|B\\");
  EXPECT_EQ(all[5], long_value + "|" + long_value);
}

// Walks the file by position: scan_fetch returns the tuple at the given byte and sets next to the
// start of the following line. The positions depend on the line end: after the four characters
// "A\1\" the second line starts at 5 with a bare LF and at 6 with CR LF. The long tuple makes a
// line of 512 characters.
TEST_F(TupleFiles, BytePositionReadsWalkEveryLine) {
  relation* rel = make("P", 2);
  std::string long_value(255, 'Z');
  std::vector<file_pos> positions;
  for (const values& v : {values{"A", "1"}, values{long_value, long_value}, values{"", "3"}})
    positions.push_back(add(rel, v));
  struct {
    const char* name;
    std::string content;  // nil: as written
    values lines;
    std::vector<file_pos> positions;
  } rows[] = {
      {"as written", "", {"A|1", long_value + "|" + long_value, "|3"}, positions},
      {"lines ended by LF alone", "A\\1\\\nB\\2\\\n", {"A|1", "B|2"}, {0, 5}},
      {"last line without a line end", "A\\1\\\r\nB\\2\\", {"A|1", "B|2"}, {0, 6}},
      {"empty file", "", {}, {}},
  };
  for (const auto& r : rows) {
    // Chosen by name, not by empty content, because the "empty file" row has empty content too and
    // does have to overwrite the file.
    if (std::string(r.name) != "as written") env_.write(rel_path(rel), r.content);
    values seen;
    std::vector<file_pos> at;
    file_pos next = 0;
    file_pos position = 0;
    tuple_scan* s = scan_open(rel);
    for (tuple* t = scan_fetch(s, 0, next); t != nullptr; t = scan_fetch(s, position, next)) {
      seen.push_back(joined(t, scan_count(s)));
      // Noted before position moves on, so it is the start of the tuple just read.
      at.push_back(position);
      position = next;
    }
    scan_close(s);
    EXPECT_EQ(seen, r.lines) << r.name;
    EXPECT_EQ(at, r.positions) << r.name;
  }
}

// Slots count from 1, so 0 can mean "not found". The name asked for is put in capitals but the
// attribute names are not, so "name" finds NAME while "lower" finds nothing, not even the
// attribute spelt that way.
TEST_F(TupleFiles, FindFieldByName) {
  relation* rel = relation_Create(db_, "F", false);
  field_write(rel, "NAME", type_string);
  field_write(rel, "lower", type_string);
  relation_close_files(rel);
  tuple* t = tuple_new(rel);
  struct {
    const char* name;
    int slot;
  } rows[] = {{"NAME", 1}, {"name", 1}, {"lower", 0}, {"NONE", 0}, {"", 0}};
  for (const auto& r : rows) EXPECT_EQ(tff(t, r.name), r.slot) << r.name;
  tuple_dispose(t);
}

// The text gives a value at each comma. "SMITH,10," leaves the third value empty, so "SMITH,10,,"
// is the same tuple and is not stored again.
TEST_F(TupleFiles, DisplayCellsAndTextEntry) {
  relation* rel = make("D", 3);
  tuple_add_text(rel, "SMITH,10,", ',');
  tuple_add_text(rel, std::string(30, 'W') + ",X,Y,", ',');
  tuple_add_text(rel, "SMITH,10,,", ',');  // the same tuple again
  tuple_add_text(rel, std::string(25, 'V') + "," + std::string(26, 'F') + ",Z,", ',');
  EXPECT_EQ(scan(rel), (values{"SMITH|10|", std::string(30, 'W') + "|X|Y",
                               std::string(25, 'V') + "|" + std::string(26, 'F') + "|Z"}));
  tuple_scan* s = scan_open(rel);
  testing::internal::CaptureStdout();
  for (tuple* t = scan_next(s); t != nullptr; t = scan_next(s)) tuple_display(t);
  scan_close(s);
  // A value is padded to 26 characters, or followed by one blank if it already has 26 or more:
  // SMITH gets 21 blanks, the 30 W's get one. The last value is not padded.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "SMITH" + std::string(21, ' ') + "10" + std::string(24, ' ') + "\n" +
                std::string(30, 'W') + " X" + std::string(25, ' ') + "Y\n" + std::string(25, 'V') +
                " " + std::string(26, 'F') + " Z\n");
  testing::internal::CaptureStdout();
  // Disposing of a null tuple must report an error under the routine's name and not crash.
  tuple* none = nullptr;
  tuple_dispose(none);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("(tuple_dispose ta)"), std::string::npos);
}

// Scans with the cache on give exactly the tuples they give with it off.
TEST_F(TupleFiles, CacheOnAndOffGiveTheSameTuples) {
  using scenario = std::function<values(relation*)>;
  // Runs a whole inner scan for each outer tuple and uses the outer tuple again afterwards, so the
  // inner scan must leave both the tuple and the outer place alone. Four tuples give 16 pairs.
  auto nested = [this](relation* rel) {
    values pairs;
    tuple_scan* s = scan_open(rel);
    for (tuple* outer = scan_next(s); outer != nullptr; outer = scan_next(s)) {
      for (const std::string& inner : scan(rel)) pairs.push_back(joined(outer, 1) + "x" + inner);
    }
    scan_close(s);
    return pairs;
  };
  // The first scan gives the cache its chance to fill before the counter is reset. The extra entry
  // at the end keeps the list from being empty even for an empty relation, which the check after
  // the runs requires.
  auto counted = [this](relation* rel) {
    values v = scan(rel);
    run_state.tuples_read = 0;
    v.push_back("read " + std::to_string(scan(rel).size()) + " counted " +
                std::to_string(run_state.tuples_read));
    return v;
  };
  struct {
    const char* name;
    int tuples;
    scenario run;
  } rows[] = {
      {"the same relation scanned twice", 5,
       [this](relation* rel) {
         values v = scan(rel);
         for (const auto& s : scan(rel)) v.push_back(s);
         return v;
       }},
      {"a hit then a miss", 8,
       [this](relation* rel) {
         // Stops early on purpose: the full scan that follows must still give all 8 tuples, the
         // last ones not yet having been read.
         values v = scan(rel, 3);
         for (const auto& s : scan(rel)) v.push_back(s);
         return v;
       }},
      {"tuples appended since", 5,
       [this](relation* rel) {
         values v = scan(rel);
         add_numbered(rel, 6, 7);
         for (const auto& s : scan(rel)) v.push_back(s);
         return v;
       }},
      {"tuples appended through another record of the relation", 5,
       [this](relation* rel) {
         values v = scan(rel);
         testing::internal::CaptureStdout();
         // A second record for the same file. Appending through it does not go through rel, so the
         // next scan of rel has to notice the two new tuples in another way.
         relation* other = relation_Read(rel->directory, rel->name + ".REL");
         testing::internal::GetCapturedStdout();
         add_numbered(other, 6, 7);
         relation_dispose(db_, other);
         for (const auto& s : scan(rel)) v.push_back(s);
         return v;
       }},
      {"tuples appended during a scan", 5,
       [this](relation* rel) {
         values v = scan(rel);
         tuple_scan* s = scan_open(rel);
         tuple* t = scan_next(s);
         for (int i = 0; t != nullptr; ++i) {
           v.push_back(joined(t, scan_count(s)));
           // Appends T6 once two tuples have been taken and the scan is still open. Whether the
           // scan meets T6 must not depend on the cache.
           if (i == 1) add_numbered(rel, 6, 6);
           t = scan_next(s);
         }
         scan_close(s);
         return v;
       }},
      {"two scans of one relation at once", 4, [nested](relation* rel) { return nested(rel); }},
      {"more tuples than slots", 30,
       [this](relation* rel) {
         values v = scan(rel);
         for (const auto& s : scan(rel)) v.push_back(s);
         return v;
       }},
      {"scans with the cache off, then on", 4,
       [this, nested](relation* rel) {
         // The nested scans run without the cache in both runs. The setting is then put back, so
         // the last scan uses whichever mode is under test.
         bool on = settings.cache;
         settings.cache = false;
         values v = nested(rel);
         settings.cache = on;
         for (const auto& s : scan(rel)) v.push_back(s);
         return v;
       }},
      {"tuples_read counts every tuple", 5, counted},
      {"empty relation", 0, counted},
  };
  int made = 0;
  for (const auto& r : rows) {
    values results[2];
    // Runs the scenario once without and once with the cache, each time on a new relation with its
    // own name, so that nothing remembered from one run can help or spoil the other.
    for (bool on : {false, true}) {
      // The relation is made and filled with the cache off, so the two runs start alike and differ
      // just in the scenario.
      settings.cache = false;
      relation* rel = make("C" + std::to_string(++made), 1);
      add_numbered(rel, 1, r.tuples);
      settings.cache = on;
      // The flag is the index: results[0] is the run without the cache, results[1] the run with
      // it.
      results[on] = r.run(rel);
    }
    // Two empty lists would be equal and prove nothing.
    EXPECT_FALSE(results[0].empty()) << r.name;
    EXPECT_EQ(results[1], results[0]) << r.name;
  }
}

TEST_F(TupleFiles, CachedScanReadsNoLineFromTheFile) {
  relation* rel = make("S", 1);
  add_numbered(rel, 1, 5);
  settings.cache = true;
  values first = scan(rel);
  ASSERT_EQ(first.size(), 5u);
  // With every line in the cache, the file's content no longer matters
  // (while its size stays that of the file the cache describes).
  std::string other = env_.read(rel_path(rel));
  // One letter for another keeps the length, so the changed file still passes for the one in the
  // cache. A scan that gives T1 to T5 therefore took them from the cache, and X1 to X5 would mean
  // the file was read.
  std::replace(other.begin(), other.end(), 'T', 'X');
  env_.write(rel_path(rel), other);
  run_state.tuples_read = 0;
  EXPECT_EQ(scan(rel), first);
  // Tuples served from the cache count as read just as those from the file do.
  EXPECT_EQ(run_state.tuples_read, 5);
  settings.cache = false;
  EXPECT_EQ(scan(rel), (values{"X1", "X2", "X3", "X4", "X5"}));
  // A file of another size is not the one the cache describes.
  settings.cache = true;
  env_.write(rel_path(rel), "");
  EXPECT_TRUE(scan(rel).empty());
}

// A tuple holds one slot per attribute, each pointing at its relation's
// definition, so listings and name searches stop at the last attribute,
// however many there are.
TEST_F(TupleFiles, SlotsBeyondTheAttributes) {
  // A small relation and a full one: 3 attributes leave slots 4 and up to be checked for null,
  // while the maximum leaves none over.
  for (int attributes : {3, max_attributes}) {
    relation* rel = make("W" + std::to_string(attributes), attributes);
    add(rel, values(attributes, "V"));
    tuple_scan* s = scan_open(rel);
    tuple* t = scan_next(s);
    ASSERT_NE(t, nullptr) << attributes;
    EXPECT_EQ(scan_count(s), attributes) << attributes;
    EXPECT_EQ(t->slot_count, attributes) << "one slot per attribute";
    for (int i = 1; i <= max_attributes; ++i) {
      if (i > attributes) {
        EXPECT_EQ(t->tdatum[i], nullptr) << attributes << " slot " << i;
        continue;
      }
      EXPECT_EQ(t->tdatum[i]->rel, rel) << attributes << " slot " << i;
      // Fields count from 0 and slots from 1. The address is compared, so a copy of the definition
      // would fail.
      EXPECT_EQ(t->tdatum[i]->fld, &rel->fields[i - 1]) << "the relation's definition";
      EXPECT_EQ(t->tdatum[i]->value.str(), "V") << attributes << " slot " << i;
    }
    testing::internal::CaptureStdout();
    tuple_display(t);
    std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 'V'), attributes) << shown;
    // With 3 attributes that is two cells of 26, the last V and the newline, 54 characters.
    EXPECT_EQ(shown.size(), 26u * (attributes - 1) + 2) << "cells of 26, the last one bare";
    scan_close(s);
  }
}

// Each scan record has its own file and place: two scans of one relation
// interleave without disturbing each other, and a scan by position reads
// tuples appended after it was opened, also those of a result still being
// filled.
TEST_F(TupleFiles, ScansOfOneRelationAtOnceAndByPositionAfterAppends) {
  // Both modes are tried, because the two places in the relation must stay apart in the cache as
  // well as in the file.
  for (bool cache : {false, true}) {
    settings.cache = cache;
    relation* rel = make(cache ? "TWOC" : "TWO", 1);
    add_numbered(rel, 1, 3);
    tuple_scan* a = scan_open(rel);
    tuple_scan* b = scan_open(rel);
    values seen;
    // Notes which scan was asked and what it gave, with "-" for the end. Each scan is asked four
    // times, for its three tuples and then the end.
    auto take = [&](tuple_scan* s, const char* tag) {
      tuple* t = scan_next(s);
      seen.push_back(std::string(tag) + (t == nullptr ? "-" : t->tdatum[1]->value.str()));
    };
    take(a, "a");
    take(b, "b");
    take(b, "b");
    take(a, "a");
    take(b, "b");
    take(b, "b");
    take(a, "a");
    take(a, "a");
    EXPECT_EQ(seen, (values{"aT1", "bT1", "bT2", "aT2", "bT3", "b-", "aT3", "a-"})) << cache;
    scan_close(a);
    scan_close(b);
  }
  settings.cache = false;
  relation* rel = relation_Create(db_, "GROW", true);
  field_write(rel, "A", type_string);
  relation_close_files(rel);
  // Starts the filling that tuple_file_flush ends below. The fetches in between have to find the
  // added tuples although the test has not yet asked for a flush.
  tuple_file_buffer(rel);  // as an operator fills its result
  file_pos first = add(rel, {"ONE"});
  tuple_scan* s = scan_open(rel);
  file_pos next = 0;
  tuple* t = scan_fetch(s, first, next);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->tdatum[1]->value.str(), "ONE");
  // A fetch at the end returns null and must leave next where it was: "ONE\" and its line end take
  // 6 bytes, so next stays 6, which is where TWO is then written.
  EXPECT_EQ(scan_fetch(s, next, next), nullptr) << "nothing after it yet";
  std::vector<file_pos> later;
  for (const char* v : {"TWO", "THREE"}) later.push_back(add(rel, {v}));
  EXPECT_EQ(later[0], next);
  t = scan_fetch(s, later[0], next);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->tdatum[1]->value.str(), "TWO");
  EXPECT_EQ(next, later[1]);
  // scan_at goes straight to a position, forwards or back, here to the last line and then to the
  // first.
  EXPECT_EQ(scan_at(s, later[1])->tdatum[1]->value.str(), "THREE");
  EXPECT_EQ(scan_at(s, first)->tdatum[1]->value.str(), "ONE") << "back to the start";
  scan_close(s);
  tuple_file_flush(rel);
}

// With CASE off every line reads in capitals: a..z only, so bytes from 128 on
// (whose low bits look like letters) and the neighbours of a..z stay as
// they are, in every position of a long line. With CASE on the line is read
// as stored.
TEST_F(TupleFiles, LinesReadInCapitalsUnlessCaseIsOn) {
  relation* rel = make("MIXED", 2);
  // The bytes are picked to catch careless conversion: without its high bit \xe1 would be an a and
  // \xfa a z, while ` and { stand just outside a..z, and @ and [ just outside A..Z.
  std::string stored = "abcdefghijklmnopqrstuvwxyz`{@[\xe1\xfa\xc1Zz\\x\\";
  env_.write(rel_path(rel), stored + "\r\n");
  EXPECT_EQ(scan(rel), (values{"ABCDEFGHIJKLMNOPQRSTUVWXYZ`{@[\xe1\xfa\xc1ZZ|X"}));
  settings.case_sensitive = true;
  // The same file now gives its small letters, so the capitals above were made while reading and
  // the stored line was left alone.
  EXPECT_EQ(scan(rel), (values{"abcdefghijklmnopqrstuvwxyz`{@[\xe1\xfa\xc1Zz|x"}));
  // TearDown does not restore this setting, so it has to be put back here for the tests that
  // follow.
  settings.case_sensitive = false;
}

// A line read counts as its tuple's stored form exactly when tuple_line of
// the tuple gives it back: writers then store the line as read.
TEST_F(TupleFiles, LineReadIsTheStoredFormOnlyWhenItWouldBeWrittenSo) {
  relation* rel = make("FORMS", 2);
  struct {
    const char* name;
    std::string line;
    bool stored;
  } rows[] = {
      {"plain values", "A\\B\\", true},
      {"a doubled backslash", "A\\\\X\\B\\", true},
      {"a dash for an empty value", "-\\B\\", true},
      {"an empty value without its dash", "\\B\\", false},
      {"fewer values than attributes", "A\\", false},
      {"more values than attributes", "A\\B\\C\\", false},
      {"a last backslash doubled", "A\\B\\\\", false},
      {"a value longer than a value holds", std::string(256, 'L') + "\\B\\", false},
      {"fixed columns", "A" + std::string(25, ' ') + "B", false},
  };
  for (const auto& r : rows) {
    env_.write(rel_path(rel), r.line + "\r\n");
    tuple_scan* s = scan_open(rel);
    tuple* t = scan_next(s);
    ASSERT_NE(t, nullptr) << r.name;
    std::string_view line;
    bool stored = scan_stored_line(s, line);
    EXPECT_EQ(stored, r.stored) << r.name;
    // Works the rule out from the tuple itself, so neither the table nor scan_stored_line is taken
    // at its word.
    EXPECT_EQ(stored, tuple_line(t, 2) == r.line) << r.name;
    if (stored) EXPECT_EQ(line, r.line) << r.name;
    // scan_key gets this string to build a key in. Its key must equal tuple_key's for stored and
    // other lines alike, or duplicates would be missed depending on how a line was written.
    std::string room;
    EXPECT_EQ(scan_key(s, room), tuple_key(t)) << r.name;
    scan_close(s);
  }
}

// Blank lines put into a tuple file by hand read as tuples of empty values;
// a blank first line does not hide the lines after it.
TEST_F(TupleFiles, BlankLinesReadAsEmptyTuples) {
  // A blank line counts no values, so it shows as "" and not as "|" although the relation has two
  // attributes. A file holding one line end thus has one tuple, a file of no bytes has none.
  relation* rel = make("B", 2);
  env_.write(rel_path(rel), "\r\nX\\Y\\\r\n\r\nP\\Q\\\r\n");
  EXPECT_EQ(scan(rel), (values{"", "X|Y", "", "P|Q"}));
  env_.write(rel_path(rel), "\r\n");
  EXPECT_EQ(scan(rel), (values{""}));
  env_.write(rel_path(rel), "");
  EXPECT_TRUE(scan(rel).empty());
}

}  // namespace
