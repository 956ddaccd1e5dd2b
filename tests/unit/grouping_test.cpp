// GROUP on small operands chosen to break it. Each expected result is what
// an SQL engine gives for SELECT ..., COUNT(*), SUM(x), MIN(x), MAX(x),
// ROUND(AVG(x)) ... GROUP BY on the same data, an empty value standing for
// SQL's NULL; SQL shows a rounded average as 2.0 where KOVA writes 2.
#include "ops/grouping.h"

#include "ops_fixture.h"

namespace {

using GroupOps = OpsFixture;

// In a heading ":N" marks an INTEGER attribute, and a tuple's values are separated by "|". ENAME
// is thus a STRING attribute, which the refused SUM and AVG requests below depend on.
const operand staff{"ENAME DNO:N SAL:N",
                    {"A|10|1000", "B|10|1500", "C|20|3000", "D|30|900", "E|30|1200", "F|30|1200"}};

// A request names the grouping attributes before the semicolon and the aggregates after it;
// without a semicolon it holds aggregates alone. The result has the grouping attributes first,
// then one attribute for each AS name in the order of the request.
TEST_F(GroupOps, GroupsAndAggregates) {
  struct row {
    const char* name;
    operand r;
    const char* request;
    const char* heading;
    std::vector<std::string> expected;
  };
  // Averages are rounded to whole numbers, halves away from zero: 8800 / 6 gives 1467, -3 / 2
  // gives -2 and -2.5 gives -3. COUNT counts tuples but COUNT(V) only filled values, so group B
  // has 2 and 0. In group A, MIN(V) is 9 by number while MIN(S) is 10 by text.
  const row rows[] = {
      {"every aggregate per department, a group of one, equal values counted apart",
       staff,
       "DNO; COUNT AS N, SUM(SAL) AS TOTAL, MIN(SAL) AS LOW, MAX(SAL) AS HIGH, AVG(SAL) AS MEAN",
       "DNO:N N:N TOTAL:N LOW:N HIGH:N MEAN:N",
       {"10|2|2500|1000|1500|1250", "20|1|3000|3000|3000|3000", "30|3|3300|900|1200|1100"}},
      {"no grouping attribute: one tuple for the whole relation",
       staff,
       "COUNT AS N, SUM(SAL) AS T, AVG(SAL) AS M, MIN(ENAME) AS FIRST, MAX(ENAME) AS LAST",
       "N:N T:N M:N FIRST LAST",
       {"6|8800|1467|A|F"}},
      {"an empty relation without grouping attributes still gives one tuple",
       {"ENAME DNO:N SAL:N", {}},
       "; COUNT AS N, SUM(SAL) AS T, MIN(SAL) AS L, AVG(SAL) AS M",
       "N:N T:N L:N M:N",
       {"0|||"}},
      {"an empty relation with grouping attributes gives none",
       {"ENAME DNO:N SAL:N", {}},
       "DNO; COUNT AS N",
       "DNO:N N:N",
       {}},
      {"grouping attributes alone merge duplicates",
       staff,
       "DNO, SAL;",
       "DNO:N SAL:N",
       {"10|1000", "10|1500", "20|3000", "30|900", "30|1200"}},
      {"sums of decimals, averages rounded half away from zero",
       {"G V:N",
        {"P|1", "P|2", "N|-1", "N|-2", "Q|1", "Q|2", "Q|2.0", "R|1", "R|1.0", "S|2.5", "S|1",
         "T|-2.5"}},
       "G; SUM(V) AS S, AVG(V) AS M, COUNT AS N",
       "G S:N M:N N:N",
       {"N|-3|-2|2", "P|3|2|2", "Q|5|2|3", "R|2|1|2", "S|3.5|2|2", "T|-2.5|-3|1"}},
      {"empty values are passed over; MIN and MAX by type",
       {"G V:N S", {"A|9|9", "A|10|10", "A|100|B", "B||", "B||X", "C|5|"}},
       "G; COUNT AS N, COUNT(V) AS NV, SUM(V) AS T, MIN(V) AS LO, MAX(V) AS HI, MIN(S) AS SLO, "
       "MAX(S) AS SHI, AVG(V) AS M",
       "G N:N NV:N T:N LO:N HI:N SLO SHI M:N",
       {"A|3|3|119|9|100|10|B|40", "B|2|0||||X|X|", "C|1|1|5|5|5|||5"}},
  };
  for (const row& c : rows) {
    relation* r = make("R", c.r);
    relation* result = group_by(db, r, c.request, "OUT");
    ASSERT_NE(result, nullptr) << c.name;
    EXPECT_EQ(heading(result), c.heading) << c.name;
    // Both sides are sorted, so the order in which groups are written is left open.
    EXPECT_EQ(sorted_tuples(result), sorted(c.expected)) << c.name;
    // Both relations go, so the next row can use the names R and OUT again.
    for (relation* rel : {result, r}) relation_remove(db, rel);
  }
}

// A parameter that cannot be used is reported and nothing is made.
TEST_F(GroupOps, ParametersThatCannotBeUsed) {
  struct row {
    const char* name;
    const char* request;
    const char* message;
  };
  // A STRING attribute is refused for SUM and AVG with error 9, an unknown attribute gives error 5
  // and a malformed aggregate error 24. "COUNT AS DNO" is refused because DNO is already in the
  // result as the grouping attribute.
  const row rows[] = {
      {"unknown grouping attribute", "DEPT; COUNT AS N", "Error: #5: message 5\nGroup: DEPT\n"},
      {"unknown aggregated attribute", "DNO; SUM(PAY) AS T", "Error: #5: message 5\nGroup: PAY\n"},
      {"sum of a STRING attribute", "DNO; SUM(ENAME) AS T",
       "Error: #9: message 9\nGroup: SUM(ENAME) AS T needs an INTEGER attribute\n"},
      {"average of a STRING attribute", "AVG(ENAME) AS T", "Error: #9: message 9\n"},
      {"unknown function", "DNO; TOTAL(SAL) AS T",
       "Error: #24: message 24\nGroup: TOTAL(SAL) AS T is no aggregate such as SUM(A) AS T\n"},
      {"no AS", "DNO; COUNT N", "Error: #24: message 24\nGroup: COUNT N is no aggregate"},
      {"no result name", "DNO; COUNT AS", "Error: #24: message 24\n"},
      {"SUM without an attribute", "SUM AS T", "Error: #24: message 24\n"},
      {"unclosed bracket", "MAX(SAL AS T", "Error: #24: message 24\n"},
      {"a result name given twice", "DNO; COUNT AS DNO",
       "Error: #24: message 24\nGroup: attribute DNO given twice\n"},
      {"nothing at all", " ; ", "Error: #28: message 28\n"},
  };
  relation* r = make("R", staff);
  for (const row& c : rows) {
    // The directory listing is taken before the call and compared after it, which shows that a
    // refused request leaves no file of OUT behind.
    std::vector<std::string> before = files(rel_dir());
    printed();
    EXPECT_EQ(group_by(db, r, c.request, "OUT"), nullptr) << c.name;
    // Looks for the text anywhere in the output, so a row may give just the beginning of a
    // message.
    EXPECT_NE(printed().find(c.message), std::string::npos) << c.name;
    EXPECT_EQ(files(rel_dir()), before) << c.name;
  }
}

// A value of an INTEGER attribute that is no number is reported and passed over.
TEST_F(GroupOps, ValueThatIsNoNumberIsPassedOver) {
  // X1 is left out of the sum and the maximum, giving 4 + 6 = 10 and 6, but its tuple still
  // counts, so N is 3. The report does not stop the grouping.
  relation* r = make("R", {"G V:N", {"A|4", "A|X1", "A|6"}});
  printed();
  relation* result = group_by(db, r, "G; SUM(V) AS T, MAX(V) AS M, COUNT AS N", "OUT");
  ASSERT_NE(result, nullptr);
  EXPECT_NE(printed().find("Error: #35: message 35\nGroup: X1\n"), std::string::npos);
  EXPECT_EQ(tuples_of(result), std::vector<std::string>{"A|10|6|3"});
}

}  // namespace
