// The relational operators on real relation files: a fresh data directory
// with a small EMP/DEPT database, operators called as the evaluators call
// them, and the result relations read back from disk.
#include "ops/operators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/index.h"
#include "access/store.h"
#include "interp/dialogue.h"
#include "ops/indexed.h"
#include "ops/join.h"
#include "ops/natural.h"
#include "ops/outer.h"
#include "ops/project.h"
#include "ops/select.h"
#include "ops/setops.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "storage/dbase.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/e2e.h"
#include "support/errors.h"
#include "support/settings.h"

namespace {

using rows = std::vector<std::string>;

// Calls the relational operators directly, without the command loop, and checks the relations they
// return, the files behind them and the messages they print. SetUp opens a database OPS with the
// relations EMP and DEPT and starts capturing standard output; each test then makes further
// relations with make() or wide(), runs operators and reads results back through tuples_of(),
// column() and attributes_of(). Messages are taken with printed(), which empties the capture, so
// the order of those calls decides which messages a check sees. TearDown frees the database and
// compares the heap counter with its value before the database was opened.
class Operators : public testing::Test {
 protected:
  // The order matters: the error texts and settings.data_dir are in place before errors_start()
  // and open_db(), the heap counter is read before the first record of the database exists, and
  // the capture starts before open_db() so that its output does not reach the test log. The last
  // call to printed() drops whatever the setup itself printed.
  void SetUp() override {
    std::string errors = env_.data() + "/ERRORS/ERRORS.TXT";
    if (!env_.exists(errors)) {
      std::string messages;
      // The texts are only placeholders with a number, so tests look for the error number and the
      // detail line, not for the wording of a message.
      for (int i = 1; i <= 99; ++i) messages += "    message " + std::to_string(i) + "\r\n";
      env_.write(errors, messages);
    }
    saved_dir_ = settings.data_dir;
    settings.data_dir = env_.data();
    settings.trace = false;
    settings.cache = false;
    settings.case_sensitive = false;
    run_state.output_on = true;
    errors_start();
    make_dir(env_.data() + "/DATABASE");
    make_dir(env_.db("OPS"));
    make_dir(env_.rel_dir("OPS"));
    heap_before_ = heap_allocated();
    testing::internal::CaptureStdout();
    db_ = open_db("OPS");
    // SAL is chosen so that numeric and text order differ: as numbers 100 is above 30 and 9 below
    // it, as text it is the other way round. CODE mixes digits, words and an empty value for the
    // text comparisons.
    emp_ = make("EMP", "ENO INTEGER NAME STRING DNO INTEGER SAL INTEGER CODE STRING",
                {"1;SMITH;10;100;10", "2;JONES;20;9;5", "3;BLAKE;10;30;HELLO WORLD",
                 "4;ADAMS;30;9.99;A", "5;FORD;20;50;"});
    dept_ = make("DEPT", "DNO INTEGER NAME STRING", {"10;SALES", "20;RESEARCH", "40;OPS"});
    printed();
  }

  // Relations go before the database that holds them. The capture is ended here because printed()
  // leaves a new one running, and the heap is compared only after both disposals, so a record that
  // an operator forgot to free fails the test that ran it.
  void TearDown() override {
    relations_dispose(db_);
    dispose_db(db_);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(heap_allocated(), heap_before_) << "records leaked";
    settings.data_dir = saved_dir_;
  }

  // Everything printed since the last call.
  std::string printed() {
    // Reading the capture ends it, so a new one is started at once. A second call returns only
    // newer output; a test that checks several things in the same output must keep the string.
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    return out;
  }

  // A permanent relation with the given attributes and ";"-separated tuples.
  relation* make(const std::string& name, const std::string& attributes, const rows& tuples) {
    relation* rel = relation_define(db_, name, attributes);
    // The added ";" closes the last value. "5;FORD;20;50;" thus ends in two of them, which gives
    // FORD an empty CODE instead of a missing one.
    for (const std::string& t : tuples) tuple_add_text(rel, t + ";", ';');
    return rel;
  }

  // A relation of n string attributes A1..An holding one tuple of values 1..n.
  relation* wide(const std::string& name, int n) {
    std::string attributes;
    std::string values;
    for (int i = 1; i <= n; ++i) {
      attributes += " " + name + std::to_string(i) + " STRING";
      values += std::to_string(i) + ";";
    }
    relation* rel = relation_define(db_, name, attributes);
    tuple_add_text(rel, values, ';');
    return rel;
  }

