// The relation catalogue against a real relation directory: the list order
// and its links through inserts and removals, names that must never become
// file names, renames that would mix two relations' files, hash tables left
// stale or damaged by an earlier run, and the master database's clean-up
// seen through a second record of its directory.
#include "storage/relation.h"

#include "access/hashing.h"
#include "access/store.h"
#include "interp/session.h"
#include "storage/tuple.h"
#include "storage_fixture.h"

namespace {

using CatalogueUnit = StorageFixture;

// Relations defined out of order must be listed by name, and the list must stay linked whichever
// position is removed. The steps take the head, a middle entry, the last one, the head of two and
// finally the sole entry, comparing the remaining names each time.
TEST_F(CatalogueUnit, ListKeepsNameOrderAndLinksThroughRemovals) {
  for (const char* n : {"C", "A", "E", "B", "D"}) ASSERT_NE(define(db, n, "X STRING"), nullptr);
  EXPECT_EQ(names(db), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  struct step {
    const char* removed;
    std::vector<std::string> left;
  };
  const step steps[] = {{"A", {"B", "C", "D", "E"}},  // head
                        {"C", {"B", "D", "E"}},       // middle
                        {"E", {"B", "D"}},            // last
                        {"B", {"D"}},
                        {"D", {}}};  // only one
  for (const step& s : steps) {
    relation* r = relation_find(db, s.removed);
    ASSERT_NE(r, nullptr) << s.removed;
    // The pointer is passed by reference and cleared, as the next check expects.
    relation_remove(db, r);
    EXPECT_EQ(r, nullptr) << s.removed;
    EXPECT_EQ(names(db), s.left) << "after removing " << s.removed;
    // A removed permanent relation keeps its files.
    EXPECT_TRUE(exists(rel_dir() + "/" + s.removed + ".REL")) << s.removed;
  }
  // Inserting into a list that removals have emptied shows that no stale head is left behind.
  ASSERT_NE(define(db, "F", "X"), nullptr);
  EXPECT_EQ(names(db), (std::vector<std::string>{"F"}));
}

TEST_F(CatalogueUnit, UnsafeNamesTouchNoFile) {
  ASSERT_NE(define(db, "KEEP", "X STRING"), nullptr);
  // Both the relation directory and its parent are recorded, since a name such as ../X would put
  // its files one level up.
  const std::vector<std::string> before = files(rel_dir());
  const std::vector<std::string> outside = files(root + "/DATABASE/USER");
  struct row {
    const char* label;
    const char* name;
  };
  const row rows[] = {{"slash", "A/B"}, {"parent", "../X"},    {"backslash", "A\\B"},
                      {"star", "A*"},   {"question", "A?"},    {"dot", "A.B"},
                      {"empty", ""},    {"deep", "../../EVIL"}};
  // Each bad name is tried twice, as a new relation and as the target of a rename, and both must
  // end in error 26 with the directories unchanged.
  for (const row& r : rows) {
    // printed() hands over the output since its previous call. Calling it here drops earlier text,
    // and the call after the creation keeps that message from being taken for the rename's.
    printed();
    EXPECT_EQ(relation_Create(db, r.name, true), nullptr) << r.label;
    EXPECT_NE(printed().find("Error: #26: message 26"), std::string::npos) << r.label;
    EXPECT_EQ(relation_rename(db, "KEEP", r.name), nullptr) << r.label;
    std::string out = printed();
    EXPECT_NE(out.find("Error: #26"), std::string::npos) << r.label << ": " << out;
    EXPECT_EQ(files(rel_dir()), before) << r.label;
    EXPECT_EQ(files(root + "/DATABASE/USER"), outside) << r.label;
  }
  // The refused renames must leave KEEP listed under its own name.
  EXPECT_EQ(names(db), (std::vector<std::string>{"KEEP"}));
  EXPECT_TRUE(exists(root + "/DATABASE/USER/RELATION/KEEP.FLD"));
}

TEST_F(CatalogueUnit, LongNameIsCutBeforeItNamesFiles) {
  relation* r = define(db, "abcdefghijk", "X");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->name.str(), "ABCDEFGH");
  EXPECT_TRUE(exists(rel_dir() + "/ABCDEFGH.REL"));
  EXPECT_TRUE(exists(rel_dir() + "/ABCDEFGH.FLD"));
  printed();
  // This name differs only after the eighth character, so once cut it is ABCDEFGH again and is
  // refused as already present.
  EXPECT_EQ(define(db, "ABCDEFGHZZ", "X"), nullptr);
  EXPECT_NE(printed().find("relation: ABCDEFGH"), std::string::npos);
}

// A name comes from a bracket group or the text before "=", blanks and all;
// kept with its blanks, the relation could never be found again.
TEST_F(CatalogueUnit, BlanksAroundANameAreDropped) {
  relation* r = relation_Create(db, "  new ", true);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->name.str(), "NEW");
  EXPECT_EQ(relation_find(db, "NEW"), r);
  // The new relation's files are closed before the renames below move them.
  relation_close_files(r);
  struct row {
    const char* label;
    const char* target;
    const char* name;
  };
  // The rows build on each other: NEW becomes RENAMED, then ABCDEFG. The second target is cut to
  // the eight characters "abcdefg " first, which exposes a new blank at the end, so blanks must be
  // dropped after the cut as well.
  const row rows[] = {{"around", " renamed ", "RENAMED"},
                      {"cut leaves a blank", "abcdefg hij", "ABCDEFG"}};
  for (const row& w : rows) {
    // A rename hands back the same record, so pointers to the relation stay valid.
    ASSERT_EQ(relation_rename(db, r->name.str(), w.target), r) << w.label;
    EXPECT_EQ(r->name.str(), w.name) << w.label;
    EXPECT_EQ(relation_find(db, w.name), r) << w.label;
    EXPECT_TRUE(exists(rel_dir() + "/" + w.name + ".REL")) << w.label;
  }
  printed();
  // A name of blanks alone is empty once trimmed and is refused like the empty name.
  EXPECT_EQ(relation_rename(db, "ABCDEFG", "   "), nullptr);
  EXPECT_NE(printed().find("Error: #26"), std::string::npos);
}

