// The platform layer: case-insensitive path lookup, sorted pattern listings,
// CR LF text files read back with either line end, the heap budget, and the
// words that Tab completion offers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

#include "platform/files.h"
#include "platform/heap.h"
#include "platform/line_edit.h"
#include "platform/system.h"

namespace {

// A fresh temporary directory holding the given files (empty) and directories
// (names ending in "/"), removed again at the end.
struct tree_fixture {
  std::string root;
  std::vector<std::string> made;

  explicit tree_fixture(const std::vector<std::string>& entries) {
    std::string pattern = temp_directory() + "/kova-platform-XXXXXX";
    root = ::mkdtemp(pattern.data());
    for (const std::string& e : entries) add(e);
  }
  void add(const std::string& entry) {
    std::string path = root + "/" + entry;
    if (entry.back() == '/') {
      path.pop_back();
      EXPECT_EQ(::mkdir(path.c_str(), 0777), 0) << path;
    } else {
      text_file f;
      EXPECT_EQ(text_create(f, path), 0) << path;
      text_close(f);
    }
    made.push_back(path);
  }
  ~tree_fixture() {
    for (auto it = made.rbegin(); it != made.rend(); ++it) ::remove(it->c_str());
    ::rmdir(root.c_str());
  }
};

TEST(PlatformPaths, ResolveIgnoresCase) {
  tree_fixture t({"Data/", "Data/DATABASE/", "Data/DATABASE/user/", "Data/DATABASE/user/Emp.rel"});
  struct row {
    const char* name;
    const char* given;
    const char* resolved;
  };
  const row rows[] = {
      {"exact path kept", "/Data/DATABASE/user/Emp.rel", "/Data/DATABASE/user/Emp.rel"},
      {"every component folded", "/DATA/DATABASE/USER/EMP.REL", "/Data/DATABASE/user/Emp.rel"},
      {"missing file keeps its case in the found directory", "/DATA/DATABASE/USER/NEW.FLD",
       "/Data/DATABASE/user/NEW.FLD"},
      {"missing directory keeps the rest as given", "/DATA/NOPE/Emp.rel", "/Data/NOPE/Emp.rel"},
      {"doubled slash", "/DATA//DATABASE", "/Data/DATABASE"},
      {"dot components", "/DATA/./DATABASE/../DATABASE/USER", "/Data/./DATABASE/../DATABASE/user"},
  };
  for (const row& r : rows)
    EXPECT_EQ(resolve_path(t.root + r.given), t.root + r.resolved) << r.name;

  // A directory renamed after a lookup is found under its new name.
  std::string lower = t.root + "/Data/DATABASE/user", mixed = t.root + "/Data/DATABASE/UsEr";
  ASSERT_EQ(::rename(lower.c_str(), mixed.c_str()), 0);
  EXPECT_EQ(resolve_path(t.root + "/DATA/DATABASE/USER/EMP.REL"),
            t.root + "/Data/DATABASE/UsEr/Emp.rel");
  ASSERT_EQ(::rename(mixed.c_str(), lower.c_str()), 0);

  // A relative path, as DIR=build/kova-data becomes BUILD/KOVA-DATA.
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(::chdir(t.root.c_str()), 0);
  EXPECT_EQ(resolve_path("DATA/DATABASE/USER/EMP.REL"), "Data/DATABASE/user/Emp.rel");
  EXPECT_TRUE(path_exists("data/database/USER"));
  EXPECT_TRUE(dir_exists("DATA/DATABASE/USER"));
  EXPECT_FALSE(dir_exists("DATA/DATABASE/USER/EMP.REL"));
  ASSERT_EQ(::chdir(cwd), 0);

  EXPECT_EQ(path_join("A", "B"), "A/B");
  EXPECT_EQ(path_join("A/", "B"), "A/B");
}

TEST(PlatformPaths, ListingsMatchIgnoringCaseSorted) {
  tree_fixture t({"b.REL", "A.rel", "c.fld", "C.REL", "NOEXT", "sub/"});
  struct row {
    const char* name;
    const char* pattern;
    std::vector<std::string> names;
  };
  const row rows[] = {
      {"extension ignoring case", "*.REL", {"A.rel", "b.REL", "C.REL"}},
      {"question mark", "?.FLD", {"c.fld"}},
      {"name with any extension", "C.*", {"c.fld", "C.REL"}},
      {"star dot star takes names without a dot",
       "*.*",
       {"A.rel", "b.REL", "c.fld", "C.REL", "NOEXT", "sub"}},
      {"nothing matches", "*.HSH", {}},
  };
  for (const row& r : rows) EXPECT_EQ(list_matching(t.root, r.pattern), r.names) << r.name;
  EXPECT_TRUE(list_matching(t.root + "/missing", "*").empty());
}

TEST(PlatformFiles, TextLinesCrLfWrittenEitherRead) {
  tree_fixture t({});
  std::string path = t.root + "/T.TXT";
  t.made.push_back(path);
  text_file f;
  ASSERT_EQ(text_create(f, path), 0);
  text_writeln(f, "one");
  text_write(f, "tw");
  text_writeln(f, "o");
  text_close(f);
  ASSERT_EQ(text_append(f, t.root + "/t.txt"), 0) << "append finds the file ignoring case";
  text_writeln(f, "");
  text_close(f);
  EXPECT_EQ(file_size(path), 12);

  byte_file raw;
  std::string bytes;
  ASSERT_EQ(byte_open_read(raw, path), 0);
  char buffer[64];
  bytes.assign(buffer, byte_read(raw, buffer, sizeof buffer));
  byte_close(raw);
  EXPECT_EQ(bytes, "one\r\ntwo\r\n\r\n");

  // Mixed line ends, lone CRs among them, and a last line without one.
  ASSERT_EQ(byte_create(raw, path), 0);
  const char mixed[] = "a\r\nb\n\nc\rd\r\re";
  byte_write(raw, mixed, sizeof mixed - 1);
  byte_close(raw);
  std::vector<std::string> lines;
  std::string line;
  ASSERT_EQ(text_open_read(f, path), 0);
  while (text_read_line(f, line)) lines.push_back(line);
  EXPECT_TRUE(text_eof(f));
  text_close(f);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "", "c", "d", "", "e"}));
  EXPECT_EQ(file_line_count(path), 7);
  EXPECT_FALSE(file_ends_line(path));
  for (const char* ended : {"x\r", "x\n", ""}) {
    ASSERT_EQ(text_create(f, path), 0);
    text_write(f, ended);
    text_close(f);
    EXPECT_TRUE(file_ends_line(path)) << ended;
  }
  EXPECT_TRUE(file_ends_line(t.root + "/MISSING.TXT"));

  EXPECT_NE(text_open_read(f, t.root + "/MISSING.TXT"), 0);
  EXPECT_FALSE(text_is_open(f));

  // A directory is no file: opening it for reading fails too.
  t.add("DIR.SRC/");
  EXPECT_NE(text_open_read(f, t.root + "/DIR.SRC"), 0);
  EXPECT_FALSE(text_is_open(f));
  EXPECT_NE(byte_open_read(raw, t.root + "/dir.src"), 0);
  EXPECT_FALSE(byte_is_open(raw));
}

