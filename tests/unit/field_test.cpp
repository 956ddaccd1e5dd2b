// Field definitions: CREATE RELATION's type words and the rule that a word
// which is no type is the next attribute's name, the attribute limit, and
// the definition walk over files written by hand.
#include "storage/field.h"

#include "access/store.h"
#include "interp/dialogue.h"
#include "storage_fixture.h"

namespace {

using FieldUnit = StorageFixture;

// Holds a name and type by value, so whole definitions can be compared as vectors with the
// defaulted operator.
struct definition {
  std::string name;
  int type;
  bool operator==(const definition&) const = default;
};

// GoogleTest uses this to print readable definitions such as A:1 when a comparison fails.
std::ostream& operator<<(std::ostream& os, const definition& d) {
  return os << d.name << ":" << d.type;
}

std::vector<definition> walk(relation* rel) {
  std::vector<definition> out;
  for (const field& f : rel->fields) out.push_back({field_name(&f), field_type(&f)});
  return out;
}

// In "A INTEGER B C STRING" the word after B is no type, so B becomes STRING with one report of
// error 36, and C is read as the next name with its own type. The same default applies when the
// list ends after a name.
TEST_F(FieldUnit, CreateRelationTypeWords) {
  struct row {
    const char* label;
    const char* attributes;
    std::vector<definition> expected;
    int defaulted;  // error 36 reports
  };
  const row rows[] = {
      {"every type word",
       "A INTEGER B NUMBER C REAL D STRING E STR F CHAR",
       {{"A", 1}, {"B", 1}, {"C", 1}, {"D", 0}, {"E", 0}, {"F", 0}},
       0},
      {"lower-case type words", "a integer b char", {{"a", 1}, {"b", 0}}, 0},
      {"non-type word is the next name", "A INTEGER B C STRING", {{"A", 1}, {"B", 0}, {"C", 0}}, 1},
      {"single name", "A", {{"A", 0}}, 1},
      {"delimiters", "(A,INTEGER)/(B:STRING)", {{"A", 1}, {"B", 0}}, 0},
  };
  int serial = 0;
  for (const row& r : rows) {
    std::string name = "R" + std::to_string(++serial);
    // Drops what was printed so far, so the reports counted below come from this definition alone.
    printed();
    relation* rel = relation_define(db, name, r.attributes);
    ASSERT_NE(rel, nullptr) << r.label;
    std::string out = printed();
    int reports = 0;
    for (std::size_t at = out.find("Error: #36"); at != std::string::npos;
         at = out.find("Error: #36", at + 1))
      ++reports;
    EXPECT_EQ(reports, r.defaulted) << r.label << "\n" << out;
    EXPECT_EQ(walk(rel), r.expected) << r.label;
    EXPECT_EQ(rel->attribute_count, r.expected.size()) << r.label;
  }
  printed();
  relation_define(db, "R3B", "A INTEGER B C STRING");
  EXPECT_NE(printed().find("Defaulting to STRING for attribute B\n"), std::string::npos);
}

// Of 56 attributes the first 55 are kept and the relation is still made; A56 is dropped with error
// 16. A caller therefore cannot take a returned relation as proof that the whole list was
// accepted.
TEST_F(FieldUnit, AttributeLimit) {
  std::string list;
  for (int i = 1; i <= 56; ++i) list += "A" + std::to_string(i) + " STRING ";
  printed();
  relation* rel = relation_define(db, "WIDE", list);
  ASSERT_NE(rel, nullptr);
  EXPECT_NE(printed().find("Error: #16: message 16\nLimit is set to: 55\n"), std::string::npos);
  std::vector<definition> defs = walk(rel);
  ASSERT_EQ(defs.size(), 55u);
  EXPECT_EQ(defs.back().name, "A55");
  EXPECT_EQ(rel->attribute_count, 55);

  // Exactly 55 is no error.
  list.clear();
  // Names alone are enough, since each defaults to STRING. That reports error 36 for them, so only
  // the absence of error 16 is checked.
  for (int i = 1; i <= 55; ++i) list += "B" + std::to_string(i) + " ";
  printed();
  relation_define(db, "WIDE2", list);
  EXPECT_EQ(printed().find("Error: #16"), std::string::npos);
}

// Definition files written by hand, loaded as the relation of a retrieval.
TEST_F(FieldUnit, HandWrittenDefinitionFiles) {
  struct row {
    const char* label;
    const char* fld;
    std::vector<definition> expected;
  };
  const std::string long_name(30, 'N');
  // A definition file holds a name line and a type line for each attribute. Here the type must be
  // in upper case, unlike in CREATE: "integer" reads as STRING. A missing last type line also
  // means STRING, an empty file still gives one attribute with an empty name, and a name of 30
  // characters is cut to 25.
  const row rows[] = {
      {"empty file", "", {{"", 0}}},
      {"odd line count", "A\r\nINTEGER\r\nB\r\n", {{"A", 1}, {"B", 0}}},
      {"lower-case type line", "A\r\ninteger\r\n", {{"A", 0}}},
      {"bare LF ends", "A\nINTEGER\nB\nSTRING\n", {{"A", 1}, {"B", 0}}},
      {"long name", "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN\r\nSTRING\r\n", {{std::string(25, 'N'), 0}}},
  };
  for (const row& r : rows) {
    write(rel_dir() + "/H.REL", "");
    write(rel_dir() + "/H.FLD", r.fld);
    write(rel_dir() + "/H.HSH", "");
    // The files must exist before this call, which is what makes H known to the lookup below.
    relations_open(db);
    relation* rel = relation_find(db, "H");
    ASSERT_NE(rel, nullptr) << r.label;
    EXPECT_EQ(walk(rel), r.expected) << r.label;
    EXPECT_EQ(rel->attribute_count, r.expected.size()) << r.label;
    // Takes H away again so that the next row's files are loaded afresh.
    relation_remove(db, rel);
  }
}

TEST_F(FieldUnit, DescribeHeadingAndFind) {
  relation* rel = relation_define(db, "EMP", "NAME STRING SAL INTEGER");
  printed();
  fields_describe(rel);
  EXPECT_EQ(printed(), "NAME   (STRING)\nSAL   (NUMBER)\n");
  fields_heading(rel);
  // A column takes 26 characters, 4 + 22 for NAME and 3 + 23 for SAL, while the line below has 25
  // dashes for each attribute.
  EXPECT_EQ(printed(), "NAME" + std::string(22, ' ') + "SAL" + std::string(23, ' ') + "\n" +
                           std::string(50, '-') + "\n");
  fields_describe(nullptr);
  EXPECT_NE(printed().find("Error: #12: message 12\n"), std::string::npos);

  // The search ignores case but needs the whole name: neither the longer SALARY nor the shorter
  // NAM finds anything.
  const field* f = field_find(rel, "sal");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(field_type(f), type_integer);
  EXPECT_EQ(field_find(rel, "SALARY"), nullptr);
  EXPECT_EQ(field_find(rel, "NAM"), nullptr);
}

}  // namespace