TEST_F(CatalogueUnit, RenameMovesEveryFileOrNone) {
  // Created as temporary, so that a .TMP file belongs to the set that has to move.
  relation* a = relation_Create(db, "A", true);
  ASSERT_NE(a, nullptr);
  field_write(a, "X", type_string);
  relation_close_files(a);
  // An additional file of the relation, which the rename must carry along with the others.
  write(rel_dir() + "/A.D01", "A\r\n");
  ASSERT_NE(define(db, "B", "X"), nullptr);
  write(rel_dir() + "/GONE.REL", "kept\\\r\n");  // a relation on disk, not in memory

  struct row {
    const char* label;
    const char* target;
  };
  // Three ways a target can be taken: by a listed relation, by files whose relation is not in
  // memory, and by the relation's own name. "gone" in small letters must still find GONE.REL.
  const row refused[] = {{"listed relation", "B"}, {"files on disk", "gone"}, {"itself", "A"}};
  for (const row& r : refused) {
    printed();
    EXPECT_EQ(relation_rename(db, "A", r.target), nullptr) << r.label;
    EXPECT_NE(printed().find("Error: #8"), std::string::npos) << r.label;
    EXPECT_TRUE(exists(rel_dir() + "/A.REL")) << r.label;
    EXPECT_TRUE(exists(rel_dir() + "/A.TMP")) << r.label;
  }
  // Intact contents show that the refused rename did not overwrite the other relation's tuples.
  EXPECT_EQ(read(rel_dir() + "/GONE.REL"), "kept\\\r\n");

  EXPECT_EQ(relation_rename(db, "a", "zed"), a);
  EXPECT_EQ(a->name.str(), "ZED");
  // Each file must exist under the new name and be gone under the old one, so a copy left behind
  // fails as well.
  for (const char* ext : {".REL", ".FLD", ".TMP", ".D01"}) {
    EXPECT_TRUE(exists(rel_dir() + "/ZED" + ext)) << ext;
    EXPECT_FALSE(exists(rel_dir() + "/A" + ext)) << ext;
  }
  EXPECT_EQ(relation_find(db, "ZED"), a);
  // Checked with ASSERT because the next line reads the first element.
  ASSERT_EQ(a->fields.size(), 1u);  // the definitions stay with the record
  EXPECT_EQ(field_name(&a->fields[0]), "X");
  printed();
  EXPECT_EQ(relation_rename(db, "NOSUCH", "Q"), nullptr);
  EXPECT_NE(printed().find("Error: #14"), std::string::npos);
}

