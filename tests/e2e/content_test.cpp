// The shipped content run through the real program: every help page opens by
// number and by title and HELP INDEX lists every title, and the COMMANDS
// page leads from every command word to a real page; every demonstration
// script of the example databases runs to its end, twice in a row, without an
// error and announces its results; every database of the catalogue opens and
// shows its description; the README's tour is the transcript of a real run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/command_words.h"
#include "support/e2e.h"

namespace fs = std::filesystem;

namespace {

const std::string shipped = std::string(KOVA_SOURCE_DIR) + "/data";
const std::string rule = std::string(79, '=');

std::string read_file(const std::string& path) {
  std::string text;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return text;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

std::string trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The lines of a shipped text file that do not end in CR LF.
std::vector<int> lines_without_crlf(const std::string& text) {
  std::vector<int> bad;
  int line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    if (i == 0 || text[i - 1] != '\r') bad.push_back(line);
    ++line;
  }
  if (!text.empty() && text.back() != '\n') bad.push_back(line);
  return bad;
}

// Error lines of a run. The end of a script is reported as error 6 every
// time; that note is expected and not counted.
std::vector<std::string> error_lines(const std::string& out) {
  std::vector<std::string> found;
  for (const std::string& l : lines_of(out)) {
    bool error = contains(l, "Error: #") && !contains(l, "Error: #6: End of script file.");
    if (error || contains(l, "Fatal Error") || contains(l, "could not be accessed/created") ||
        contains(l, "Unknown command") || contains(l, "Mismatch!"))
      found.push_back(l);
  }
  return found;
}

// The page titles of the help text, in file order, up to its "=" line.
std::vector<std::string> help_titles(const std::string& text) {
  std::vector<std::string> titles;
  for (const std::string& l : lines_of(text)) {
    if (l == "=") break;
    std::string t = trim(l);
    if (t.size() > 1 && t[0] == '#' && t[1] == ' ') titles.push_back(trim(t.substr(1)));
  }
  return titles;
}

// The databases named in the catalogue: the first value of each tuple.
std::vector<std::string> catalogue_names() {
  std::vector<std::string> names;
  for (const std::string& l :
       lines_of(read_file(shipped + "/DATABASE/MASTER/RELATION/KOVADATA.REL")))
    if (!l.empty()) names.push_back(l.substr(0, l.find('\\')));
  return names;
}

// The example databases: every database directory but MASTER and USER.
std::vector<std::string> example_databases() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(shipped + "/DATABASE")) {
    std::string n = e.path().filename().string();
    if (e.is_directory() && n != "MASTER" && n != "USER") names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ContentHelp, EveryPageAndTitleOpens) {
  const std::string text = read_file(shipped + "/DATABASE/MASTER/HELP/HELPPG.TXT");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(lines_without_crlf(text), std::vector<int>{});
  const std::vector<std::string> lines = lines_of(text);
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_LE(lines[i].size(), 79u) << "help line " << i + 1 << ": " << lines[i];

  const std::vector<std::string> titles = help_titles(text);
  ASSERT_GE(titles.size(), 2u);
  EXPECT_EQ(std::set<std::string>(titles.begin(), titles.end()).size(), titles.size())
      << "titles must be unique";

  // One run: the index, then every page by number, then every page by title.
  // Every HELP display ends with the rule line, which splits the output.
  std::string input = "HELP INDEX\n";
  for (std::size_t n = 1; n <= titles.size(); ++n) input += "HELP " + std::to_string(n) + "\n";
  for (const std::string& t : titles) input += "HELP " + t + "\n";
  kova_env env;
  run_result r = env.run(input);
  EXPECT_EQ(r.code, 0);
  EXPECT_FALSE(contains(r.out, "Error: #18")) << r.out;

  std::vector<std::string> shown;
  std::string cur;
  for (const std::string& l : lines_of(r.out)) {
    if (l == rule) {
      shown.push_back(cur);
      cur.clear();
    } else {
      cur += l + "\n";
    }
  }
  ASSERT_EQ(shown.size(), 1 + 2 * titles.size()) << r.out;

  // The index: three titles to a line in cells 26 characters wide.
  std::string index;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    EXPECT_LE(titles[i].size(), 25u) << titles[i];
    if (i % 3 == 2)
      index += titles[i] + "\n";
    else
      index += titles[i] + std::string(26 - std::min<std::size_t>(titles[i].size(), 26), ' ');
  }
  EXPECT_TRUE(contains(shown[0], "Help subjects within the help file: \n\n" + index)) << shown[0];

  for (std::size_t i = 0; i < titles.size(); ++i) {
    const std::string heading = "# " + titles[i] + "\n";
    const std::string& by_number = shown[1 + i];
    const std::string& by_title = shown[1 + titles.size() + i];
    EXPECT_TRUE(contains(by_number, heading)) << "HELP " << i + 1 << "\n" << by_number;
    EXPECT_TRUE(contains(by_title, heading)) << "HELP " << titles[i] << "\n" << by_title;
    if (i + 1 < titles.size()) {
      EXPECT_FALSE(contains(by_number, "# " + titles[i + 1] + "\n")) << "HELP " << i + 1;
    }
  }
}

