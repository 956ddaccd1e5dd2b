// Databases and relations as the user meets them: CREATE DATABASE and the
// catalogue, CREATE RELATION with its type words, DESCRIBE, LIST, CHANGE,
// DELETE, temporary files at DISPOSE, what a restart keeps, hash tables left
// stale by an earlier run, the clean-up in the master and in other databases,
// names that must not become file names, relation files left without their
// definitions, and relation files damaged by hand.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <utime.h>

#include <map>
#include <string>
#include <vector>

#include "support/e2e.h"
#include "support/pty.h"

namespace {

std::string padded(const std::string& name) {
  return name + std::string(16 - name.size(), ' ');
}

TEST(StorageE2E, CreateDatabaseAddsCatalogueTupleAndDescription) {
  kova_env env;
  const std::string catalogue = env.rel_dir("MASTER") + "/KOVADATA.REL";
  const std::string before = env.read(catalogue);
  run_result r = env.run("CREATE DATABASE SALES   Sales figures\nEXIT\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(contains(r.out, "Creating database SALES...\n"));
  for (const char* dir : {"", "/ERRORS", "/REPORTS", "/RELATION", "/SOURCE"})
    EXPECT_TRUE(env.exists(env.db("SALES") + dir)) << dir;
  EXPECT_EQ(env.read(catalogue), before + "SALES\\SALES\\\r\n");
  EXPECT_EQ(env.read(env.db("SALES") + "/INFO.MSG"), "SALES FIGURES\r\n");

  // The new database can be opened and shows its description.
  r = env.run("USE SALES\nEXIT\n");
  const std::string dashes(79, '-');
  // Each rule fills the 79-column text window and so stands on a line of its own.
  EXPECT_TRUE(contains(r.out, "\n" + dashes + "\nSALES FIGURES\n" + dashes + "\n")) << r.out;

  // A directory that exists already is error 33 and the catalogue stays.
  for (const char* name : {"SALES", "USER"}) {
    r = env.run(std::string("CREATE DATABASE ") + name + " again\nEXIT\n");
    EXPECT_TRUE(contains(session(r),
                         std::string("Error: #33: Database could not be created.\n") + name + "\n"))
        << name << "\n"
        << session(r);
    EXPECT_EQ(env.read(catalogue), before + "SALES\\SALES\\\r\n") << name;
  }
}

TEST(StorageE2E, CreateDatabaseWithoutDescriptionWritesEmptyLine) {
  kova_env env;
  env.run("CREATE DATABASE BARE\nEXIT\n");
  EXPECT_EQ(env.read(env.db("BARE") + "/INFO.MSG"), "\r\n");
}

TEST(StorageE2E, CreateRelationTypeWordsAndDescribe) {
  kova_env env;
  run_result r = env.run(
      "CREATE RELATION ALL A INTEGER B NUMBER C REAL D STRING E STR F CHAR\n"
      "CREATE RELATION PART A INTEGER B C STRING\n"
      "DESCRIBE ALL\nDESCRIBE PART\nDESCRIBE NOSUCH\nEXIT\n");
  const std::string out = session(r);
  EXPECT_TRUE(in_order(out, {"A   (NUMBER)\n", "B   (NUMBER)\n", "C   (NUMBER)\n", "D   (STRING)\n",
                             "E   (STRING)\n", "F   (STRING)\n"}));
  // B is followed by no type word: it defaults and C is the next name.
  EXPECT_TRUE(contains(out,
                       "Error: #36: Attribute type not recognised.\n"
                       "Defaulting to STRING for attribute B\n"));
  EXPECT_TRUE(contains(out, "A   (NUMBER)\nB   (STRING)\nC   (STRING)\n"));
  EXPECT_TRUE(contains(out, "Error: #14: Relation not found.\nNOSUCH\n"));
  EXPECT_EQ(env.read(env.rel_dir("USER") + "/PART.FLD"),
            "A\r\nINTEGER\r\nB\r\nSTRING\r\nC\r\nSTRING\r\n");
  EXPECT_EQ(env.read(env.rel_dir("USER") + "/ALL.FLD"),
            "A\r\nINTEGER\r\nB\r\nINTEGER\r\nC\r\nINTEGER\r\nD\r\nSTRING\r\nE\r\nSTRING\r\nF\r\n"
            "STRING\r\n");
  EXPECT_EQ(env.read(env.rel_dir("USER") + "/ALL.REL"), "");

  r = env.run("CREATE RELATION part X STRING\nEXIT\n");
  EXPECT_TRUE(contains(session(r), "Error: #8: Relation already exists.\nrelation: PART\n"));
  EXPECT_EQ(env.read(env.rel_dir("USER") + "/PART.FLD"),
            "A\r\nINTEGER\r\nB\r\nSTRING\r\nC\r\nSTRING\r\n");
}

TEST(StorageE2E, ListChangeAndDelete) {
  kova_env env;
  const std::string dir = env.rel_dir("USER");
  run_result r = env.run(
      "CREATE RELATION CHARLIE X\nCREATE RELATION ALPHA X\nCREATE RELATION BRAVO X\n"
      "CHANGE BRAVO\nLIST\nCHANGE NOSUCH\nDELETE NOSUCH\nEXIT\n");
  std::string out = session(r);
  EXPECT_TRUE(contains(out, "Name        Temporary?\n" + padded("ALPHA") + "X\n" + padded("BRAVO") +
                                "\u221a\n" + padded("CHARLIE") + "X\n"))
      << out;
  EXPECT_TRUE(contains(out,
                       "Error: #15: Attempt to dispose of a missing relation.\n"
                       "(relation_remove)\n"));
  // BRAVO was temporary: it is gone with all its files at the end.
  EXPECT_FALSE(env.exists(dir + "/BRAVO.REL"));
  EXPECT_FALSE(env.exists(dir + "/BRAVO.TMP"));

  r = env.run("CHANGE ALPHA\nLIST\nCHANGE ALPHA\nLIST\nDELETE CHARLIE\nLIST\nEXIT\n");
  out = session(r);
  EXPECT_TRUE(in_order(out, {padded("ALPHA") + "\u221a\n", padded("ALPHA") + "X\n"}));
  EXPECT_TRUE(contains(out, "Name        Temporary?\n" + padded("ALPHA") + "X\n\n>")) << out;
  EXPECT_FALSE(env.exists(dir + "/ALPHA.TMP"));
  // A deleted permanent relation leaves memory but keeps its files.
  EXPECT_TRUE(env.exists(dir + "/CHARLIE.REL"));
  r = env.run("LIST\nEXIT\n");
  EXPECT_TRUE(contains(session(r), padded("ALPHA") + "X\n" + padded("CHARLIE") + "X\n"));
}

TEST(StorageE2E, TemporaryFilesGoAtDispose) {
  kova_env env;
  const std::string dir = env.rel_dir("USER");
  run_result r = env.run(
      "CREATE RELATION EMP NAME STRING SAL INTEGER\nADD EMP\nSMITH\n10\nN\n"
      "HIGH = (EMP) SELECT (SAL > 5)\nLIST\nDISPOSE\nLIST\nEXIT\n");
  std::string out = session(r);
  EXPECT_TRUE(contains(out, padded("HIGH") + "\u221a\n")) << out;
  EXPECT_TRUE(contains(out, "HIGH (T) ")) << out;
  EXPECT_FALSE(env.exists(dir + "/HIGH.REL"));
  EXPECT_FALSE(env.exists(dir + "/HIGH.FLD"));
  EXPECT_FALSE(env.exists(dir + "/HIGH.TMP"));
  EXPECT_FALSE(env.exists(dir + "/HIGH.HSH"));
  EXPECT_EQ(env.size(dir + "/EMP.HSH"), 259);
  EXPECT_EQ(env.read(dir + "/EMP.REL"), "SMITH\\10\\\r\n");
}

TEST(StorageE2E, RestartKeepsRelationsAndDuplicateProtection) {
  kova_env env;
  const std::string dir = env.rel_dir("USER");
  env.run("CREATE RELATION EMP NAME STRING SAL INTEGER\nADD EMP\nSMITH\n10\nN\nEXIT\n");
  run_result r = env.run("ADD EMP\nSMITH\n10\nN\nADD EMP\nJONES\n20\nN\nLIST\nEXIT\n");
  EXPECT_FALSE(contains(r.out, "No hash table exists for relation EMP"));
  EXPECT_TRUE(contains(session(r), padded("EMP") + "X\n"));
  EXPECT_EQ(env.read(dir + "/EMP.REL"), "SMITH\\10\\\r\nJONES\\20\\\r\n");
  EXPECT_EQ(env.size(dir + "/EMP.HSH"), 2 * 259);
}

// A stored hash table is written again only when its relation changed; a
// temporary relation's table is never written, not even after a start that
// had to build it.
TEST(StorageE2E, HashTableFilesAreWrittenOnlyWhenTheyChange) {
  kova_env env;
  const std::string dir = env.rel_dir("USER");
  const std::string hsh = dir + "/EMP.HSH";
  env.run("CREATE RELATION EMP NAME STRING SAL INTEGER\nADD EMP\nSMITH\n10\nN\nEXIT\n");
  const std::string stored = env.read(hsh);
  ASSERT_EQ(stored.size(), 259u);
  auto mtime = [&](const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mtime;
  };
  // An hour back, so that a rewrite within the same second still shows.
  struct utimbuf past {};
  past.actime = past.modtime = mtime(hsh) - 3600;
  ASSERT_EQ(::utime(hsh.c_str(), &past), 0);

  run_result r = env.run("PRINT EMP\nR = (EMP) SELECT (SAL > '5')\nPRINT R\nEXIT\n");
  EXPECT_TRUE(contains(r.out, "SMITH")) << r.out;
  EXPECT_EQ(mtime(hsh), past.modtime) << "read, never changed: left alone";
  EXPECT_EQ(env.read(hsh), stored);

  r = env.run("ADD EMP\nJONES\n20\nN\nEXIT\n");
  EXPECT_GT(mtime(hsh), past.modtime) << "a tuple added: written";
  EXPECT_EQ(env.size(hsh), 2 * 259);

  // A temporary relation found at start without its table (as a killed run
  // leaves one) gets it built, in memory only.
  env.write(dir + "/LOST.FLD", "X\r\nSTRING\r\n");
  env.write(dir + "/LOST.REL", "A\\\r\nB\\\r\n");
  env.write(dir + "/LOST.TMP", "Temporary Indicator file. Do not Delete!\r\nRelation: LOST\r\n");
  r = env.run("PRINT LOST\nEXIT\n");
  EXPECT_TRUE(contains(r.out, "No hash table exists for relation LOST - Creating... Done."));
  EXPECT_TRUE(in_order(r.out, {"Relation: LOST", "A", "B"})) << r.out;
  EXPECT_FALSE(env.exists(dir + "/LOST.HSH"));
  EXPECT_FALSE(env.exists(dir + "/LOST.REL")) << "erased at the end as a temporary relation";
}

// Each tuple ADD writes is in its tuple file before the next is asked for,
// so a run killed there loses none of them.
TEST(StorageE2E, AddedTupleIsInItsFileBeforeTheProgramIsKilled) {
  kova_env env;
  const std::string rel = env.rel_dir("USER") + "/EMP.REL";
  env.run("CREATE RELATION EMP NAME STRING SAL INTEGER\nEXIT\n");
  auto kova = start_on_pty(env);
  ASSERT_TRUE(kova->wait_for(">")) << kova->output();
  kova->send("ADD EMP\r");
  for (const char* value : {"SMITH", "10"}) {
    ASSERT_TRUE(kova->wait_for(": ")) << kova->output();
    kova->send(std::string(value) + "\r");
  }
  ASSERT_TRUE(kova->wait_for("Again? (Y/N): ")) << kova->output();
  EXPECT_EQ(env.read(rel), "SMITH\\10\\\r\n") << "before the next tuple starts";
  kova->send("Y\r");
  for (const char* value : {"JONES", "20"}) {
    ASSERT_TRUE(kova->wait_for(": ")) << kova->output();
    kova->send(std::string(value) + "\r");
  }
  ASSERT_TRUE(kova->wait_for("Again? (Y/N): ")) << kova->output();
  ::kill(kova->pid(), SIGKILL);
  EXPECT_EQ(kova->wait_exit(), 128 + SIGKILL);
  EXPECT_EQ(env.read(rel), "SMITH\\10\\\r\nJONES\\20\\\r\n");
}

// A run that ended without closing its databases leaves a .HSH without the
// keys written since; the next start must not let those tuples in twice.
TEST(StorageE2E, StaleHashTableIsRebuilt) {
  kova_env env;
  const std::string dir = env.rel_dir("USER");
  env.run("CREATE RELATION EMP NAME STRING SAL INTEGER\nADD EMP\nSMITH\n10\nN\nEXIT\n");
  env.write(dir + "/EMP.REL", env.read(dir + "/EMP.REL") + "JONES\\20\\\r\n");
  run_result r = env.run("ADD EMP\nJONES\n20\nN\nADD EMP\nSMITH\n10\nN\nEXIT\n");
  EXPECT_TRUE(contains(r.out, "No hash table exists for relation EMP - Creating... Done."));
  EXPECT_EQ(env.read(dir + "/EMP.REL"), "SMITH\\10\\\r\nJONES\\20\\\r\n");
  EXPECT_EQ(env.size(dir + "/EMP.HSH"), 2 * 259);
}

TEST(StorageE2E, MasterDatabaseKeepsOnlyItsCatalogue) {
  kova_env env;
  const std::string dir = env.rel_dir("MASTER");
  // Left over from an earlier run in the master database.
  env.write(dir + "/OLD.REL", "X\\\r\n");
  env.write(dir + "/OLD.FLD", "A\r\nSTRING\r\n");
  run_result r = env.run(
      "USE MASTER\nX = (KOVADATA) SELECT (NAME = 'USER')\nLIST\nPRINT X\n"
      "CREATE RELATION PERM A STRING\nLIST\nPANIC\nLIST\nEXIT\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_FALSE(contains(r.out, "Runtime error"));
  EXPECT_FALSE(env.exists(dir + "/OLD.REL"));
  std::string out = session(r);
  EXPECT_TRUE(contains(out, "X Returned.")) << out;
  // After every line only the catalogue is left, in the files and in LIST.
  const std::string only_catalogue = "Name        Temporary?\n" + padded("KOVADATA") + "X\n\n>";
  EXPECT_EQ(count_of(out, only_catalogue), 3) << out;
  EXPECT_TRUE(contains(out, "Error: #14: Relation not found.\nX\n"));
  for (const char* file : {"X.REL", "X.FLD", "X.TMP", "PERM.REL", "PERM.FLD"})
    EXPECT_FALSE(env.exists(dir + "/" + file)) << file;
  EXPECT_TRUE(env.exists(dir + "/KOVADATA.REL"));
}

TEST(StorageE2E, OrdinaryDatabaseKeepsItsRelationsThroughPanic) {
  kova_env env;
  const std::string dir = env.rel_dir("COMPANY");
  const char* const files[] = {"ASSIGN.REL", "ASSIGN.FLD", "DEPT.REL", "DEPT.FLD",
                               "EMP.REL",    "EMP.FLD",    "PROJ.REL", "PROJ.FLD"};
  std::map<std::string, std::string> before;
  for (const char* file : files) before[file] = env.read(dir + "/" + file);
  run_result r = env.run("USE COMPANY\nLIST\nPANIC\nLIST\nEXIT\n");
  EXPECT_EQ(r.code, 0);
  // The clean-up empties only the master database: both listings are whole.
  const std::string listing = "Name        Temporary?\n" + padded("ASSIGN") + "X\n" +
                              padded("DEPT") + "X\n" + padded("EMP") + "X\n" + padded("PROJ") +
                              "X\n\n>";
  EXPECT_EQ(count_of(session(r), listing), 2) << session(r);
  for (const char* file : files) EXPECT_EQ(env.read(dir + "/" + file), before[file]) << file;
}

TEST(StorageE2E, NamesThatWouldLeaveTheRelationDirectory) {
  kova_env env;
  const std::string user = env.db("USER");
  run_result r = env.run(
      "CREATE RELATION EMP A STRING\nA/B = (EMP) SELECT (A = 'X')\n"
      "../X = (EMP) SELECT (A = 'X')\nY = (EMP) RENAME (../EVIL)\nY = (EMP) RENAME (A\\B)\n"
      "CREATE RELATION OTHER A\nY = (EMP) RENAME (OTHER)\nLIST\nEXIT\n");
  std::string out = session(r);
  for (const char* refused :
       {"Relation A/B\n", "Relation ../X\n", "Relation ../EVIL\n", "Relation A\\B\n"})
    EXPECT_TRUE(contains(out,
                         "Error: #26: A relation name may not be empty nor contain \"*\", \"?\", "
                         "\"/\", \"\\\" or \".\".\n" +
                             std::string(refused)))
        << refused;
  EXPECT_TRUE(contains(out, "Error: #8: Relation already exists.\nrelation: OTHER\n"));
  for (const char* path : {"/X.REL", "/EVIL.REL", "/RELATION/A", "/B.REL"})
    EXPECT_FALSE(env.exists(user + path)) << path;
  EXPECT_FALSE(env.exists(env.data() + "/DATABASE/EVIL.REL"));
  EXPECT_TRUE(env.exists(env.rel_dir("USER") + "/EMP.REL"));
  EXPECT_TRUE(env.exists(env.rel_dir("USER") + "/OTHER.FLD"));
  EXPECT_TRUE(contains(out, padded("EMP") + "X\n" + padded("OTHER") + "X\n"));
}

// A tuple file without its definitions: the question decides.
TEST(StorageE2E, RelationFileWithoutDefinitions) {
  struct row {
    const char* name;
    const char* input;  // the answer key comes first
    bool erased;
  };
  const row rows[] = {{"yes", "Y\nEXIT\n", true},
                      {"lower-case yes", "y\nEXIT\n", true},
                      {"no", "N\nEXIT\n", false},
                      {"end of input", "", false}};
  for (const row& c : rows) {
    kova_env env;
    const std::string rel = env.rel_dir("USER") + "/ORPHAN.REL";
    env.write(rel, "KEEP\\\r\n");
    run_result r = env.run(c.input);
    EXPECT_EQ(r.code, 0) << c.name;
    EXPECT_TRUE(contains(r.out,
                         "Error: #25: Relation file without its field definition "
                         "file.\nORPHAN.FLD\nRemove existing files associated with "
                         "error? (Y/N) : "))
        << c.name;
    // The data directory is shown as the option gave it.
    EXPECT_EQ(in_order(r.out, {"Erasing " + env.data() + "/DATABASE/USER/RELATION/ORPHAN.REL\n"}),
              c.erased)
        << c.name;
    EXPECT_EQ(env.exists(rel), !c.erased) << c.name;
  }
}

// Files damaged by hand: the program goes on, nothing stored is lost.
TEST(StorageE2E, DamagedRelationFiles) {
  struct row {
    const char* name;
    std::string rel;
    std::string fld;
    std::string hsh;  // empty: no .HSH file
  };
  const row rows[] = {
      {"binary garbage", std::string("\x01\xff\x00\x7f\\\x80\r\nAB\\\\\\\r\n", 14),
       "A\r\nSTRING\r\n", ""},
      {"empty definitions", "X\\\r\n", "", ""},
      {"odd definitions", "X\\Y\\\r\n", "A\r\nSTRING\r\nB\r\n", ""},
      {"truncated hash table", "X\\\r\n", "A\r\nSTRING\r\n", std::string("\x00\x01X", 3)},
  };
  for (const row& c : rows) {
    kova_env env;
    const std::string dir = env.rel_dir("USER");
    env.write(dir + "/BAD.REL", c.rel);
    env.write(dir + "/BAD.FLD", c.fld);
    if (!c.hsh.empty()) env.write(dir + "/BAD.HSH", c.hsh);
    run_result r = env.run("LIST\nPRINT BAD\nDESCRIBE BAD\nEXIT\n");
    EXPECT_EQ(r.code, 0) << c.name << "\n" << r.out;
    EXPECT_FALSE(contains(r.out, "Runtime error")) << c.name;
    EXPECT_TRUE(contains(session(r), padded("BAD") + "X\n")) << c.name;
    EXPECT_EQ(env.read(dir + "/BAD.REL"), c.rel) << c.name;
    long hsh = env.size(dir + "/BAD.HSH");
    EXPECT_TRUE(hsh >= 0 && hsh % 259 == 0) << c.name << ": " << hsh;
  }
}

TEST(StorageE2E, OverLongFileNameOnDiskIsLeftAlone) {
  kova_env env;
  const std::string dir = env.rel_dir("USER");
  env.write(dir + "/LONGERNAME.REL", "X\\\r\n");
  env.write(dir + "/LONGERNAME.FLD", "A\r\nSTRING\r\n");
  run_result r = env.run("LIST\nEXIT\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(contains(r.out, "Relation LONGERNAME: longer than 8 characters\n")) << r.out;
  EXPECT_EQ(env.read(dir + "/LONGERNAME.REL"), "X\\\r\n");
  EXPECT_TRUE(env.exists(dir + "/LONGERNAME.FLD"));
}

// Every storage command in one session, with the cache on, leaves no record
// behind; and after USE MASTER the catalogue stays a set whichever of the two
// records of its files a tuple came through.
TEST(StorageE2E, SessionOfEveryStorageCommandLeaksNothing) {
  kova_env env;
  env.write(env.rel_dir("USER") + "/LOST.REL", "X\\\r\n");  // no .FLD
  const std::string catalogue = env.rel_dir("MASTER") + "/KOVADATA.REL";
  const std::string before = env.read(catalogue);
  run_result r = env.run(
      "N\nCACHE Y\nCREATE RELATION EMP NAME STRING SAL INTEGER\n"
      "ADD EMP\nSMITH\n10\nno\nJONES\n20\nN\nADD EMP\nSMITH\n10\nN\n"
      "LIST\nDESCRIBE EMP\nHIGH = (EMP) SELECT (SAL > 15)\nPRINT HIGH\nPRINT HIGH\n"
      "CHANGE HIGH\nCHANGE HIGH\nRENAME (EMP.NAME) (ENAME)\nRENAME (HIGH) (TOP)\n"
      "DELETE TOP\nERASE NOSUCH\nDISPOSE\nLOAD\nPANIC\nCREATE DATABASE SHOP\n"
      "USE MASTER\nPRINT KOVADATA\nADD KOVADATA\nSHOP\nSHOP\nN\nPRINT KOVADATA\n"
      "X = (KOVADATA) PROJECT (NAME)\nLIST\nUSE SHOP\nCREATE RELATION R A\nDELETE R\nEXIT\n",
      {"DEBUG=Y"});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(contains(r.out, " Memory Leakage: 0\n")) << r.out;
  EXPECT_EQ(env.read(catalogue), before + "SHOP\\SHOP\\\r\n");
  // The listing after the ADD through the working record shows SHOP once.
  std::string out = session(r);
  std::size_t add = out.find("Enter data for field DIRECTORY");
  ASSERT_NE(add, std::string::npos);
  EXPECT_EQ(count_of(out.substr(add), "\nSHOP "), 1) << out;
  EXPECT_EQ(env.read(env.rel_dir("USER") + "/EMP.REL"), "SMITH\\10\\\r\nJONES\\20\\\r\n");
}

}  // namespace