TEST_F(CatalogueUnit, AttributeRenameRewritesOnlyThatNameLine) {
  relation* emp = define(db, "EMP", "NAME STRING SAL INTEGER");
  ASSERT_NE(emp, nullptr);
  // A dot in the first name selects an attribute of a relation. The .FLD file alternates name and
  // type lines, and just the one name line may change.
  EXPECT_EQ(relation_rename(db, "EMP.name", "ename"), emp);
  EXPECT_EQ(read(rel_dir() + "/EMP.FLD"), "ENAME\r\nSTRING\r\nSAL\r\nINTEGER\r\n");
  EXPECT_EQ(relation_rename(db, "EMP. sal ", " pay "), emp);  // blanks of bracket groups
  EXPECT_EQ(read(rel_dir() + "/EMP.FLD"), "ENAME\r\nSTRING\r\nPAY\r\nINTEGER\r\n");
  // The definitions in memory follow: tuples made and read from now on name
  // the attribute by its new name, and DESCRIBE shows it.
  tuple_add_text(emp, "SMITH 10", ' ');
  tuple* t = tuple_new(emp);
  // tff() gives an attribute's position counted from 1, and 0 when there is none. PAY is the
  // second attribute, and the old name SAL is no longer known.
  EXPECT_EQ(tff(t, "PAY"), 2);
  EXPECT_EQ(tff(t, "SAL"), 0);
  // tdatum counts from 1 and fields from 0, so entry 2 belongs to fields[1].
  EXPECT_EQ(t->tdatum[2]->fld, &emp->fields[1]);
  tuple_dispose(t);
  printed();
  fields_describe(emp);
  EXPECT_EQ(printed(), "ENAME   (STRING)\nPAY   (NUMBER)\n");
  // Renaming back to SAL shows that a name given up earlier can be used again.
  EXPECT_EQ(relation_rename(db, "EMP.PAY", "SAL"), emp);
  // No .FTM file may remain, either after this rename or after the failed one below.
  EXPECT_FALSE(exists(rel_dir() + "/EMP.FTM"));
  tuple_scan* scan = scan_open(emp);
  t = scan_next(scan);
  ASSERT_NE(t, nullptr);
  // The tuple was stored while the attribute was called PAY; its value is now found under SAL,
  // because tuples on disk carry values and no names.
  EXPECT_EQ(t->tdatum[tff(t, "SAL")]->value.str(), "10");
  scan_close(scan);
  printed();
  // An unknown attribute gives error 5 naming it, and the definitions on disk stay as they were.
  EXPECT_EQ(relation_rename(db, "EMP.NOPE", "X"), nullptr);
  EXPECT_NE(printed().find("Error: #5: message 5\nNOPE"), std::string::npos);
  EXPECT_EQ(read(rel_dir() + "/EMP.FLD"), "ENAME\r\nSTRING\r\nSAL\r\nINTEGER\r\n");
  EXPECT_FALSE(exists(rel_dir() + "/EMP.FTM"));
}

