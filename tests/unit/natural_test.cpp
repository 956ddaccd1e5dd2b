// Natural join, semi- and anti-join, and division on small operands chosen
// to break them. Each expected result is what an SQL engine gives for the
// same data (NATURAL JOIN; EXISTS and NOT EXISTS; the double NOT EXISTS of
// division), an empty value standing for SQL's NULL. Values come back as
// they were written (SQL would show 1.0 in a numeric column as 1).
#include "ops/natural.h"

#include "ops_fixture.h"

namespace {

using NaturalOps = OpsFixture;

// An operand is a heading and its tuples, with values separated by "|"; ":N" after a name marks an
// INTEGER attribute.
TEST_F(NaturalOps, NaturalJoin) {
  struct row {
    const char* name;
    operand r, s;
    const char* heading;
    std::vector<std::string> expected;
  };
  // In the first row 1|X meets X|P and X|Q and gives two tuples, while Y, Z and W find no partner.
  // AB with C and A with BC both read ABC when run together, so values must be kept apart. With
  // INTEGER attributes 10 equals 1E1, and the result shows the first operand's spelling; if one
  // side is STRING, 1.0 and 1 differ.
  const row rows[] = {
      {"one shared attribute, a value with two partners",
       {"A B", {"1|X", "2|Y", "3|Z"}},
       {"B C", {"X|P", "X|Q", "W|R"}},
       "A B C",
       {"1|X|P", "1|X|Q"}},
      {"both shared attributes must agree",
       {"A B C", {"1|X|P", "2|X|Q", "3|Y|P"}},
       {"B C D", {"X|P|D1", "X|Q|D2", "Y|Q|D3", "X|P|D4"}},
       "A B C D",
       {"1|X|P|D1", "1|X|P|D4", "2|X|Q|D2"}},
      {"no shared attribute is the product",
       {"A", {"1", "2"}},
       {"B", {"X", "Y"}},
       "A B",
       {"1|X", "1|Y", "2|X", "2|Y"}},
      {"pairs whose values run together alike stay apart",
       {"A", {"AB", "A"}},
       {"B", {"C", "BC"}},
       "A B",
       {"AB|C", "AB|BC", "A|C", "A|BC"}},
      {"empty first operand", {"A B", {}}, {"B C", {"X|P"}}, "A B C", {}},
      {"empty second operand", {"A B", {"1|X"}}, {"B C", {}}, "A B C", {}},
      {"an empty value matches nothing, not even an empty value",
       {"A B", {"|X", "1|"}},
       {"B C", {"X|C1", "|C2"}},
       "A B C",
       {"|X|C1"}},
      {"INTEGER attributes match as numbers, STRING ones as text",
       {"N:N A", {"1.0|A", "2|B", "10|C"}},
       {"N:N M", {"1|M1", "2.0|M2", "1E1|M3", "3|M4"}},
       "N:N A M",
       {"1.0|A|M1", "10|C|M3", "2|B|M2"}},
      {"a STRING attribute against an INTEGER one matches as text",
       {"N A", {"1.0|A", "2|B"}},
       {"N:N M", {"1|M1", "2|M2"}},
       "N A M",
       {"2|B|M2"}},
  };
  for (const row& c : rows) {
    relation* r = make("R", c.r);
    relation* s = make("S", c.s);
    relation* result = njoin(db, r, s, "OUT");
    // A null result has to stop the test here, since the lines below read from it.
    ASSERT_NE(result, nullptr) << c.name;
    EXPECT_EQ(heading(result), c.heading) << c.name;
    // Both sides are sorted, so the order of the result is left open, but a missing or repeated
    // tuple still fails.
    EXPECT_EQ(sorted_tuples(result), sorted(c.expected)) << c.name;
    // Each row reuses the names R, S and OUT, so all three relations have to go before the next
    // row makes its own.
    for (relation* rel : {result, r, s}) relation_remove(db, rel);
  }
}

// In each row the two results split the first operand: every tuple of it is in exactly one of
// them. An empty condition means matching on the shared attributes.
TEST_F(NaturalOps, SemiAndAntiJoin) {
  struct row {
    const char* name;
    operand r, s;
    const char* condition;
    std::vector<std::string> semi, anti;
  };
  // S1 has two partners but appears once in the semi-join. In the row with R.A < S.B, 1 and 5 are
  // below 6 and qualify, while 9 is below neither 4 nor 6 and goes to the anti-join.
  const row rows[] = {
      {"on the shared attribute",
       {"SNO SNAME", {"S1|HALE", "S2|MARSH", "S3|QUINN"}},
       {"SNO PNO", {"S1|P1", "S1|P2", "S3|P1"}},
       "",
       {"S1|HALE", "S3|QUINN"},
       {"S2|MARSH"}},
      {"nothing shared, second operand not empty: every tuple has a partner",
       {"A", {"1", "2"}},
       {"B", {"X"}},
       "",
       {"1", "2"},
       {}},
      {"nothing shared, second operand empty: none has",
       {"A", {"1", "2"}},
       {"B", {}},
       "",
       {},
       {"1", "2"}},
      {"empty first operand", {"A", {}}, {"A", {"1"}}, "", {}, {}},
      {"an empty value has no partner",
       {"A B", {"1|A", "|B"}},
       {"A", {"1", ""}},
       "",
       {"1|A"},
       {"|B"}},
      {"on a condition, the second operand's attribute named by its relation",
       {"A:N", {"1", "5", "9"}},
       {"B:N", {"4", "6"}},
       "R.A < S.B",
       {"1", "5"},
       {"9"}},
      {"on a condition between differently named attributes",
       {"ENO DNO", {"E1|D1", "E2|D2"}},
       {"DNUM NAME", {"D2|SALES"}},
       "DNO = S.DNUM",
       {"E2|D2"},
       {"E1|D1"}},
  };
  for (const row& c : rows) {
    relation* r = make("R", c.r);
    relation* s = make("S", c.s);
    relation* semi = semijoin(db, r, s, c.condition, "SEMI");
    relation* anti = antijoin(db, r, s, c.condition, "ANTI");
    ASSERT_NE(semi, nullptr) << c.name;
    ASSERT_NE(anti, nullptr) << c.name;
    // Both results carry the first operand's heading, including its INTEGER marks; nothing of the
    // second operand shows up.
    EXPECT_EQ(heading(semi), c.r.heading) << c.name;
    EXPECT_EQ(heading(anti), c.r.heading) << c.name;
    EXPECT_EQ(sorted_tuples(semi), sorted(c.semi)) << c.name;
    EXPECT_EQ(sorted_tuples(anti), sorted(c.anti)) << c.name;
    for (relation* rel : {semi, anti, r, s}) relation_remove(db, rel);
  }
}

TEST_F(NaturalOps, Division) {
  // S1 has parts P1 and P2, S2 only P1, and S3 all three. Dividing by {P1, P2} therefore keeps S1
  // and S3, and S3's extra part does no harm.
  const operand shipments{"SNO PNO", {"S1|P1", "S1|P2", "S2|P1", "S3|P1", "S3|P2", "S3|P3"}};
  struct row {
    const char* name;
    operand r, s;
    const char* heading;
    std::vector<std::string> expected;
  };
  // Divisor attributes are matched by name, not by place: under heading D C the tuple Q|P means D
  // = Q and C = P. 1|X and 2|Y have both required pairs, 3|Z only one. The candidate with an empty
  // A fails against any divisor tuple, even though its B values fit, but stays when the divisor
  // has none.
  const row rows[] = {
      {"the suppliers of every part", shipments, {"PNO", {"P1", "P2"}}, "SNO", {"S1", "S3"}},
      {"a divisor tuple that no dividend tuple matches",
       shipments,
       {"PNO", {"P1", "P9"}},
       "SNO",
       {}},
      {"an empty divisor gives the projection", shipments, {"PNO", {}}, "SNO", {"S1", "S2", "S3"}},
      {"an empty dividend", {"SNO PNO", {}}, {"PNO", {"P1"}}, "SNO", {}},
      {"two divisor attributes in another order; duplicate quotients merge",
       {"A B C D", {"1|X|P|Q", "1|X|P|R", "1|X|Q|Q", "2|Y|P|Q", "2|Y|Q|Q", "3|Z|P|Q"}},
       {"D C", {"Q|P", "Q|Q"}},
       "A B",
       {"1|X", "2|Y"}},
      {"INTEGER values match as numbers",
       {"S N:N", {"A|1", "A|2.0", "B|1"}},
       {"N:N", {"2", "1.0"}},
       "S",
       {"A"}},
      {"a candidate with an empty value qualifies for no divisor tuple",
       {"A B", {"1|X", "1|Y", "|X", "|Y"}},
       {"B", {"X", "Y"}},
       "A",
       {"1"}},
      {"a divisor tuple with an empty value is matched by none",
       {"A B", {"1|X", "1|Y", "|X", "|Y"}},
       {"B", {"X", ""}},
       "A",
       {}},
      {"an empty divisor keeps a candidate with an empty value",
       {"A B", {"1|X", "|X"}},
       {"B", {}},
       "A",
       {"", "1"}},
  };
  for (const row& c : rows) {
    relation* r = make("R", c.r);
    relation* s = make("S", c.s);
    relation* result = divide(db, r, s, "OUT");
    ASSERT_NE(result, nullptr) << c.name;
    EXPECT_EQ(heading(result), c.heading) << c.name;
    // A candidate usually comes from several dividend tuples, S1 from two of them, and must still
    // be stored once.
    EXPECT_EQ(tuples_of(result).size(), c.expected.size()) << c.name << ": stored once each";
    EXPECT_EQ(sorted_tuples(result), sorted(c.expected)) << c.name;
    for (relation* rel : {result, r, s}) relation_remove(db, rel);
  }
}

// A natural join whose result would pass 55 attributes is refused before
// anything is made.
TEST_F(NaturalOps, NaturalJoinOverTheAttributeLimit) {
  // Each operand has 31 attributes, which is within the limit. The shared K counts once in the
  // result, so the join would need 30 + 30 + 1 = 61.
  std::string wide1, wide2;
  for (int i = 1; i <= 30; ++i) {
    wide1 += " A" + std::to_string(i);
    wide2 += " B" + std::to_string(i);
  }
  relation* r = make("R", {wide1 + " K", {}});
  relation* s = make("S", {wide2 + " K", {}});
  std::vector<std::string> before = files(rel_dir());
  // This drops the output collected so far, so the check below sees only what njoin prints.
  printed();
  EXPECT_EQ(njoin(db, r, s, "OUT"), nullptr);
  EXPECT_NE(printed().find("Error: #16: message 16\n"), std::string::npos);
  // An unchanged directory listing shows that no file of the refused result was left behind.
  EXPECT_EQ(files(rel_dir()), before);
}

// A divisor that does not fit is refused before anything is made.
TEST_F(NaturalOps, DivisionOfOperandsThatDoNotFit) {
  struct row {
    const char* name;
    operand s;
  };
  // The first divisor brings CITY, which SP does not have. The second uses up both SNO and PNO and
  // would leave a quotient with no attributes.
  const row rows[] = {
      {"a divisor attribute the dividend lacks", {"PNO CITY", {"P1|LEEDS"}}},
      {"no dividend attribute left over", {"PNO SNO", {"P1|S1"}}},
  };
  for (const row& c : rows) {
    relation* r = make("SP", {"SNO PNO", {"S1|P1"}});
    relation* s = make("P", c.s);
    std::vector<std::string> before = files(rel_dir());
    printed();
    EXPECT_EQ(divide(db, r, s, "OUT"), nullptr) << c.name;
    // The message has to name the operands in order, dividend first, which is why they are called
    // SP and P here.
    EXPECT_NE(printed().find("Error: #9: message 9\nDivision of: SP and P\n"), std::string::npos)
        << c.name;
    EXPECT_EQ(files(rel_dir()), before) << c.name;
    for (relation* rel : {r, s}) relation_remove(db, rel);
  }
}

}  // namespace
