// SORT on small operands chosen to break it: each expected order is the one
// an SQL engine gives for ORDER BY on the same data (an empty value standing
// for NULL), tuples that tie keeping the operand's order.
#include "ops/sorting.h"

#include "ops_fixture.h"

namespace {

using SortOps = OpsFixture;

// The rows are picked for their SAL: B and D tie on 9, C's 10 would come before 9 if compared as
// text, G has a fraction, E is empty and F is no number.
const operand staff{"ENAME SAL:N DNO:N",
                    {"A|100|1", "B|9|2", "C|10|1", "D|9|1", "E||2", "F|X|1", "G|1.5|2"}};

TEST_F(SortOps, OrdersTheStoredTuples) {
  struct row {
    const char* name;
    operand r;
    const char* keys;
    std::vector<std::string> expected;  // in this order
  };
  // DESC belongs to the key it follows: in "SAL DESC, ENAME" the tie on 9 still gives B before D.
  // With "DNO ASC SAL DESC" the DNO 1 tuples come first, from F down to D, then B, G and the empty
  // E.
  const row rows[] = {
      {"INTEGER as numbers: empty first, no number last, ties in operand order",
       staff,
       "SAL",
       {"E||2", "G|1.5|2", "B|9|2", "D|9|1", "C|10|1", "A|100|1", "F|X|1"}},
      {"DESC reverses, the next key breaks ties",
       staff,
       "SAL DESC, ENAME",
       {"F|X|1", "A|100|1", "C|10|1", "B|9|2", "D|9|1", "G|1.5|2", "E||2"}},
      {"keys without commas, ASC written",
       staff,
       "DNO ASC SAL DESC",
       {"F|X|1", "A|100|1", "C|10|1", "D|9|1", "B|9|2", "G|1.5|2", "E||2"}},
      {"STRING as text by character code",
       {"S", {"B", "AB", "A", "10", "9", ""}},
       "S",
       {"", "10", "9", "A", "AB", "B"}},
      {"an empty relation", {"S", {}}, "S", {}},
  };
  for (const row& c : rows) {
    relation* r = make("R", c.r);
    relation* result = sort_by(db, r, c.keys, "OUT");
    ASSERT_NE(result, nullptr) << c.name;
    EXPECT_EQ(heading(result), c.r.heading) << c.name;
    EXPECT_EQ(tuples_of(result), c.expected) << c.name;
    // Both are removed so that the next row can use the names R and OUT again.
    for (relation* rel : {result, r}) relation_remove(db, rel);
  }
}

TEST_F(SortOps, KeysThatCannotBeUsed) {
  struct row {
    const char* name;
    const char* keys;
    const char* message;
  };
  const row rows[] = {
      {"unknown attribute", "SAL, PAY", "Error: #5: message 5\nSort: PAY\n"},
      {"direction before any attribute", "DESC SAL", "Error: #24: message 24\nSort: DESC\n"},
      {"no attribute", " , ", "Error: #28: message 28\nSort\n"},
  };
  relation* r = make("R", staff);
  for (const row& c : rows) {
    // Listed before the call and compared after it: a refused sort must leave no result file
    // behind.
    std::vector<std::string> before = files(rel_dir());
    // Throws away what was printed so far, so the message found below comes from this sort.
    printed();
    EXPECT_EQ(sort_by(db, r, c.keys, "OUT"), nullptr) << c.name;
    EXPECT_NE(printed().find(c.message), std::string::npos) << c.name;
    EXPECT_EQ(files(rel_dir()), before) << c.name;
  }
}

}  // namespace