TEST_F(CatalogueUnit, TemporaryFilesGoAtDisposeAndHashTablesAreStored) {
  relation* t = relation_Create(db, "T", true);
  ASSERT_NE(t, nullptr);
  field_write(t, "X", type_string);
  relation_close_files(t);
  EXPECT_EQ(read(rel_dir() + "/T.TMP"),
            "Temporary Indicator file. Do not Delete!\r\nRelation: T\r\n");
  relation* p = define(db, "P", "X");
  tuple_add_text(p, "ONE", ' ');
  tuple_add_text(t, "ONE", ' ');
  // Two toggles must cancel out, including the .TMP file that marks a temporary relation; a
  // leftover marker would cost P its files at the close below.
  relation_toggle_temporary(db, "P");  // temporary now ...
  relation_toggle_temporary(db, "P");  // ... and permanent again
  EXPECT_FALSE(exists(rel_dir() + "/P.TMP"));
  relations_close(db);
  EXPECT_NE(printed().find("P T (T) \n"), std::string::npos);
  // Closing erases the files of temporary T and keeps those of permanent P, adding its hash table.
  EXPECT_TRUE(files(rel_dir()) == (std::vector<std::string>{"P.FLD", "P.HSH", "P.REL"}));
  // P holds one tuple, so its table holds one record.
  EXPECT_EQ(size(rel_dir() + "/P.HSH"), hash_record_size);
  EXPECT_EQ(relation_first(db), nullptr);
}

// A .HSH that does not hold one key per tuple line is rebuilt from the
// tuples, so the tuples written after it was stored stay protected.
TEST_F(CatalogueUnit, StaleOrDamagedHashTableIsRebuilt) {
  struct row {
    const char* label;
    // A plain function pointer, so the lambdas capture nothing and receive the fixture as an
    // argument to reach its file helpers.
    void (*damage)(CatalogueUnit&);
  };
  const row rows[] = {
      {"tuple appended after the last close",
       [](CatalogueUnit& t) { t.append(t.rel_dir() + "/R.REL", "NEW\\\r\n"); }},
      {"truncated",
       [](CatalogueUnit& t) { t.write(t.rel_dir() + "/R.HSH", std::string(100, 'x')); }},
      {"missing", [](CatalogueUnit& t) { std::filesystem::remove(t.rel_dir() + "/R.HSH"); }},
      {"emptied", [](CatalogueUnit& t) { t.write(t.rel_dir() + "/R.HSH", ""); }},
  };
  for (const row& r : rows) {
    relation* rel = define(db, "R", "X STRING");
    ASSERT_NE(rel, nullptr) << r.label;
    tuple_add_text(rel, "OLD", ' ');
    // Closing stores the .HSH file, so the damage has to come after it and before the reopening.
    relations_close(db);
    r.damage(*this);
    // Read after the damage, so the first row already includes the appended NEW line.
    std::string before = read(rel_dir() + "/R.REL");
    // Counts line feeds, one for each tuple: 2 in the first row, 1 in the others.
    long lines = static_cast<long>(std::count(before.begin(), before.end(), '\n'));
    printed();
    relations_open(db);
    EXPECT_NE(printed().find("No hash table exists for relation R - Creating... Done."),
              std::string::npos)
        << r.label;
    rel = relation_find(db, "R");
    ASSERT_NE(rel, nullptr) << r.label;
    EXPECT_EQ(hashing_count(rel->hash_table), lines) << r.label;
    EXPECT_EQ(size(rel_dir() + "/R.HSH"), lines * hash_record_size) << r.label;
    // OLD must be refused in all rows. NEW is refused in the first, where the rebuilt table has
    // learnt it from the file, and added in the others.
    tuple_add_text(rel, "OLD", ' ');
    tuple_add_text(rel, "NEW", ' ');
    std::string expected = before;
    if (expected.find("NEW") == std::string::npos) expected += "NEW\\\r\n";
    EXPECT_EQ(read(rel_dir() + "/R.REL"), expected) << r.label;
    // The next row defines R again, so both the record and the files must go; removing the record
    // alone would leave the files of a permanent relation.
    relation_remove(db, rel);
    for (const std::string& f : files(rel_dir())) std::filesystem::remove(rel_dir() + "/" + f);
  }
}