// Files larger than one read of the file: a CR LF pair cut apart by the end
// of a read is one line end, in the count as in the lines read.
TEST(PlatformFiles, LineEndsAcrossReadBoundaries) {
  tree_fixture t({});
  std::string path = t.root + "/BIG.TXT";
  const std::size_t boundary = 1 << 16;  // the bytes one read of the file takes
  std::string text;
  std::vector<std::string> expected;
  const char* const ends[] = {"\r\n", "\n", "\r"};
  for (int i = 0; text.size() < 3 * boundary; ++i) {
    // Near each boundary, a CR LF pair straddles it.
    std::size_t next = (text.size() / boundary + 1) * boundary;
    std::string value = "v" + std::to_string(i);
    if (text.size() + value.size() + 40 > next && text.size() + value.size() < next) {
      value.append(next - 1 - text.size() - value.size(), 'x');
      expected.push_back(value);
      text += value + "\r\n";
      continue;
    }
    expected.push_back(value);
    text += value + ends[i % 3];
  }
  text += "last";
  expected.push_back("last");
  ASSERT_EQ(text[boundary - 1], '\r');
  ASSERT_EQ(text[boundary], '\n');
  byte_file raw;
  ASSERT_EQ(byte_create(raw, path), 0);
  byte_write(raw, text.data(), text.size());
  byte_close(raw);

  text_file f;
  ASSERT_EQ(text_open_read(f, path), 0);
  std::vector<std::string> lines;
  std::string line;
  while (text_read_line(f, line)) lines.push_back(line);
  text_close(f);
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(file_line_count(path), static_cast<long>(expected.size()));
}

long hook_size = 0;
void record_hook(long size) {
  hook_size = size;
}

TEST(PlatformHeap, BudgetExhaustionCallsHookAndYieldsNil) {
  struct block {
    char bytes[100];
  };
  long budget_before = heap_free() + heap_allocated();
  heap_set_error_hook(record_hook);
  heap_set_budget(heap_allocated() + 250);
  block* a = heap_new<block>();
  block* b = heap_new<block>();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(heap_free(), 50);
  EXPECT_EQ(heap_largest_block(), heap_free());
  block* c = heap_new<block>();
  EXPECT_EQ(c, nullptr);
  EXPECT_EQ(hook_size, static_cast<long>(sizeof(block)));
  heap_delete(a);
  EXPECT_EQ(a, nullptr);
  c = heap_new<block>();
  EXPECT_NE(c, nullptr);
  heap_delete(b);
  heap_delete(c);
  EXPECT_EQ(heap_free(), 250);
  heap_set_error_hook(nullptr);
  heap_set_budget(budget_before);
}

// Completion offers the words that begin with what was typed, whatever its
// case; a prefix without capitals gets its words in lower case, since the
// line is upper-cased anyway unless CASE is on.
TEST(PlatformLineEdit, CompletionMatchesKeepTheTypedCase) {
  const std::vector<std::string> words = {"PRINT", "PROJECT", "PARSE", "EMP", "PRINT", "EMPLOYEE"};
  struct row {
    const char* name;
    const char* prefix;
    std::vector<std::string> matches;
  };
  const row rows[] = {
      {"upper_case", "PR", {"PRINT", "PROJECT"}},
      {"lower_case", "pr", {"print", "project"}},
      {"mixed_case_keeps_the_words", "Em", {"EMP", "EMPLOYEE"}},
      {"whole_word_and_longer", "EMP", {"EMP", "EMPLOYEE"}},
      {"nothing_typed", "", {"emp", "employee", "parse", "print", "project"}},
      {"no_match", "X", {}},
      {"longer_than_every_word", "PRINTER", {}},
  };
  for (const row& r : rows) EXPECT_EQ(line_edit_matches(r.prefix, words), r.matches) << r.name;
}

}  // namespace