  // The tuples of rel as read from its file, values joined with ",".
  static rows tuples_of(relation* rel) {
    // Attribute slots count from 1, and a tuple ends at the first slot without a datum or field,
    // or at max_attributes. Values are joined without quoting, so a value with a comma in it could
    // not be told from two values.
    rows out;
    tuple_scan* scan = scan_open(rel);
    for (tuple* t = scan_next(scan); t != nullptr; t = scan_next(scan)) {
      std::string line;
      for (int i = 1; i <= max_attributes && t->tdatum[i] && t->tdatum[i]->fld; ++i) {
        if (i > 1) line += ",";
        line += t->tdatum[i]->value.str();
      }
      out.push_back(line);
    }
    scan_close(scan);
    return out;
  }

  // The attributes of rel as NAME:type, joined with ",".
  static std::string attributes_of(relation* rel) {
    // The number after the colon is the field type: the expectations here show 0 for STRING and 1
    // for INTEGER, so DEPT reads "DNO:1,NAME:0".
    std::string out;
    for (const field& f : rel->fields) {
      if (!out.empty()) out += ",";
      out += field_name(&f) + ":" + std::to_string(field_type(&f));
    }
    return out;
  }

  // Values of one attribute position over rel's tuples.
  static rows column(relation* rel, int position) {
    // Positions count from 1. For position 2 of "1,SMITH,10,100,10" the loop drops "1," and the
    // rest is cut at the next comma, leaving SMITH. At the last position no comma is found and the
    // whole rest is the value.
    rows out;
    for (const std::string& line : tuples_of(rel)) {
      std::string rest = line;
      for (int i = 1; i < position; ++i) rest.erase(0, rest.find(',') + 1);
      out.push_back(rest.substr(0, rest.find(',')));
    }
    return out;
  }

  // Compares whole lines, blanks included, unlike count_of(), which is used here for parts of a
  // line such as an error number.
  static int count_lines(const std::string& text, const std::string& line) {
    int n = 0;
    for (const std::string& l : lines_of(text)) n += l == line;
    return n;
  }

