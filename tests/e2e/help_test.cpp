// HELP on a small help file written by the test (all pages, one page by
// number or title, the index, the "=" end, missing pages and a missing file),
// and the script listings L and SOURCES.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e.h"

namespace {

// Runs the help and source listing commands in sessions whose files the tests write or remove
// beforehand, and checks the printed text. The HELP tests are tables: each row gets a fresh
// kova_env, so no file or state passes from one case to the next. The keys that answer a pause
// come from the same input as the commands, which is why rows that show all pages carry an extra
// line of letters. This string and the pause text below are shared by the expectations.
const std::string rule = std::string(79, '=') + "\n";
// Its occurrences are counted to learn how often the program stopped: once after each page when
// all are shown, and not at all for a single page.
const std::string pause = "Press any key to display the next page...";

// Three pages before the "=" line, one after it; the last line has no "+".
const char* const help_text =
    "# FIRST PAGE\r\n"
    "one text\r\n"
    "+\r\n"
    "  #  SECOND PAGE\r\n"
    "two text\r\n"
    "#not a heading\r\n"
    "+\r\n"
    "# A TITLE LONGER THAN TWENTY-FIVE\r\n"
    "three text\r\n"
    "+\r\n"
    "=\r\n"
    "# HIDDEN PAGE\r\n"
    "hidden text\r\n"
    "last line\r\n";

TEST(InterpHelp, Pages) {
  struct row {
    const char* name;
    const char* input;
    std::vector<std::string> shown;  // in this order
    // Texts that must appear nowhere in the output, which shows that other pages were left out or
    // that no error was reported.
    std::vector<std::string> absent;
    int pauses;
  };
  // Page numbers are taken modulo 256: 258 gives page 2, and 256 gives 0, which means all pages.
  // The "=" line ends the count, so page 4 is missing, yet a title search and the index still
  // reach the page behind it. Index titles fill 26-character cells, "FIRST PAGE" being 10
  // characters and 16 blanks. "#not a heading" has no blank after its sign and stays plain text.
  const row rows[] = {
      {"all_pages_up_to_equals",
       "HELP\nxyz\n",
       {"\n0\n\n# FIRST PAGE\none text\n" + pause +
        "\n\n0\n\n  #  SECOND PAGE\ntwo text\n"
        "#not a heading\n" +
        pause + "\n\n0\n\n# A TITLE LONGER THAN TWENTY-FIVE\nthree text\n" + pause + "\n" + rule +
        "KOVA - An Extensible"},
       {"hidden text", "Error: #18"},
       3},
      {"page_number",
       "HELP 2\n",
       {"\n 2\n\n  #  SECOND PAGE\ntwo text\n#not a heading\n" + rule},
       {"one text", "three text", "hidden text", "Error: #18"},
       0},
      {"page_number_modulo_256",
       "HELP 258\n",
       {"\n 258\n\n  #  SECOND PAGE\ntwo text\n"},
       {"one text", "three text", "Error: #18"},
       0},
      {"zero_modulo_256_is_all_pages",
       "HELP 256\nabc\n",
       {"one text", "two text", "three text"},
       {"hidden text", "Error: #18"},
       3},
      {"title_anywhere_no_pause",
       "HELP hidden page\n",
       {"\nHIDDEN PAGE\n\n# HIDDEN PAGE\nhidden text\nlast line\n" + rule},
       {"one text", "two text", "Error: #18"},
       0},
      {"index",
       "HELP INDEX\n",
       {"Help subjects within the help file: \n\nFIRST PAGE                SECOND PAGE             "
        "  "
        "A TITLE LONGER THAN TWENTY-FIVE\nHIDDEN PAGE               \n" +
        rule},
       {"one text", "hidden text", "Error: #18"},
       0},
      {"index_inside_a_word",
       "HELP MYINDEX\n",
       {"Help subjects within the help file: "},
       {"Error: #18"},
       0},
      {"page_after_equals_is_missing",
       "HELP 4\n",
       {"Error: #18: ", "Page:  4\n", rule},
       {"hidden text"},
       0},
      {"unknown_title",
       "HELP NO SUCH PAGE\n",
       {"Error: #18: ", "Page: NO SUCH PAGE\n", rule},
       {"one text"},
       0},
      {"negative_page", "HELP -1\n", {"Error: #18: ", "Page:  -1\n"}, {"one text"}, 0},
      {"digits_then_letters_are_no_page_number",
       "HELP 3X\n",
       {"Error: #18: ", "Page: 3X\n", rule},
       {"three text"},
       0},
  };
  for (const row& c : rows) {
    kova_env env;
    // The help file belongs to the MASTER database and has to be in place before the session
    // starts.
    env.write(env.db("MASTER") + "/HELP/HELPPG.TXT", help_text);
    run_result r = env.run(c.input);
    // A page that is not found is reported on the screen only; the session still ends with code 0.
    EXPECT_EQ(r.code, 0) << c.name;
    EXPECT_TRUE(in_order(r.out, c.shown)) << c.name << "\n" << r.out;
    for (const std::string& a : c.absent)
      EXPECT_FALSE(contains(r.out, a)) << c.name << ": " << a << "\n" << r.out;
    // An exact count also catches a stop too many, which the ordered search above would let
    // through.
    EXPECT_EQ(count_of(r.out, pause), c.pauses) << c.name;
  }
}

TEST(InterpHelp, LastLineOfTheFileIsLookedAt) {
  struct row {
    const char* name;
    const char* file;  // no "=" line; the last line has no line end
    const char* input;
    std::vector<std::string> shown;
    int pauses;
  };
  // In the first row the final "+" must close the page and not be printed, so the pause follows
  // "two" at once. In the second, "two" is shown with a line end the file lacks. In the third the
  // heading is itself the last line, and its page has no text.
  const row rows[] = {
      {"final_plus_ends_the_last_page",
       "# ONE\r\none\r\n+\r\n# TWO\r\ntwo\r\n+",
       "HELP\nab\n",
       {"one\n" + pause, "two\n" + pause + "\n" + rule},
       2},
      {"final_text_line_shown",
       "# ONE\r\none\r\n+\r\n# TWO\r\ntwo",
       "HELP 2\n",
       {"# TWO\ntwo\n" + rule},
       0},
      {"final_heading_found_by_title",
       "# ONE\r\none\r\n+\r\n# TWO",
       "HELP TWO\n",
       {"\nTWO\n\n# TWO\n" + rule},
       0},
  };
  for (const row& c : rows) {
    kova_env env;
    env.write(env.db("MASTER") + "/HELP/HELPPG.TXT", c.file);
    run_result r = env.run(c.input);
    EXPECT_TRUE(in_order(r.out, c.shown)) << c.name << "\n" << r.out;
    EXPECT_FALSE(contains(r.out, "Error: #18")) << c.name << "\n" << r.out;
    EXPECT_EQ(count_of(r.out, pause), c.pauses) << c.name;
  }
}

TEST(InterpHelp, MissingHelpFile) {
  struct row {
    const char* name;
    const char* input;
    bool page_error;
  };
  // Without the file, plain HELP reports the file error alone, while asking for a page adds the
  // page error to it.
  const row rows[] = {{"all_pages", "HELP\n", false}, {"one_page", "HELP 1\n", true}};
  for (const row& c : rows) {
    kova_env env;
    env.remove(env.db("MASTER") + "/HELP/HELPPG.TXT");
    run_result r = env.run(c.input);
    EXPECT_EQ(r.code, 0) << c.name;
    EXPECT_TRUE(in_order(r.out, {"Error: #2: ", "Help File: ", "/HELP/HELPPG.TXT\n"}))
        << c.name << "\n"
        << r.out;
    EXPECT_EQ(contains(r.out, "Error: #18: "), c.page_error) << c.name << "\n" << r.out;
    // The closing line is printed even when there was nothing to show.
    EXPECT_TRUE(contains(r.out, rule)) << c.name;
  }
}

TEST(InterpHelp, ListSource) {
  kova_env env;
  env.write(env.db("USER") + "/SOURCE/DEMO.SRC", "VER\r\n# note\r\n");
  env.write(env.db("USER") + "/SOURCE/EMPTY.SRC", "");
  // The listing prints the full path, so the expected headings are built from it, and the dashes
  // below must be as long as the heading.
  std::string dir = env.data() + "/DATABASE/USER/SOURCE/";
  std::string demo = "Listing " + dir + "DEMO.SRC";
  std::string empty = "Listing " + dir + "EMPTY.SRC";
  run_result r = env.run("L demo\nL EMPTY\nL NOSUCH\nL\n");
  // The name typed in small letters finds DEMO.SRC, an empty file still gets its heading, and L
  // without a name looks for ".SRC" and reports it missing.
  EXPECT_TRUE(in_order(r.out, {demo + "\n" + std::string(demo.size(), '-') + "\nVER\n# note\n",
                               empty + "\n" + std::string(empty.size(), '-') + "\n\n\n>",
                               "Error: #2: ", "Source File: " + dir + "NOSUCH.SRC\n",
                               "Error: #2: ", "Source File: " + dir + ".SRC\n"}))
      << r.out;
}

TEST(InterpHelp, ListSourcesSortedNamesBeforeFirstDot) {
  kova_env env;
  // BETA is written before ALPHA so that the order in the listing cannot simply be that of
  // creation. GAMMA.X.SRC is cut to GAMMA, and NOTES.TXT lacks the extension and must not appear.
  env.write(env.db("USER") + "/SOURCE/BETA.SRC", "");
  env.write(env.db("USER") + "/SOURCE/ALPHA.SRC", "");
  env.write(env.db("USER") + "/SOURCE/GAMMA.X.SRC", "");
  env.write(env.db("USER") + "/SOURCE/NOTES.TXT", "");
  run_result r = env.run("SOURCES\nVER\n");
  // One unbroken text from prompt to prompt leaves no room for an additional name; VER only marks
  // where the listing ends.
  EXPECT_TRUE(contains(r.out, ">SOURCES\nALPHA\nBETA\nGAMMA\n\n>VER\nBeta Version")) << r.out;
  EXPECT_FALSE(contains(r.out, "NOTES")) << r.out;

  // A second environment, given no sources by the test, shows that an empty listing is just a
  // blank line and no error.
  kova_env none;
  r = none.run("SOURCES\nVER\n");
  EXPECT_TRUE(contains(r.out, "\n>SOURCES\n\n>VER\nBeta Version")) << r.out;
}

}  // namespace