// The lines of the help page with this title, up to its "+" line.
std::vector<std::string> help_page(const std::string& text, const std::string& title) {
  std::vector<std::string> page;
  bool in = false;
  for (const std::string& l : lines_of(text)) {
    if (in && l == "+") break;
    if (in) page.push_back(l);
    if (l == "# " + title) in = true;
  }
  return page;
}

// The COMMANDS page is the map from command words to pages: two columns of
// word and page title. Every word of the command table must be on it or on
// the OPERATORS page, and every page it names must be a page.
TEST(ContentHelp, CommandsPageNamesEveryWordAndRealPages) {
  const std::string text = read_file(shipped + "/DATABASE/MASTER/HELP/HELPPG.TXT");
  const std::vector<std::string> titles = help_titles(text);
  const std::set<std::string> title_set(titles.begin(), titles.end());
  const std::vector<std::string> commands = help_page(text, "COMMANDS");
  const std::vector<std::string> operators = help_page(text, "OPERATORS");
  ASSERT_FALSE(commands.empty());
  ASSERT_FALSE(operators.empty());

  std::set<std::string> words;
  for (const std::vector<std::string>* page : {&commands, &operators})
    for (const std::string& l : *page) {
      std::string w;
      for (char c : l + " ") {
        if (c == ' ' || c == ',' || c == '(' || c == ')' || c == ':' || c == '.') {
          if (!w.empty()) words.insert(w);
          w.clear();
        } else {
          w += c;
        }
      }
    }
  for (int i = 1; i <= command_count; ++i) {
    const std::string word = command_table[i].word;
    if (word == "!") continue;  // a reserved code with no command of its own
    EXPECT_TRUE(words.count(word)) << word << " is on neither the COMMANDS nor the OPERATORS page";
  }

  // Rows: two spaces, a word column of 16, then a page column of 21; twice.
  int rows = 0;
  for (const std::string& l : commands) {
    if (l.size() < 19 || l.compare(0, 2, "  ") != 0 || l[2] == ' ') continue;
    ++rows;
    for (std::size_t at : {std::size_t{18}, std::size_t{55}}) {
      if (l.size() <= at) continue;
      const std::string name = trim(l.substr(at, at == 18 ? 21 : std::string::npos));
      EXPECT_TRUE(title_set.count(name)) << "\"" << name << "\" is no page: " << l;
    }
  }
  EXPECT_GE(rows, 10);
}

TEST(ContentDemos, EveryScriptRunsTwiceWithoutErrors) {
  const std::vector<std::string> dbs = example_databases();
  ASSERT_GE(dbs.size(), 3u);
  for (const std::string& db : dbs) {
    const std::string dir = shipped + "/DATABASE/" + db;
    std::set<std::string> stored;  // the shipped relations
    for (const auto& e : fs::directory_iterator(dir + "/RELATION"))
      if (e.path().extension() == ".REL") stored.insert(e.path().stem().string());

    std::vector<std::string> scripts;
    for (const auto& e : fs::directory_iterator(dir + "/SOURCE")) {
      std::string n = e.path().stem().string();
      if (e.path().extension() == ".SRC" && n != "OPEN") scripts.push_back(n);
    }
    std::sort(scripts.begin(), scripts.end());
    EXPECT_FALSE(scripts.empty()) << db;

    for (const std::string& script : scripts) {
      const std::string name = db + " " + script;
      const std::string text = read_file(dir + "/SOURCE/" + script + ".SRC");
      EXPECT_EQ(lines_without_crlf(text), std::vector<int>{}) << name;

      // What the script must announce, in order: every named result, and
      // the new name of every relation it renames. Its last display line
      // shows that it ran to the end.
      std::vector<std::string> expected;
      std::string last_display;
      for (const std::string& raw : lines_of(text)) {
        std::string l = trim(raw);
        if (l.empty() || l[0] == '#') continue;
        if (l[0] == '>') {
          if (trim(l.substr(1)) != "") last_display = l.substr(1);
          continue;
        }
        std::size_t eq = l.find('=');
        std::string before = eq == std::string::npos ? "" : trim(l.substr(0, eq));
        if (!before.empty() && before.size() <= 8 && before.find(' ') == std::string::npos)
          expected.push_back("\n" + before + " Returned.\n");
        else if (l.rfind("RENAME (", 0) == 0 && l.find('.') > l.find(')'))
          expected.push_back("\n" + l.substr(l.rfind('(') + 1, l.rfind(')') - l.rfind('(') - 1) +
                             " Returned.\n");
      }
      EXPECT_FALSE(expected.empty()) << name;
      expected.push_back("\n" + last_display + "\n");
      expected.push_back("\nError: #6: End of script file.\n");
      std::vector<std::string> twice = expected;
      twice.insert(twice.end(), expected.begin(), expected.end());

      kova_env env;
      run_result r = env.run("USE " + db + "\n@ " + script + "\n@ " + script + "\n");
      EXPECT_EQ(r.code, 0) << name;
      EXPECT_EQ(error_lines(r.out), std::vector<std::string>{}) << name << "\n" << r.out;
      EXPECT_TRUE(in_order(r.out, twice)) << name << "\n" << r.out;

      // The results were temporary: only the shipped relations are left.
      for (const auto& e : fs::directory_iterator(env.rel_dir(db)))
        EXPECT_TRUE(stored.count(e.path().stem().string()) == 1)
            << name << " left " << e.path().filename();
    }
  }
}