  kova_env env_;
  std::string saved_dir_;
  long heap_before_ = 0;
  database* db_ = nullptr;
  // This and dept_ belong to db_ and are freed with its relations in TearDown; tests must not free
  // them.
  relation* emp_ = nullptr;
  relation* dept_ = nullptr;
};

// EMP as tuples_of() reads it back, in stored order. Tests compare against it at their end to
// prove that an operator left its operand alone. The final comma in the last row is FORD's empty
// CODE.
const rows emp_rows = {"1,SMITH,10,100,10", "2,JONES,20,9,5", "3,BLAKE,10,30,HELLO WORLD",
                       "4,ADAMS,30,9.99,A", "5,FORD,20,50,"};

TEST_F(Operators, SelectConditionLanguage) {
  struct row {
    const char* name;
    const char* condition;
    rows names;
    const char* error = nullptr;  // the one error 5 line; then there is no result
  };
  // The row on AND before OR keeps the terms in place but applies AND to the first two: no JONES
  // is in 10, so only SAL 100 counts and SMITH is left. With the usual precedence JONES would be
  // selected as well. In the BRANDON row, taking the letters AND inside the name for a connector
  // would demand both terms and select nobody. A malformed operator gives an empty result without
  // an error, whereas an unknown attribute gives no result at all.
  const row cases[] = {
      {"no brackets", "NAME = 'SMITH'", {"SMITH"}},
      {"brackets", "(NAME = 'SMITH')", {"SMITH"}},
      {"AND", "(DNO = '10') AND (SAL > '50')", {"SMITH"}},
      {"OR", "(DNO = '10') OR (SAL = '9')", {"SMITH", "JONES", "BLAKE"}},
      {"every AND before any OR: (JONES and 10) or 100",
       "(NAME = 'JONES') OR (DNO = '10') AND (SAL = '100')",
       {"SMITH"}},
      {"integer attribute compares numerically", "SAL > '30'", {"SMITH", "FORD"}},
      {"numeric against a decimal", "SAL > '9'", {"SMITH", "BLAKE", "ADAMS", "FORD"}},
      {"string attribute compares as text", "CODE > '9'", {"BLAKE", "ADAMS"}},
      {"literal '-5' reads as 5", "CODE = '-5'", {"JONES"}},
      {"inner blank kept", "CODE = 'HELLO WORLD'", {"BLAKE"}},
      {"'a,b' is the unknown attribute A", "CODE = 'A,B'", {}, "Select: A"},
      {"unknown attribute", "CODE = UNKNOWN", {}, "Select: UNKNOWN"},
      {"unknown attribute named once", "(X = '1') OR (X = '2')", {}, "Select: X"},
      {"unknown attribute written first", "'1' < X", {}, "Select: X"},
      {"unquoted number", "SAL > 30", {"SMITH", "FORD"}},
      {"unquoted number with a point", "SAL < 9.995", {"JONES", "ADAMS"}},
      {"unquoted number against a string", "CODE = 10", {"SMITH"}},
      {"unquoted number written first", "(30 < SAL) AND (DNO = 20)", {"FORD"}},
      {"neither attribute nor number", "SAL > 3O", {}, "Select: 3O"},
      {"AND inside a later literal", "(DNO = '30') OR (NAME = 'BRANDON')", {"ADAMS"}},
      {"connectors without blanks", "(DNO = '20')AND(SAL = '50')", {"FORD"}},
      {"literal with a point", "SAL = '9.99'", {"ADAMS"}},
      {"qualified with own name", "EMP.NAME = 'SMITH'", {"SMITH"}},
      {"qualified with another name", "X.NAME = 'SMITH'", {}, "Select: X.NAME"},
      {"literal written first", "'SMITH' = NAME", {"SMITH"}},
      {"not an operator", "NAME => 'SMITH'", {}},
      {"missing operator", "NAME 'SMITH'", {}},
      {"unbalanced quote names an attribute", "NAME = 'SMITH", {}, "Select: SMITH"},
      {"not equal", "DNO <> '20'", {"SMITH", "BLAKE", "ADAMS"}},
      {"empty condition keeps all", "", {"SMITH", "JONES", "BLAKE", "ADAMS", "FORD"}},
  };
  for (const row& c : cases) {
    relation* result = select(db_, emp_, c.condition, "R");
    // Taken once per case, so the counts below cover this condition alone.
    std::string out = printed();
    if (c.error != nullptr) {
      EXPECT_EQ(result, nullptr) << c.name;
      EXPECT_EQ(relation_find(db_, "R"), nullptr) << c.name;
      // Exactly one error is expected even where the condition names the unknown attribute twice,
      // as in the row with X on both sides of OR.
      EXPECT_EQ(count_of(out, "Error: #5: "), 1) << c.name << out;
      EXPECT_EQ(count_lines(out, c.error), 1) << c.name << out;
      continue;
    }
    ASSERT_NE(result, nullptr) << c.name;
    EXPECT_EQ(column(result, 2), c.names) << c.name;
    EXPECT_EQ(attributes_of(result), "ENO:1,NAME:0,DNO:1,SAL:1,CODE:0") << c.name;
    EXPECT_EQ(out.find("Error"), std::string::npos) << c.name << out;
    // Frees the name R for the next case; select() refuses a result name that is already taken.
    relation_remove(db_, result);
  }
  EXPECT_EQ(tuples_of(emp_), emp_rows);
}

// AND and OR inside the names and values of a relation are no connectors.
TEST_F(Operators, SelectConnectorLettersInsideWords) {
  // The connector letters are spread on purpose: AND sits in BRAND, OR in COLOR and ORDERNO, and
  // PORTLAND holds both.
  relation* shop = make("SHOP", "BRAND STRING COLOR STRING ORDERNO INTEGER CITY STRING",
                        {"ACME;RED;5;PORTLAND", "ZENITH;BLUE;12;YORK", "ACME;BLUE;7;NEW YORK"});
  struct row {
    const char* name;
    const char* condition;
    rows numbers;
  };
  // In the third row the blue items numbered 12 and 7 pass the AND, and YORK adds 12 again, which
  // appears once. Results keep the stored order, hence 12 before 7.
  const row cases[] = {
      {"AND inside a later value", "(ORDERNO = 12) OR (CITY = 'PORTLAND')", {"5", "12"}},
      {"AND inside a later attribute", "(COLOR = 'RED') OR (BRAND = 'ZENITH')", {"5", "12"}},
      {"OR inside attributes and values",
       "(COLOR = 'BLUE') AND (ORDERNO > 6) OR (CITY = 'YORK')",
       {"12", "7"}},
      {"double-quoted value", "(ORDERNO = 5) OR (CITY = \"NEW YORK\")", {"5", "7"}},
  };
  for (const row& c : cases) {
    relation* result = select(db_, shop, c.condition, "R");
    ASSERT_NE(result, nullptr) << c.name;
    EXPECT_EQ(column(result, 3), c.numbers) << c.name;
    relation_remove(db_, result);
  }
  EXPECT_EQ(printed().find("Error"), std::string::npos);
}

// A literal that is no number makes its comparison false without stopping the selection. The other
// side of the OR is still tested, so FORD is found, and the literal is reported once for each of
// the five tuples.
TEST_F(Operators, SelectNumericErrors) {
  relation* result = select(db_, emp_, "(SAL > 'TEN') OR (NAME = 'FORD')", "R2");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(column(result, 2), rows{"FORD"});
  std::string out = printed();
  EXPECT_EQ(count_lines(out, "s2i: TEN"), 5) << out;
  EXPECT_NE(out.find("Error: #35"), std::string::npos) << out;
}

// A stored value that is no number, met by a number given in the condition,
// on either side: error 35 names the stored value, its tuple is left out.
TEST_F(Operators, SelectStoredValueThatIsNoNumber) {
  relation* stock = make("STOCK", "ITEM STRING QTY INTEGER", {"NUT;7", "BOLT;X1", "PIN;12"});
  // The three forms cover a quoted number, a number written first and one with a decimal point.
  // QTY is INTEGER, yet X1 is stored as given and is noticed only when it is compared.
  for (const char* condition : {"QTY > '5'", "5 < QTY", "QTY > 5.5"}) {
    relation* result = select(db_, stock, condition, "R");
    ASSERT_NE(result, nullptr) << condition;
    EXPECT_EQ(column(result, 1), (rows{"NUT", "PIN"})) << condition;
    std::string out = printed();
    EXPECT_EQ(count_lines(out, "s2i: X1"), 1) << condition << out;
    EXPECT_EQ(count_of(out, "Error: #35"), 1) << condition << out;
    relation_remove(db_, result);
  }
}

TEST_F(Operators, SelectRefusals) {
  std::string eleven;
  // Joins eleven identical terms with OR, the first without a connector. Each term is valid by
  // itself, so their number is the only thing left to refuse.
  for (int i = 0; i < 11; ++i) eleven += std::string(i ? " OR " : "") + "(NAME = 'SMITH')";
  EXPECT_EQ(select(db_, emp_, eleven, "R1"), nullptr);
  EXPECT_EQ(relation_find(db_, "R1"), nullptr);
  EXPECT_NE(printed().find("Error: #16"), std::string::npos);

  // A taken name, a name with a "*" and a missing operand are each refused. The size of DEPT is
  // checked at the end because a refused result name must not damage the relation that already has
  // it.
  EXPECT_EQ(select(db_, emp_, "", "DEPT"), nullptr);
  EXPECT_NE(printed().find("relation: DEPT"), std::string::npos);
  EXPECT_EQ(select(db_, emp_, "", "R*"), nullptr);
  EXPECT_NE(printed().find("Relation R*"), std::string::npos);
  EXPECT_EQ(select(db_, nullptr, "", "R3"), nullptr);
  EXPECT_EQ(relation_find(db_, "R3"), nullptr);
  EXPECT_EQ(tuples_of(emp_), emp_rows);
  EXPECT_EQ(tuples_of(dept_).size(), 3u);
}

// An empty result name asks the operator to make one up: eight capital letters from select(), six
// from project(), both starting with L. Such results are temporary and live in a .TMP file.
TEST_F(Operators, ResultNamesAndTemporaryResults) {
  relation* s = select(db_, emp_, "", "");
  relation* p = project(db_, emp_, "NAME", "");
  ASSERT_NE(s, nullptr);
  ASSERT_NE(p, nullptr);
  for (auto [rel, length] : {std::pair{s, 8u}, std::pair{p, 6u}}) {
    std::string name = relation_name(rel);
    // The length is asserted before name[0] is read, so an empty name ends the test here.
    ASSERT_EQ(name.size(), length) << name;
    EXPECT_EQ(name[0], 'L') << name;
    for (char c : name) EXPECT_TRUE(c >= 'A' && c <= 'Z') << name;
    EXPECT_TRUE(relation_is_temporary(rel)) << name;
    EXPECT_TRUE(env_.exists(env_.rel_dir("OPS") + "/" + name + ".TMP")) << name;
  }
}

TEST_F(Operators, Project) {
  struct row {
    const char* name;
    const char* list;
    int count;
    const char* attributes;
    rows tuples;
    const char* error;
  };
  // Names may be separated by blanks or commas. Projecting DNO reads 10, 20, 10, 30, 20 and keeps
  // each value where it first occurs. One unknown name refuses the whole list, but an empty list
  // is no error and gives a relation without attributes.
  const row cases[] = {
      {"list order",
       "DNO NAME",
       2,
       "DNO:1,NAME:0",
       {"10,SMITH", "20,JONES", "10,BLAKE", "30,ADAMS", "20,FORD"},
       nullptr},
      {"duplicates dropped in first occurrence order",
       "DNO",
       1,
       "DNO:1",
       {"10", "20", "30"},
       nullptr},
      {"repeats allowed",
       "NAME, NAME",
       2,
       "NAME:0,NAME:0",
       {"SMITH,SMITH", "JONES,JONES", "BLAKE,BLAKE", "ADAMS,ADAMS", "FORD,FORD"},
       nullptr},
      {"lower case finds", "dno", 1, "DNO:1", {"10", "20", "30"}, nullptr},
      {"unknown among known makes nothing", "DNO, bogus, CODE", 0, "", {}, "Project: BOGUS"},
      {"only unknown names", "BOGUS", 0, "", {}, "Project: BOGUS"},
      {"empty list", "", 0, "", {}, nullptr},
  };
  for (const row& c : cases) {
    relation* result = project(db_, emp_, c.list, "P");
    if (c.error != nullptr) {
      EXPECT_EQ(result, nullptr) << c.name;
      EXPECT_EQ(relation_find(db_, "P"), nullptr) << c.name;
      EXPECT_EQ(count_lines(printed(), c.error), 1) << c.name;
      continue;
    }
    ASSERT_NE(result, nullptr) << c.name;
    EXPECT_EQ(result->attribute_count, c.count) << c.name;
    if (c.count > 0) {
      EXPECT_EQ(attributes_of(result), c.attributes) << c.name;
      EXPECT_EQ(tuples_of(result), c.tuples) << c.name;
    } else {
      // With no attributes there is nothing to store, so the file exists but is empty.
      EXPECT_EQ(env_.size(env_.rel_dir("OPS") + "/P.REL"), 0) << c.name;
    }
    std::string out = printed();
    EXPECT_EQ(out.find("Error"), std::string::npos) << c.name << out;
    relation_remove(db_, result);
  }
  // An empty operand's names are checked against its definitions.
  relation* empty = make("NONE", "A STRING B STRING", {});
  relation* result = project(db_, empty, "B", "P");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(attributes_of(result), "B:0");
  EXPECT_TRUE(tuples_of(result).empty());
  relation_remove(db_, result);
  EXPECT_EQ(printed().find("Error"), std::string::npos);
  EXPECT_EQ(project(db_, empty, "B BOGUS", "P"), nullptr);
  EXPECT_EQ(count_lines(printed(), "Project: BOGUS"), 1);
  EXPECT_EQ(project(db_, nullptr, "A", "Q"), nullptr);
  EXPECT_EQ(relation_find(db_, "Q"), nullptr);
}

TEST_F(Operators, SetOperators) {
  relation* r1 = make("R1", "K STRING", {"A1"});
  relation* r2 = make("R2", "K STRING", {"A1", "A2"});
  struct row {
    const char* name;
    // The three operators share this signature, so one loop can run them all.
    relation* (*op)(database*, relation*, relation*, std::string_view);
    relation* a;
    relation* b;
    rows tuples;
  };
  // A union lists the tuples of the first operand and then the new ones of the second; since A1 is
  // the first tuple of R2, both directions give A1, A2. Difference depends on the order: R2
  // without R1 leaves A2, the reverse leaves nothing.
  const row cases[] = {
      {"union with itself", union_, emp_, emp_, emp_rows},
      {"intersect with itself", intersect, emp_, emp_, emp_rows},
      {"difference with itself", difference, emp_, emp_, {}},
      {"union", union_, r1, r2, {"A1", "A2"}},
      {"union other way", union_, r2, r1, {"A1", "A2"}},
      {"intersect", intersect, r2, r1, {"A1"}},
      {"difference empty", difference, r1, r2, {}},
      {"difference", difference, r2, r1, {"A2"}},
  };
  for (const row& c : cases) {
    relation* result = c.op(db_, c.a, c.b, "S");
    ASSERT_NE(result, nullptr) << c.name;
    EXPECT_EQ(tuples_of(result), c.tuples) << c.name;
    relation_remove(db_, result);
  }
  EXPECT_EQ(printed().find("Error"), std::string::npos);

  // Compatible despite types: the result takes the second operand's.
  relation* typed = make("TYPED", "K INTEGER", {"7"});
  // Operands match by attribute name here, not by type. The result is declared INTEGER after TYPED
  // and still holds the text A1 from the first operand.
  relation* result = union_(db_, r1, typed, "S");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(attributes_of(result), "K:1");
  EXPECT_EQ(tuples_of(result), (rows{"A1", "7"}));
  relation_remove(db_, result);
  relation* empty = make("NONE", "K STRING", {});
  result = difference(db_, r2, empty, "S");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(tuples_of(result), (rows{"A1", "A2"}));
  relation_remove(db_, result);

  relation* other = make("OTHER", "J STRING", {"A1"});
  struct refusal {
    relation* (*op)(database*, relation*, relation*, std::string_view);
    relation* a;
    relation* b;
    const char* text;
  };
  // A missing operand is printed as an empty name, which leaves two blanks before "and" or one
  // blank at the end of the line. These blanks count, because count_lines() compares the full
  // line.
  const refusal refusals[] = {
      {union_, emp_, dept_, "Union of: EMP and DEPT"},
      {intersect, r1, other, "Intersection of: R1 and OTHER"},
      {difference, nullptr, r1, "Difference of:  and R1"},
      {union_, r1, nullptr, "Union of: R1 and "},
  };
  for (const refusal& r : refusals) {
    EXPECT_EQ(r.op(db_, r.a, r.b, "S"), nullptr) << r.text;
    EXPECT_EQ(relation_find(db_, "S"), nullptr) << r.text;
    std::string out = printed();
    EXPECT_EQ(count_lines(out, r.text), 1) << out;
    EXPECT_NE(out.find("Error: #9"), std::string::npos) << out;
  }
  EXPECT_EQ(tuples_of(r1), rows{"A1"});
}

// Every operator with a join condition checks its names against both
// operands before it makes anything.
TEST_F(Operators, JoinConditionsNameKnownAttributes) {
  using join_op =
      relation* (*)(database*, relation*, relation*, std::string_view, std::string_view);
  struct row {
    const char* name;
    join_op op;
    const char* condition;
    const char* error;  // nil: the join is made
  };
  // In the antijoin row X is not the name of the first operand, so X.DNO is looked up in the
  // second, where DNO exists; only EMP.NOPE is reported. The left join row shows that terms after
  // an OR are checked too. The sort-merge join puts its own word in front of the name.
  const row cases[] = {
      {"join", join, "EMP.DNO = DEPT.DNO", nullptr},
      {"join, unknown of the second", join, "EMP.DNO = DEPT.NOPE", "Join: DEPT.NOPE"},
      {"join, unqualified names the first", join, "DNO = LOC", "Join: LOC"},
      {"left join", leftjoin, "(EMP.DNO = DEPT.DNO) OR (NOPE = 1)", "Join: NOPE"},
      {"full join", fulljoin, "EMP.DNO = DEPT.DNO", nullptr},
      {"semijoin", semijoin, "EMP.DNO = DEPT.NOPE", "Join: DEPT.NOPE"},
      {"antijoin", antijoin, "X.DNO = EMP.NOPE", "Join: EMP.NOPE"},
      {"sort-merge join", smjoin, "EMP.DNO = DEPT.NOPE", "SMJOIN: DEPT.NOPE"},
  };
  for (const row& c : cases) {
    relation* result = c.op(db_, emp_, dept_, c.condition, "J");
    std::string out = printed();
    if (c.error == nullptr) {
      EXPECT_NE(result, nullptr) << c.name;
      EXPECT_EQ(out.find("Error"), std::string::npos) << c.name << out;
      relation_remove(db_, result);
      continue;
    }
    EXPECT_EQ(result, nullptr) << c.name;
    EXPECT_EQ(relation_find(db_, "J"), nullptr) << c.name;
    EXPECT_EQ(count_of(out, "Error: #5: "), 1) << c.name << out;
    EXPECT_EQ(count_lines(out, c.error), 1) << c.name << out;
  }
}

TEST_F(Operators, ProductAndJoin) {
  relation* result = product(db_, dept_, emp_, "PR");
  ASSERT_NE(result, nullptr);
  // Attributes of the second operand that clash with the first get their relation's name in front:
  // NAME and DNO do, while ENO, SAL and CODE stay as they are.
  EXPECT_EQ(attributes_of(result), "DNO:1,NAME:0,ENO:1,EMP.NAME:0,EMP.DNO:1,SAL:1,CODE:0");
  rows tuples = tuples_of(result);
  // Three departments times five employees. The first operand is the outer loop, so tuples 0 to 4
  // belong to SALES and number 5 starts RESEARCH.
  ASSERT_EQ(tuples.size(), 15u);
  EXPECT_EQ(tuples[0], "10,SALES,1,SMITH,10,100,10");
  EXPECT_EQ(tuples[4], "10,SALES,5,FORD,20,50,");
  EXPECT_EQ(tuples[5], "20,RESEARCH,1,SMITH,10,100,10");

  relation* p = make("P", "X STRING", {"A", "AB"});
  relation* q = make("Q", "Y STRING", {"BC", "C"});
  result = product(db_, p, q, "");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(tuples_of(result), (rows{"A,BC", "A,C", "AB,BC", "AB,C"}))
      << "values that run together alike are still distinct tuples";

  // A renamed attribute is cut to 25 characters; it is not tested again.
  relation* longer = make("LONGNAME", "ABCDEFGHIJKLMNOPQRSTUVWXY STRING", {"V"});
  result = product(db_, longer, longer, "");
  ASSERT_NE(result, nullptr);
  // "LONGNAME." takes 9 of the 25 characters, so 16 letters of the old name remain, A to P.
  EXPECT_EQ(attributes_of(result), "ABCDEFGHIJKLMNOPQRSTUVWXY:0,LONGNAME.ABCDEFGHIJKLMNOP:0");
  EXPECT_EQ(tuples_of(result), rows{"V,V"});

  relation* none = make("NONE", "Z STRING", {});
  result = product(db_, emp_, none, "");
  ASSERT_NE(result, nullptr);
  // Five attributes of EMP and one of NONE: an empty operand still gives its attributes to the
  // result.
  EXPECT_EQ(result->attribute_count, 6);
  EXPECT_TRUE(tuples_of(result).empty());
  result = join(db_, none, emp_, "", "");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->attribute_count, 6);
  EXPECT_TRUE(tuples_of(result).empty());

