// The error-file lookup and the message forms of errorproc. The lookup
// counts message lines only: a comment anywhere, also right after a message,
// must never shift the numbering.
#include "support/errors.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/system.h"
#include "support/settings.h"

namespace {

// A data directory in a fresh temporary directory with an ERRORS.TXT of the
// given lines.
struct error_file_fixture {
  // Serves as the data directory: the report tests point settings.data_dir at it, and the message
  // file lies below it as ERRORS/ERRORS.TXT.
  std::string root;
  std::string path;

  explicit error_file_fixture(const std::vector<std::string>& lines) {
    // mkdtemp replaces the XXXXXX in place, so the pattern has to be a string of its own that can
    // be written to.
    std::string pattern = temp_directory() + "/kova-errors-XXXXXX";
    root = ::mkdtemp(pattern.data());
    make_dir(path_join(root, "ERRORS"));
    path = path_join(path_join(root, "ERRORS"), "ERRORS.TXT");
    text_file f;
    EXPECT_EQ(text_create(f, path), 0);
    for (const std::string& line : lines) text_writeln(f, line);
    // The file is closed before the constructor returns, so a lookup never opens it while it is
    // still being written.
    text_close(f);
  }
  ~error_file_fixture() {
    // The order runs from the inside out, because rmdir removes only empty directories.
    erase_file(path);
    ::rmdir(path_join(root, "ERRORS").c_str());
    ::rmdir(root.c_str());
  }
};

// A message is found by counting lines, and the number written in the line is merely cut off. The
// empty line after "002 Second message" is therefore message 3, the "#" line is passed over, and
// the indented line comes fourth.
TEST(ErrorLookup, NumbersCountMessageLinesOnly) {
  error_file_fixture f({
      "# header comment",
      "001 First message",
      "  # indented comment right after message 1",
      "002 Second message",
      "",
      "#",
      "   004 Indented fourth",
      "005",
      "006 Last line",
  });
  struct row {
    const char* name;
    unsigned number;
    // 0 is found, 1 means the file ends before that message, 2 a number below the range and 3 a
    // file that is missing.
    int outcome;
    const char* message;
  };
  const row rows[] = {
      {"first after a comment", 1, 0, "First message"},
      {"comment after message 1 is not message 2", 2, 0, "Second message"},
      {"empty line is a message", 3, 0, ""},
      {"leading blanks removed before the number field", 4, 0, "Indented fourth"},
      {"short line gives an empty message", 5, 0, ""},
      {"very last line", 6, 0, "Last line"},
      {"beyond the end", 7, 1, ""},
      {"far beyond the end", 999, 1, ""},
      {"zero is below range", 0, 2, ""},
  };
  for (const row& r : rows) {
    // The old text shows that an empty message is really stored. For the other outcomes the
    // content of the string is not checked.
    std::string message = "stale";
    EXPECT_EQ(error_message_lookup(f.path, r.number, message), r.outcome) << r.name;
    if (r.outcome == 0) {
      EXPECT_EQ(message, r.message) << r.name;
    }
  }
  std::string message;
  EXPECT_EQ(error_message_lookup(f.path + ".missing", 1, message), 3);
}

// This reads the data file of the source tree. Message 999 exists and 1000 does not, so the file
// must hold exactly 999 message lines; a line added or removed anywhere shifts the numbers after
// it and fails here.
TEST(ErrorLookup, InstalledFileReachesEveryNumber) {
  std::string path = path_join(KOVA_SOURCE_DIR, "data/ERRORS/ERRORS.TXT");
  std::string message;
  ASSERT_EQ(error_message_lookup(path, 999, message), 0);
  EXPECT_NE(message.find("Oooer"), std::string::npos);
  EXPECT_EQ(error_message_lookup(path, 1000, message), 1);
  for (unsigned n = 1; n <= 38; n++) {
    ASSERT_EQ(error_message_lookup(path, n, message), 0) << n;
    EXPECT_FALSE(message.empty()) << n;
  }
}

TEST(ErrorReport, MessageForms) {
  error_file_fixture f({"# messages", "001 One.", "002 Two.", "003 Three."});
  // The defaults come first, since they would replace a data directory set before them.
  settings_defaults();
  settings.data_dir = f.root;
  errors_start();
  struct row {
    const char* name;
    unsigned number;
    const char* extra;
    std::string shown;
    bool installation = false;  // reported as a fault of the installation
  };
  const char* hint =
      "\nCheck that the DIR parameter has been set as necessary.\n"
      "eg. with the data directory in /path/to/data start KOVA with:\n"
      "build/kova DIR=/path/to/data\n";
  // A number without a message is reported under #3, with the number asked for in the brackets: 7
  // gives "Error #3" and "(UEC#7)". Number 0 has a form of its own that drops the extra text.
  const row rows[] = {
      {"found with extra", 3, "relation: EMP", "Error: #3: Three.\nrelation: EMP\n"},
      {"found without extra", 3, "", "Error: #3: Three.\n"},
      {"not found", 7, "X", "Error #3: Unknown Error Occured. (UEC#7)\nX\n"},
      {"not found, empty extra gives an empty line", 7, "",
       "Error #3: Unknown Error Occured. (UEC#7)\n\n"},
      {"below range", 0, "X", "Undefined Error Occured. Error Not known. Aborting (OEC#0)\n"},
      {"a file error gets no hint", 2, "File: X", "Error: #2: Two.\nFile: X\n"},
      {"an installation error gets the hint", 2, "Help File: X",
       std::string("Error: #2: Two.\nHelp File: X\n") + hint, true},
  };
  for (const row& r : rows) {
    testing::internal::CaptureStdout();
    // Both calls are made with number 2, which shows that the hint depends on the function called
    // and not on the error number.
    if (r.installation)
      installation_error(r.number, r.extra);
    else
      errorproc(r.number, r.extra);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), r.shown) << r.name;
  }
  // The fixture's directory is removed when the test ends, so the shared settings must not go on
  // pointing at it.
  settings_defaults();
}

