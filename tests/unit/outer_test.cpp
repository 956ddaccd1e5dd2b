// The outer joins on small operands chosen to break them. Each expected
// result is what an SQL engine gives for LEFT, RIGHT and FULL JOIN ... ON
// the same condition, with empty values where SQL has NULLs.
#include "ops/outer.h"

#include "ops_fixture.h"

namespace {

using OuterOps = OpsFixture;

// Each row joins one pair of operands three ways under one condition. The left result holds the
// matching pairs plus each first tuple without a partner, padded with empty values; the right
// result does the same for the second operand; the full result has both. In the first row E3|D9
// finds no department and becomes E3|D9||, while D4|TRAIN becomes ||D4|TRAIN.
TEST_F(OuterOps, LeftRightAndFullJoin) {
  const operand staff{"EN D", {"E1|D1", "E2|D2", "E3|D9", "E4|D1"}};
  const operand depts{"DN NAME", {"D1|ACC", "D2|RES", "D4|TRAIN"}};
  struct row {
    const char* name;
    operand r, s;
    const char* condition;
    const char* heading;
    // The rows may stand in any order here, because both sides are sorted before they are
    // compared.
    std::vector<std::string> left, right, full;
  };
  const row rows[] = {
      {"unmatched tuples on both sides, one value with two partners",
       staff,
       depts,
       "D = S.DN",
       "EN D DN NAME",
       {"E1|D1|D1|ACC", "E2|D2|D2|RES", "E3|D9||", "E4|D1|D1|ACC"},
       {"E1|D1|D1|ACC", "E2|D2|D2|RES", "E4|D1|D1|ACC", "||D4|TRAIN"},
       {"E1|D1|D1|ACC", "E2|D2|D2|RES", "E3|D9||", "E4|D1|D1|ACC", "||D4|TRAIN"}},
      {"empty second operand",
       staff,
       {"DN NAME", {}},
       "D = S.DN",
       "EN D DN NAME",
       {"E1|D1||", "E2|D2||", "E3|D9||", "E4|D1||"},
       {},
       {"E1|D1||", "E2|D2||", "E3|D9||", "E4|D1||"}},
      {"empty first operand",
       {"EN D", {}},
       depts,
       "D = S.DN",
       "EN D DN NAME",
       {},
       {"||D1|ACC", "||D2|RES", "||D4|TRAIN"},
       {"||D1|ACC", "||D2|RES", "||D4|TRAIN"}},
      {"a name both have is renamed as in the product",
       {"K V", {"1|A", "2|B"}},
       {"K W", {"2|X", "3|Y"}},
       "K = S.K",
       "K V S.K W",
       {"1|A||", "2|B|2|X"},
       {"2|B|2|X", "||3|Y"},
       {"1|A||", "2|B|2|X", "||3|Y"}},
      {"a blank condition holds for every pair",
       {"K V", {"1|A", "2|B"}},
       {"L W", {"2|X", "3|Y"}},
       "",
       "K V L W",
       {"1|A|2|X", "1|A|3|Y", "2|B|2|X", "2|B|3|Y"},
       {"1|A|2|X", "1|A|3|Y", "2|B|2|X", "2|B|3|Y"},
       {"1|A|2|X", "1|A|3|Y", "2|B|2|X", "2|B|3|Y"}},
      {"unmatched tuples of both sides whose values run together alike",
       {"A", {"X"}},
       {"B", {"X"}},
       "A <> S.B",
       "A B",
       {"X|"},
       {"|X"},
       {"X|", "|X"}},
      {"a comparison other than equality",
       {"A:N", {"1", "5", "9"}},
       {"B:N", {"4", "6", "12"}},
       "R.A > S.B",
       "A:N B:N",
       {"1|", "5|4", "9|4", "9|6"},
       {"5|4", "9|4", "9|6", "|12"},
       {"1|", "5|4", "9|4", "9|6", "|12"}},
  };
  for (const row& c : rows) {
    relation* r = make("R", c.r);
    relation* s = make("S", c.s);
    relation* left = leftjoin(db, r, s, c.condition, "LEFT");
    relation* right = rightjoin(db, r, s, c.condition, "RIGHT");
    relation* full = fulljoin(db, r, s, c.condition, "FULL");
    for (relation* result : {left, right, full}) {
      // This stops the test before heading() would read the name of a null relation.
      ASSERT_NE(result, nullptr) << c.name;
      EXPECT_EQ(heading(result), c.heading) << c.name;
    }
    // Sorting hides the file order but keeps repeated rows, so a tuple written twice still fails
    // the comparison.
    EXPECT_EQ(sorted_tuples(left), sorted(c.left)) << c.name;
    EXPECT_EQ(sorted_tuples(right), sorted(c.right)) << c.name;
    EXPECT_EQ(sorted_tuples(full), sorted(c.full)) << c.name;
    // The next row makes R, S and the three results again under the same names, so all five must
    // leave the catalogue first. The loop variable is a copy: the outer pointers are not cleared
    // and must not be used afterwards.
    for (relation* rel : {left, right, full, r, s}) relation_remove(db, rel);
  }
}

// A first operand's unmatched tuple stands where its pairs would; the
// second operand's follow all pairs.
TEST_F(OuterOps, UnmatchedTuplesKeepTheirPlaces) {
  relation* r = make("R", {"K", {"1", "2", "3"}});
  relation* s = make("S", {"L", {"4", "2", "5"}});
  relation* full = fulljoin(db, r, s, "K = S.L", "FULL");
  ASSERT_NE(full, nullptr);
  // The comparison uses tuples_of(), since order is the point. 1 and 3 stand around the pair 2|2
  // in the order of R, then 4 and 5 follow in the order of S.
  EXPECT_EQ(tuples_of(full), (std::vector<std::string>{"1|", "2|2", "3|", "|4", "|5"}));
}

}  // namespace