  result = join(db_, emp_, dept_, "EMP.DNO = DEPT.DNO", "J1");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(attributes_of(result), "ENO:1,NAME:0,DNO:1,SAL:1,CODE:0,DEPT.DNO:1,DEPT.NAME:0");
  // ADAMS is missing because there is no department 30, and OPS because nobody works in 40.
  EXPECT_EQ(tuples_of(result),
            (rows{"1,SMITH,10,100,10,10,SALES", "2,JONES,20,9,5,20,RESEARCH",
                  "3,BLAKE,10,30,HELLO WORLD,10,SALES", "5,FORD,20,50,,20,RESEARCH"}));
  // Unqualified names both mean the first operand, so "DNO = DNO" compares a value with itself and
  // passes all 15 pairs, just like an empty condition.
  for (const char* full : {"DNO = DNO", ""}) {
    result = join(db_, emp_, dept_, full, "");
    ASSERT_NE(result, nullptr) << full;
    EXPECT_EQ(tuples_of(result).size(), 15u) << full;
  }
  result = join(db_, emp_, dept_, "(EMP.DNO = DEPT.DNO) AND (DEPT.NAME = 'SALES')", "");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(column(result, 2), (rows{"SMITH", "BLAKE"}));

  // A relation joined with itself: its own name twice names the outer tuple
  // twice, so every pair passes; another qualifier names the inner tuple.
  result = join(db_, dept_, dept_, "DEPT.DNO = DEPT.DNO", "");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(tuples_of(result).size(), 9u);
  result = join(db_, dept_, dept_, "DEPT.DNO < X.DNO", "SELF");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(attributes_of(result), "DNO:1,NAME:0,DEPT.DNO:1,DEPT.NAME:0");
  EXPECT_EQ(tuples_of(result),
            (rows{"10,SALES,20,RESEARCH", "10,SALES,40,OPS", "20,RESEARCH,40,OPS"}));
  // This is the first printed() in the test, so it covers the output of every product and join
  // above.
  EXPECT_EQ(printed().find("Error"), std::string::npos);