TEST(ErrorReport, FatalFormsEndWithExitCodeOne) {
  error_file_fixture f({"# messages", "001 One.", "002 Two.", "003 Three."});
  struct row {
    const char* name;
    unsigned number;
    // Points and brackets are escaped because this is a regular expression. A pattern ending in
    // "\n$" allows nothing after the message and so also proves that no hint follows.
    const char* shown;          // a pattern for the start of what is shown
    bool installation = false;  // reported as a fault of the installation
  };
  const row rows[] = {
      {"found with extra", 3, "^Fatal Error: #3: Three\\.\nrelation\\.x\n$"},
      {"found, a file error gets no hint", 2, "^Fatal Error: #2: Two\\.\nrelation\\.x\n$"},
      {"found, an installation error gets the hint", 2,
       "^Fatal Error: #2: Two\\.\nrelation\\.x\n\nCheck that the DIR parameter", true},
      {"not found", 7, "^Fatal Error #3: Unknown Error Occured\\. Aborting\n$"},
      {"below range", 0, "^Fatal Error Occured\\. Error Not known\\. Aborting \\(OEC#0\\)\n$"},
  };
  for (const row& r : rows) {
    // The statement runs in a child process, so its settings do not reach other tests. The death
    // test matches standard error, hence the dup2. For an installation row the process must end in
    // installation_fatal; fatal_error is meant for the other rows.
    EXPECT_EXIT(
        {
          settings_defaults();
          settings.data_dir = f.root;
          errors_start();
          ::dup2(2, 1);  // what is shown becomes what the death test sees
          if (r.installation) installation_fatal("relation.x", r.number);
          fatal_error("relation.x", r.number);
        },
        testing::ExitedWithCode(1), r.shown)
        << r.name;
  }
}

// Reading with false leaves the state alone, while reading with true returns it and then clears
// it: the three reads give 1, 1 and 0.
TEST(ErrorReport, ErrorState) {
  set_error_state(1);
  EXPECT_EQ(error_state(false), 1);
  EXPECT_EQ(error_state(true), 1);
  EXPECT_EQ(error_state(false), 0);
}

}  // namespace
