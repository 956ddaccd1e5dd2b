// Stored data under hostile conditions: a second program on a data directory
// in use, a holder that was killed, and the paths the program shows. Tests
// check what is left on disk after a restart, not only what the screen showed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "access/hashing.h"
#include "support/e2e.h"

namespace {

// A program started on env's data directory that keeps running, reading its
// standard input from a pipe, until finish() closes that pipe or kill() ends it.
class running_kova {
 public:
  explicit running_kova(const kova_env& env) {
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::dup2(out[1], 2);
      ::close(in[0]), ::close(in[1]), ::close(out[0]), ::close(out[1]);
      ::setenv("TEMP", (env.root() + "/tmp-first").c_str(), 1);
      std::string dir = "DIR=" + env.data();
      ::execl(KOVA_BINARY, KOVA_BINARY, dir.c_str(), "NAG=N", "COLOUR=N", "COPY=N",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~running_kova() {
    if (pid_ > 0) kill();
  }
  running_kova(const running_kova&) = delete;
  running_kova& operator=(const running_kova&) = delete;

  long pid() const { return pid_; }

  // Reads its output until text has appeared; false when the output ends first.
  bool wait_for(const std::string& text) {
    char buf[4096];
    while (out_.find(text) == std::string::npos) {
      ssize_t n = ::read(from_, buf, sizeof buf);
      if (n <= 0) return false;
      out_.append(buf, static_cast<std::size_t>(n));
    }
    return true;
  }

  // Sends the lines, ends its input and waits for it; its exit code.
  int finish(const std::string& input) {
    if (!input.empty() && ::write(to_, input.data(), input.size()) < 0) return -1;
    ::close(to_);
    wait_for("\x01never");  // drain the output to its end
    ::close(from_);
    int status = 0;
    ::waitpid(static_cast<pid_t>(pid_), &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  void kill() {
    ::kill(static_cast<pid_t>(pid_), SIGKILL);
    ::close(to_);
    ::close(from_);
    ::waitpid(static_cast<pid_t>(pid_), nullptr, 0);
    pid_ = -1;
  }

 private:
  long pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  std::string out_;
};

const char* const ready = "Reassigning input to <stdin>.";

TEST(SafetyE2E, SecondProgramOnADataDirectoryStops) {
  kova_env env;
  const std::string emp = env.rel_dir("USER") + "/S.REL";
  env.run("CREATE RELATION S (A STRING)\nEXIT\n");
  {
    running_kova first(env);
    ASSERT_TRUE(first.wait_for(ready));
    run_result second = env.run("ADD S\nSECOND\nN\nEXIT\n");
    EXPECT_EQ(second.code, 1);
    EXPECT_TRUE(contains(second.out, "The data directory " + env.data() +
                                         " is in use by KOVA (process " +
                                         std::to_string(first.pid()) + ")."))
        << second.out;
    EXPECT_FALSE(contains(second.out, ready)) << "it stops before opening any database";
    EXPECT_EQ(first.finish("ADD S\nFIRST\nN\nEXIT\n"), 0);
  }
  EXPECT_EQ(env.read(emp), "FIRST\\\r\n");

  // A holder that was killed leaves no lock behind.
  {
    running_kova killed(env);
    ASSERT_TRUE(killed.wait_for(ready));
    killed.kill();
  }
  run_result after = env.run("ADD S\nTHIRD\nN\nPRINT S\nEXIT\n");
  EXPECT_EQ(after.code, 0) << after.out;
  EXPECT_TRUE(contains(session(after), "FIRST\nTHIRD\n")) << after.out;
  EXPECT_EQ(env.read(emp), "FIRST\\\r\nTHIRD\\\r\n");
}

// Paths are shown as they are on disk, whatever case DIR was given in.
TEST(SafetyE2E, PathsShownWithTheirSpellingOnDisk) {
  kova_env env;
  std::string shouted = env.data();
  for (char& c : shouted)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const std::string& given : {env.data(), shouted}) {
    env.write(env.rel_dir("USER") + "/orphan.rel", "X\\\r\n");
    run_result r = env.run("Y\nSTATUS\nEXIT\n", {"DIR=" + given});
    EXPECT_EQ(r.code, 0) << given;
    EXPECT_TRUE(contains(r.out, "Erasing " + env.rel_dir("USER") + "/orphan.rel\n"))
        << given << "\n"
        << r.out;
    EXPECT_FALSE(env.exists(env.rel_dir("USER") + "/orphan.rel")) << given;
    EXPECT_TRUE(
        contains(r.out, "Data directory is set to " + env.data() + "/DATABASE/USER/RELATION\n"))
        << given << "\n"
        << r.out;
  }
}

// No path is ever cut: a database whose relation directory would not fit is
// refused at CREATE DATABASE, and a data directory too long at start.
TEST(SafetyE2E, PathsTooLongAreRefusedNotCut) {
  kova_env env;
  const std::string catalogue = env.rel_dir("MASTER") + "/KOVADATA.REL";
  const std::string before = env.read(catalogue);
  const long room = 127 - static_cast<long>((env.data() + "/DATABASE//RELATION").size());
  ASSERT_GT(room, 2) << "the test directory leaves no room for a database name";
  const std::string fits(static_cast<std::size_t>(room), 'D');
  const std::string one_more = fits + "D";

  run_result r = env.run("CREATE DATABASE " + one_more + " too long\nEXIT\n");
  EXPECT_TRUE(
      contains(session(r), "Error: #33: Database could not be created.\n" + one_more + "\n"))
      << session(r);
  EXPECT_FALSE(env.exists(env.db(one_more)));
  EXPECT_EQ(env.read(catalogue), before);

  // The longest name that fits keeps every file where it belongs.
  env.run("CREATE DATABASE " + fits + " fits\nUSE " + fits +
          "\nCREATE RELATION R (A STRING)\nADD R\nKEPT\nN\nEXIT\n");
  EXPECT_EQ(env.read(env.rel_dir(fits) + "/R.REL"), "KEPT\\\r\n");
  EXPECT_TRUE(env.exists(env.rel_dir(fits) + "/R.FLD"));
  r = env.run("USE " + fits + "\nPRINT R\nEXIT\n");
  EXPECT_TRUE(contains(session(r), "\nKEPT\n")) << session(r);

  // The master database's relation directory is the longest path at start.
  struct row {
    const char* name;
    std::size_t length;  // of the data directory
    bool starts;
  };
  const row rows[] = {{"longest that fits", 102, true}, {"one more", 103, false}};
  for (const row& c : rows) {
    std::string link = env.root() + "/";
    ASSERT_LT(link.size(), c.length) << c.name;
    link += std::string(c.length - link.size(), 'L');
    std::filesystem::create_directory_symlink(env.data(), link);
    r = env.run("CREATE RELATION " + std::string(c.starts ? "S" : "T") + " (A STRING)\nEXIT\n",
                {"DIR=" + link});
    EXPECT_EQ(r.code, c.starts ? 0 : 1) << c.name << "\n" << r.out;
    EXPECT_EQ(contains(r.out, "Fatal Error: Path longer than 127 characters: " + link +
                                  "/DATABASE/MASTER/RELATION\n"),
              !c.starts)
        << c.name << "\n"
        << r.out;
    EXPECT_EQ(env.exists(env.rel_dir("USER") + (c.starts ? "/S.FLD" : "/T.FLD")), c.starts)
        << c.name;
    std::filesystem::remove(link);
  }
  EXPECT_EQ(env.read(catalogue), before + fits + "\\" + fits + "\\\r\n");

  // Under a longer data directory the database made before no longer fits:
  // USE refuses it and the working database stays open.
  std::string link = env.root() + "/";
  link += std::string(102 - link.size(), 'L');
  std::filesystem::create_directory_symlink(env.data(), link);
  r = env.run("USE " + fits + "\nSTATUS\nEXIT\n", {"DIR=" + link});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(contains(session(r),
                       "Error: #29: Database not found.\nPath longer than 127 "
                       "characters: " +
                           link + "/DATABASE/" + fits + "/RELATION\n"))
      << session(r);
  EXPECT_TRUE(contains(session(r), "Current database is USER\n")) << session(r);
}

// Database names that could drive the terminal when shown are refused.
TEST(SafetyE2E, DatabaseNamesWithControlCharactersRefused) {
  kova_env env;
  const std::string catalogue = env.rel_dir("MASTER") + "/KOVADATA.REL";
  const std::string before = env.read(catalogue);
  struct row {
    std::string name;
    std::string shown;  // how the refusal repeats it
  };
  const row rows[] = {{"RED\x1b[31M", "RED^[[31M"},
                      {"BELL\x07", "BELL^G"},
                      {"TAB\tX", "TAB^IX"},
                      {"DEL\x7f", "DEL^?"}};
  for (const row& c : rows) {
    run_result r = env.run("CREATE DATABASE " + c.name + " hostile\nEXIT\n");
    EXPECT_TRUE(
        contains(session(r), "Error: #33: Database could not be created.\n" + c.shown + "\n"))
        << r.out;
    // Past the echo of the typed line, nothing repeats the name raw.
    const std::string answer = session(r).substr(session(r).find(c.name + " hostile\n") + 1);
    EXPECT_FALSE(contains(answer, c.name)) << c.shown;
    EXPECT_FALSE(env.exists(env.db(c.name))) << c.shown;
  }
  EXPECT_EQ(env.read(catalogue), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(env.data() + "/DATABASE"),
                          std::filesystem::directory_iterator()),
            5);
}

// The catalogue of databases survives every attempt to make it temporary.
TEST(SafetyE2E, SystemTableIsNeverErased) {
  kova_env env;
  const std::string dir = env.rel_dir("MASTER");
  const std::string catalogue = env.read(dir + "/KOVADATA.REL");
  const std::string definitions = env.read(dir + "/KOVADATA.FLD");
  ASSERT_FALSE(catalogue.empty());
  struct row {
    const char* name;
    std::string input;
  };
  const row rows[] = {
      {"CHANGE in USE MASTER", "USE MASTER\nCHANGE KOVADATA\nLIST\nEXIT\n"},
      {"RENAME in USE MASTER", "USE MASTER\nX = RENAME (KOVADATA) (GONE)\nEXIT\n"},
      {"indicator file left on disk", "EXIT\n"},
  };
  for (const row& c : rows) {
    if (std::string(c.name) == "indicator file left on disk")
      env.write(dir + "/KOVADATA.TMP", "Temporary Indicator file. Do not Delete!\r\n");
    run_result r = env.run(c.input);
    EXPECT_EQ(r.code, 0) << c.name;
    EXPECT_EQ(env.read(dir + "/KOVADATA.REL"), catalogue) << c.name << "\n" << r.out;
    EXPECT_EQ(env.read(dir + "/KOVADATA.FLD"), definitions) << c.name;
    EXPECT_FALSE(env.exists(dir + "/KOVADATA.TMP")) << c.name;
    // Every database of the catalogue still opens.
    r = env.run("USE COMPANY\nLIST\nEXIT\n");
    EXPECT_TRUE(contains(session(r), "EMP ")) << c.name << "\n" << session(r);
    EXPECT_FALSE(contains(session(r), "Error: #29")) << c.name;
  }
  run_result r = env.run("USE MASTER\nCHANGE KOVADATA\nEXIT\n");
  EXPECT_TRUE(
      contains(session(r), "KOVADATA is a KOVA system table: it cannot be made temporary.\n"))
      << session(r);
}

// A relation is never created over files of its name still on disk: they
// would be emptied, and erased with a temporary result.
TEST(SafetyE2E, CreatingOverFilesOnDiskIsRefused) {
  struct row {
    const char* name;
    std::string db;     // the database whose relation directory is checked
    std::string setup;  // run first, on a fresh copy
    std::string input;  // refused with error 8
    std::string file;   // must keep its bytes
  };
  const row rows[] = {
      {"CREATE RELATION after DELETE", "USER",
       "CREATE RELATION EMP (X STRING)\nADD EMP\nALPHA\nN\n",
       "DELETE EMP\nCREATE RELATION EMP (Y STRING)\n", "EMP.REL"},
      {"named result after DELETE", "USER",
       "CREATE RELATION EMP (X STRING)\nADD EMP\nALPHA\nN\nCREATE RELATION D (X STRING)\n",
       "DELETE EMP\nEMP = (D) SELECT (X = 'A')\n", "EMP.REL"},
      {"tuple file kept after error 25", "USER", "", "N\nCREATE RELATION ORPHAN (A STRING)\n",
       "ORPHAN.REL"},
      {"after DISPOSE", "COMPANY", "", "USE COMPANY\nDISPOSE\nCREATE RELATION DEPT A STRING\n",
       "DEPT.REL"},
  };
  for (const row& c : rows) {
    kova_env env;
    const std::string dir = env.rel_dir(c.db);
    if (c.file == "ORPHAN.REL") env.write(dir + "/ORPHAN.REL", "KEEP\\\r\n");
    if (!c.setup.empty()) env.run(c.setup + "EXIT\n");
    const std::string before = env.read(dir + "/" + c.file);
    const std::string name = c.file.substr(0, c.file.find('.'));
    const std::string fld = env.read(dir + "/" + name + ".FLD");
    ASSERT_FALSE(before.empty()) << c.name;
    run_result r = env.run(c.input + "EXIT\n");
    EXPECT_TRUE(
        contains(session(r), "Error: #8: Relation already exists.\nrelation: " + name + "\n"))
        << c.name << "\n"
        << session(r);
    EXPECT_EQ(env.read(dir + "/" + c.file), before) << c.name;
    EXPECT_EQ(env.read(dir + "/" + name + ".FLD"), fld) << c.name;
    EXPECT_FALSE(env.exists(dir + "/" + name + ".TMP")) << c.name;
  }
}

// A CREATE RELATION that names no attribute leaves nothing behind.
TEST(SafetyE2E, FailedCreateRelationLeavesNothing) {
  kova_env env;
  const std::string dir = env.rel_dir("USER");
  for (const char* list : {"()", "(,)"}) {
    run_result r = env.run(std::string("CREATE RELATION X ") + list + "\nLIST\nEXIT\n");
    EXPECT_TRUE(contains(session(r),
                         "Error: #28: No attributes given.\n"
                         "At least one attribute is necessary in a relation.\n"
                         "A relation could not be accessed/created.\n"))
        << list << "\n"
        << session(r);
    EXPECT_FALSE(contains(session(r), "X               X")) << list;
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << list;
  }
  // The name is free again.
  env.run("CREATE RELATION X (A STRING)\nADD X\nONE\nN\nEXIT\n");
  EXPECT_EQ(env.read(dir + "/X.REL"), "ONE\\\r\n");
  EXPECT_EQ(env.read(dir + "/X.FLD"), "A\r\nSTRING\r\n");
}

// Every tuple is stored on a line of its own, whatever state the file's
// last line is in, and a write that fails on a full disk leaves nothing.
TEST(SafetyE2E, TupleAlwaysOnALineOfItsOwn) {
  struct row {
    const char* name;
    std::string file;      // the tuple file before BRAVO is added
    std::string expected;  // the tuple file afterwards
  };
  const row rows[] = {
      {"line end cut off", "ALPHA\\", "ALPHA\\\r\nBRAVO\\\r\n"},
      {"CR of the line end left", "ALPHA\\\r", "ALPHA\\\rBRAVO\\\r\n"},
      {"lone CR line ends", "ALPHA\\\rZULU\\\r", "ALPHA\\\rZULU\\\rBRAVO\\\r\n"},
      {"LF line ends", "ALPHA\\\nZULU\\\n", "ALPHA\\\nZULU\\\nBRAVO\\\r\n"},
  };
  for (const row& c : rows) {
    kova_env env;
    const std::string rel = env.rel_dir("USER") + "/S.REL";
    env.run("CREATE RELATION S (A STRING)\nEXIT\n");
    env.write(rel, c.file);
    env.run("ADD S\nBRAVO\nN\nEXIT\n");
    EXPECT_EQ(env.read(rel), c.expected) << c.name;
    // After a restart every tuple is there once, and none can come twice.
    run_result r = env.run("ADD S\nBRAVO\nN\nADD S\nALPHA\nN\nPRINT S\nEXIT\n");
    EXPECT_EQ(env.read(rel), c.expected) << c.name << "\n" << r.out;
    const std::string out = session(r);
    EXPECT_EQ(count_of(out, "\nALPHA\n"), 1) << c.name << "\n" << out;
    EXPECT_EQ(count_of(out, "\nBRAVO\n"), 1) << c.name << "\n" << out;
  }
}

TEST(SafetyE2E, FailedWriteLeavesTheFileAsItWas) {
  kova_env env;
  const std::string rel = env.rel_dir("USER") + "/S.REL";
  env.run("CREATE RELATION S (A STRING)\nADD S\nALPHA\nN\nEXIT\n");
  ASSERT_EQ(env.read(rel), "ALPHA\\\r\n");
  // The disk fills three bytes into BRAVO's line.
  run_result full = env.run("ADD S\nBRAVO\nN\nEXIT\n", {}, {{"KOVA_FAIL_WRITE_AFTER", "3"}});
  EXPECT_EQ(full.code, 1) << full.out;
  EXPECT_TRUE(contains(full.out, "Runtime error 28: write ")) << full.out;
  EXPECT_EQ(env.read(rel), "ALPHA\\\r\n");
  // With room again, the next tuple is stored whole and alone.
  run_result r = env.run("ADD S\nCHARLIE\nN\nPRINT S\nEXIT\n");
  EXPECT_EQ(env.read(rel), "ALPHA\\\r\nCHARLIE\\\r\n");
  EXPECT_TRUE(contains(session(r), "\nALPHA\nCHARLIE\n")) << session(r);
}

// A .HSH record as the table file holds it: chain, key length, key, ordinal.
std::string hash_record(const std::string& key, int ordinal) {
  std::string record(hash_record_size, '\0');
  record[0] = static_cast<char>(hashing_bucket(key));
  record[1] = static_cast<char>(key.size());
  record.replace(2, key.size(), key);
  record[257] = static_cast<char>(ordinal);
  return record;
}

// A stored table with as many records as the relation has tuples is believed
// only when it holds the key of every tuple; else it is built anew.
TEST(SafetyE2E, HashTableMustHoldEveryStoredKey) {
  struct row {
    const char* name;
    std::string hsh;  // S.HSH before the run; S holds (AB, C) and (X, Y)
  };
  std::string noise;
  for (int i = 0; i < 2 * hash_record_size; ++i) noise += static_cast<char>((i * 37 + 11) % 256);
  const row rows[] = {
      {"another relation's table", hash_record("Q\\", 1) + hash_record("R\\", 1)},
      {"random bytes", noise},
      {"keys without separators", hash_record("ABC", 1) + hash_record("XY", 1)},
  };
  for (const row& c : rows) {
    kova_env env;
    const std::string dir = env.rel_dir("USER");
    const std::string stored = "AB\\C\\\r\nX\\Y\\\r\n";
    env.run("CREATE RELATION S (A STRING B STRING)\nEXIT\n");
    env.write(dir + "/S.REL", stored);
    env.write(dir + "/S.HSH", c.hsh);
    run_result r = env.run("ADD S\nAB\nC\nY\nX\nY\nN\nEXIT\n");
    EXPECT_TRUE(contains(session(r), "No hash table exists for relation S - Creating... Done."))
        << c.name << "\n"
        << session(r);
    EXPECT_EQ(env.read(dir + "/S.REL"), stored) << c.name << ": a stored tuple came in again";
    EXPECT_EQ(env.size(dir + "/S.HSH"), 2 * hash_record_size) << c.name;
    // The table written back is believed at the next start.
    r = env.run("ADD S\nAB\nC\nN\nEXIT\n");
    EXPECT_FALSE(contains(r.out, "No hash table exists for relation S")) << c.name;
    EXPECT_EQ(env.read(dir + "/S.REL"), stored) << c.name;
  }
}

// Distinct tuples whose values run together alike are all kept, by ADD and
// by the operators, and stay a set after a restart.
TEST(SafetyE2E, TuplesWhoseValuesRunTogetherAlikeStayDistinct) {
  kova_env env;
  const std::string dir = env.rel_dir("USER");
  run_result r = env.run(
      "CREATE RELATION P (A STRING B STRING)\nADD P\nAB\nC\nY\nA\nBC\nY\n1\n25\nY\n12\n5\nY\n"
      "A\nBC\nN\nU = (P) UNION (P)\nCHANGE U\nEXIT\n");
  const std::string four = "AB\\C\\\r\nA\\BC\\\r\n1\\25\\\r\n12\\5\\\r\n";
  EXPECT_EQ(env.read(dir + "/P.REL"), four) << session(r);
  EXPECT_EQ(env.read(dir + "/U.REL"), four) << session(r);
  r = env.run("ADD P\n1\n25\nN\nV = (P) PROJECT (A, B)\nPRINT V\nEXIT\n");
  EXPECT_EQ(env.read(dir + "/P.REL"), four);
  EXPECT_TRUE(contains(session(r),
                       "\nAB                        C\nA                         BC\n"
                       "1                         25\n12                        5\n"))
      << session(r);
}

}  // namespace