  EXPECT_EQ(product(db_, emp_, nullptr, "N1"), nullptr);
  EXPECT_EQ(join(db_, nullptr, dept_, "", "N2"), nullptr);
  EXPECT_EQ(join(db_, emp_, dept_, "", "EMP"), nullptr);
  EXPECT_EQ(relation_find(db_, "N1"), nullptr);
  EXPECT_EQ(relation_find(db_, "N2"), nullptr);
  EXPECT_EQ(tuples_of(emp_), emp_rows);
}

// The merge needs an index in the order of the join attribute alone. One of
// two key attributes (DNO, NAME) orders a key before another when either
// value is smaller, so it is passed over and a single-key index is built.
TEST_F(Operators, SortMergeJoinUsesSingleKeyIndexesOnly) {
  bstr<25> primary[3];
  bstr<25> secondary[3];
  key_names_clear(primary);
  key_names_clear(secondary);
  // Key names start at slot 1.
  primary[1] = "DNO";
  primary[2] = "NAME";
  index_build("EMP", db_, index_register(index_list, db_, "EMP", primary, secondary, nullptr));
  // Drops what building the two-key index printed. The counts below then cover only the indexes
  // that the joins build.
  printed();
  // The join runs twice to show that the second run reuses the single-key indexes of the first, so
  // each relation is indexed once.
  for (const char* name : {"SM1", "SM2"}) {
    relation* result = smjoin(db_, emp_, dept_, "EMP.DNO = DEPT.DNO", name);
    ASSERT_NE(result, nullptr) << name;
    // Results come in DNO order: SMITH and BLAKE from 10, then JONES and FORD from 20. Column 7 is
    // DEPT.NAME, after the five attributes of EMP and DEPT.DNO.
    EXPECT_EQ(column(result, 2), (rows{"SMITH", "BLAKE", "JONES", "FORD"})) << name;
    EXPECT_EQ(column(result, 7), (rows{"SALES", "SALES", "RESEARCH", "RESEARCH"})) << name;
  }
  std::string out = printed();
  EXPECT_EQ(count_of(out, "--- Building Index for EMP ---"), 1) << out;
  EXPECT_EQ(count_of(out, "--- Building Index for DEPT ---"), 1) << out;
  // Releases the indexes before TearDown compares the heap counter.
  indexes_dispose(db_);
}