TEST_F(CatalogueUnit, SoundHashTableIsLoadedNotRebuilt) {
  relation* rel = define(db, "R", "X");
  tuple_add_text(rel, "A", ' ');
  tuple_add_text(rel, "B", ' ');
  relations_close(db);
  printed();
  // The counterpart of the rebuild test: the stored table has two keys for two tuple lines, so it
  // must be read without the message about creating one.
  relations_open(db);
  EXPECT_EQ(printed().find("No hash table"), std::string::npos);
  rel = relation_find(db, "R");
  ASSERT_NE(rel, nullptr);
  EXPECT_EQ(hashing_count(rel->hash_table), 2);
  // The reopened record takes its attribute count from the definitions on disk, and without a .TMP
  // file it counts as permanent.
  EXPECT_EQ(rel->attribute_count, 1);
  EXPECT_FALSE(rel->temporary);
}

// Master database files for the clean-up tests: the catalogue relation.
void install_kovadata(StorageFixture& t) {
  // Name and type lines for two string attributes, then one tuple in which a backslash ends each
  // value.
  t.write(t.rel_dir("MASTER") + "/KOVADATA.FLD", "NAME\r\nSTRING\r\nDIR\r\nSTRING\r\n");
  t.write(t.rel_dir("MASTER") + "/KOVADATA.REL", "USER\\USER\\\r\n");
}

// Opening touches nothing on disk: a database without a directory is a
// record all the same, with no relations to retrieve.
TEST_F(CatalogueUnit, OpenNamesTheDatabaseAndItsDirectory) {
  struct row {
    const char* name;
    const char* stored;  // the record's name
    const char* dir;     // under the data directory
    const char* line;    // what opening says
    bool has_dir;
  };
  const row rows[] = {
      {"MASTER", "master", "/DATABASE/MASTER", "This is the master database...", true},
      {"NOWHERE", "NOWHERE", "/DATABASE/NOWHERE", "This is a user [NOWHERE] database...", false},
  };
  for (const row& r : rows) {
    database* d = open_db(r.name);
    ASSERT_NE(d, nullptr) << r.name;
    EXPECT_EQ(d->name.str(), r.stored) << r.name;
    // The record keeps MASTER in small letters, yet db_name() gives capitals for both rows.
    EXPECT_EQ(db_name(d), r.name) << r.name << ": named in upper case";
    EXPECT_EQ(db_dir(d), root + r.dir) << r.name;
    EXPECT_NE(printed().find(std::string("Opening ") + r.name + " database...\n" + r.line),
              std::string::npos)
        << r.name;
    relations_open(d);
    EXPECT_TRUE(names(d).empty()) << r.name;
    // Asked after relations_open(), so a directory created on the way would show up for NOWHERE.
    EXPECT_EQ(exists(root + r.dir), r.has_dir) << r.name;
    relations_close(d);
    dispose_db(d);
    EXPECT_EQ(d, nullptr) << r.name;
  }
}

TEST_F(CatalogueUnit, CleanUpLeavesNoRecordOfErasedFiles) {
  install_kovadata(*this);
  database* master = open_db("MASTER");
  relations_open(master);
  // Two records now describe one directory, each with its own list, so a relation defined through
  // one is not entered in the other.
  database* second = open_db("MASTER");  // the working database after USE MASTER
  relations_open(second);
  relation* result = relation_Create(second, "LRESULT", true);
  ASSERT_NE(result, nullptr);
  field_write(result, "X", type_string);
  relation_close_files(result);
  // One permanent relation goes in through each record. The clean-up has to erase both, with the
  // temporary LRESULT, and drop them from whichever list holds them.
  ASSERT_NE(define(second, "PERM", "X"), nullptr);
  ASSERT_NE(define(master, "MPERM", "X"), nullptr);
  printed();

  p_handler(master, second);

  EXPECT_EQ(names(master), (std::vector<std::string>{"KOVADATA"}));
  EXPECT_EQ(names(second), (std::vector<std::string>{"KOVADATA"}));
  // The catalogue relation alone survives, with the hash table made for it.
  EXPECT_EQ(files(rel_dir("MASTER")),
            (std::vector<std::string>{"KOVADATA.FLD", "KOVADATA.HSH", "KOVADATA.REL"}));
  for (database* d : {second, master}) {
    relations_close(d);
    dispose_db(d);
  }
}