TEST(ContentDatabases, EveryCatalogueEntryOpensWithItsDescription) {
  std::vector<std::string> names = catalogue_names();
  for (const std::string& db : example_databases())
    EXPECT_TRUE(std::find(names.begin(), names.end(), db) != names.end())
        << db << " is not in KOVADATA";
  // USER is the working database at start, so it is opened last.
  std::stable_partition(names.begin(), names.end(),
                        [](const std::string& n) { return n != "USER"; });
  ASSERT_GE(names.size(), 5u);

  std::string input;
  std::vector<std::string> expected;
  for (const std::string& db : names) {
    const std::string dir = shipped + "/DATABASE/" + db;
    EXPECT_TRUE(fs::is_directory(dir + "/RELATION") && fs::is_directory(dir + "/SOURCE")) << db;
    const std::string info = read_file(dir + "/INFO.MSG");
    EXPECT_EQ(lines_without_crlf(info), std::vector<int>{}) << db;
    std::string first;
    for (const std::string& l : lines_of(info))
      if (first.empty()) first = trim(l);
    EXPECT_FALSE(first.empty()) << db << " has no description";
    input += "USE " + db + "\n";
    expected.push_back("Opening database [" + db + "]");
    expected.push_back(first);
  }
  kova_env env;
  run_result r = env.run(input);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(error_lines(r.out), std::vector<std::string>{}) << r.out;
  EXPECT_TRUE(in_order(r.out, expected)) << r.out;
}

// The README's tour block must be the session that its input produces, as
// the copy file records it: from the first prompt to the EXIT line, without
// CRs and trailing blanks. tests/tour/regen.sh writes it the same way.
TEST(ContentTour, ReadmeShowsTheSessionOfItsInput) {
  const std::string input = read_file(std::string(KOVA_SOURCE_DIR) + "/tests/tour/tour.txt");
  ASSERT_FALSE(input.empty());
  kova_env env;
  run_result r = env.run(input, {"DIR=data"});  // relative, so every path shown is fixed
  EXPECT_EQ(r.code, 0);

  std::vector<std::string> session;
  for (std::string l : lines_of(read_file(env.copy_file()))) {
    l.erase(l.find_last_not_of(' ') + 1);
    if (session.empty() && (l.empty() || l[0] != '>')) continue;
    session.push_back(l);
    if (l == ">EXIT") break;
  }
  ASSERT_FALSE(session.empty());
  EXPECT_EQ(session.back(), ">EXIT");

  std::vector<std::string> block;
  bool inside = false;
  for (const std::string& l : lines_of(read_file(std::string(KOVA_SOURCE_DIR) + "/README.md"))) {
    if (l == "<!-- tour:end -->") inside = false;
    if (inside) block.push_back(l);
    if (l == "<!-- tour:begin -->") inside = true;
  }
  ASSERT_GE(block.size(), 2u) << "README has no tour block";
  EXPECT_EQ(block.front(), "```");
  EXPECT_EQ(block.back(), "```");
  block.erase(block.begin());
  block.pop_back();
  EXPECT_EQ(block, session) << "run tests/tour/regen.sh to bring the README up to date";
}

}  // namespace