TEST_F(Operators, AttributeLimit) {
  relation* a = wide("A", 30);
  relation* b = wide("B", 30);
  printed();
  relation* result = product(db_, a, b, "W");
  ASSERT_NE(result, nullptr);
  // 30 + 30 attributes are cut to 55: all of A and B1 to B25. The operator announces the limit
  // once and still makes the result.
  EXPECT_EQ(result->attribute_count, 55);
  std::string out = printed();
  EXPECT_EQ(count_lines(out, "Current limit set to: 55"), 1) << out;
  rows tuples = tuples_of(result);
  ASSERT_EQ(tuples.size(), 1u);
  std::string expected;
  for (int i = 1; i <= 30; ++i) expected += std::to_string(i) + ",";
  for (int i = 1; i <= 25; ++i) expected += std::to_string(i) + (i < 25 ? "," : "");
  EXPECT_EQ(tuples[0], expected);
  std::string names = attributes_of(result);
  EXPECT_NE(names.find("B25:0"), std::string::npos);
  EXPECT_EQ(names.find("B26"), std::string::npos);

  // A projection listing more than 55 attributes keeps the first 55.
  std::string list;
  // Lists A1 to A30 twice, 60 names in all. Repeats are allowed in a projection, so only the limit
  // shortens the list.
  for (int i = 0; i < 2; ++i)
    for (int j = 1; j <= 30; ++j) list += " A" + std::to_string(j);
  result = project(db_, a, list, "WP");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->attribute_count, 55);
  EXPECT_EQ(tuples_of(result).size(), 1u);
  EXPECT_EQ(count_lines(printed(), "Current limit set to: 55"), 1);
}