// After USE MASTER two records share the catalogue's files; a tuple written
// through one must be refused as a duplicate through the other after the
// clean-up of the line that wrote it.
TEST_F(CatalogueUnit, CatalogueStaysASetThroughBothRecords) {
  struct row {
    const char* label;
    bool first_through_master;
  };
  for (const row& r : {row{"master record first", true}, row{"working record first", false}}) {
    // Resets the catalogue to its single tuple for the second round. A .HSH left by the first
    // round then has more keys than there are lines, which makes opening rebuild it.
    install_kovadata(*this);
    database* master = open_db("MASTER");
    relations_open(master);
    database* second = open_db("MASTER");
    relations_open(second);
    // The rows swap the records, so the news of a written tuple has to pass in both directions.
    database* first_db = r.first_through_master ? master : second;
    database* then_db = r.first_through_master ? second : master;
    tuple_add_text(relation_find(first_db, "KOVADATA"), "FOO FOO", ' ');
    p_handler(master, second);
    tuple_add_text(relation_find(then_db, "KOVADATA"), "FOO FOO", ' ');
    p_handler(master, second);
    // FOO must appear once. A third line would mean that the other record's hash table had not
    // learnt of the first write.
    EXPECT_EQ(read(rel_dir("MASTER") + "/KOVADATA.REL"), "USER\\USER\\\r\nFOO\\FOO\\\r\n")
        << r.label;
    for (database* d : {second, master}) {
      relations_close(d);
      dispose_db(d);
    }
    printed();
  }
}

TEST_F(CatalogueUnit, CleanUpOutputFollowsIoSetting) {
  install_kovadata(*this);
  database* master = open_db("MASTER");
  relations_open(master);
  // MPERM is permanent, and removal keeps a permanent relation's files, which is why the clean-up
  // reports flagging it as temporary before deleting it.
  ASSERT_NE(define(master, "MPERM", "X"), nullptr);
  settings.ioon = true;
  printed();
  p_handler(master, db);
  std::string out = printed();
  for (const char* line : {"KOVADATA is a KOVA system table!",
                           "Flagging MPERM as temporary for deletion.", "MPERM is not needed"})
    EXPECT_NE(out.find(line), std::string::npos) << line;
  // The closing line belongs to the trace setting, which is off in this first run.
  EXPECT_EQ(out.find("p_handler executed!"), std::string::npos);
  settings.ioon = false;
  settings.trace = true;
  p_handler(master, db);
  run_state.output_on = true;
  settings.trace = false;
  // An exact comparison: with ioon off the remarks about single relations must be gone, leaving
  // just the trace line.
  EXPECT_EQ(printed(), "p_handler executed!\n");
  EXPECT_EQ(names(db), std::vector<std::string>{});  // USER is not touched
  relations_close(master);
  dispose_db(master);
}

TEST_F(CatalogueUnit, CleanOfAnotherDatabaseIsRefused) {
  ASSERT_NE(define(db, "KEEP", "X"), nullptr);
  printed();
  // Cleaning is meant for the master database. Called on USER it must report error 32 with the
  // database's name and leave KEEP listed.
  relation_clean(db);
  EXPECT_NE(printed().find("Error: #32: message 32\nrelation_clean on USER"), std::string::npos);
  EXPECT_EQ(names(db), (std::vector<std::string>{"KEEP"}));
}

}  // namespace