TEST_F(Operators, DuplicateDisplayAndFirstTuple) {
  relation* copy = duplicate_relation(db_, dept_, "COPY");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(tuples_of(copy), (rows{"10,SALES", "20,RESEARCH", "40,OPS"}));
  EXPECT_TRUE(relation_is_temporary(copy));
  printed();

  EXPECT_EQ(display_relation(dept_), dept_);
  std::vector<std::string> lines = lines_of(printed());
  // A title, a heading, a rule and one line for each of the three tuples. The earlier printed()
  // call keeps the output of the duplication out of this count.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Relation: DEPT");
  // Each attribute takes 25 characters and a blank, so DNO is followed by 23 blanks and NAME by
  // 22. The rule counts 25 for each attribute, and the last value of a tuple is not padded.
  EXPECT_EQ(lines[1], "DNO" + std::string(23, ' ') + "NAME" + std::string(22, ' '));
  EXPECT_EQ(lines[2], std::string(50, '-'));
  EXPECT_EQ(lines[3], "10" + std::string(24, ' ') + "SALES");
  EXPECT_EQ(lines[5], "40" + std::string(24, ' ') + "OPS");

  relation* none = make("NONE", "A STRING", {});
  printed();
  display_relation(none);
  EXPECT_EQ(lines_of(printed()).size(), 3u);

  // Starts with other text to show that the old content is replaced. The values run together
  // without a separator, and an empty relation clears the string.
  std::string text = "junk";
  first_tuple_text(dept_, text);
  EXPECT_EQ(text, "10SALES");
  first_tuple_text(none, text);
  EXPECT_EQ(text, "");

  EXPECT_EQ(display_relation(nullptr), nullptr);
  first_tuple_text(nullptr, text);
  int errors = 0;
  // rfind() with position 0 matches only at the start of the line. The two errors come from the
  // null relation given to display_relation() and to first_tuple_text().
  for (const std::string& line : lines_of(printed())) errors += line.rfind("Error: #12", 0) == 0;
  EXPECT_EQ(errors, 2);
}

}  // namespace
