// The operator table through apply_operation: every operation code runs its
// operator on small relations and gives the tuples that operator makes; a
// code that is no operation is error 38. The table of rows must name every
// code the operator table knows, so an operator added without a row here
// fails the test. RENAME renames T, so the rows that use T come before it.
#include "eval/operation.h"

#include <string>
#include <vector>

#include "access/index.h"
#include "access/store.h"
#include "storage/tuple.h"
#include "storage_fixture.h"

namespace {

using lines_t = std::vector<std::string>;

class OperationTable : public StorageFixture {
 protected:
  void SetUp() override {
    StorageFixture::SetUp();
    make("R", "A B", {"1;X;", "2;Y;"});
    make("S", "A B", {"2;Y;", "3;Z;"});
    make("T", "C D", {"1;P;", "3;Q;"});
    make("U", "B", {"Y;"});
    printed();
  }
  void TearDown() override {
    indexes_dispose(db);
    StorageFixture::TearDown();
  }

  void make(const std::string& name, const std::string& attributes, const lines_t& tuples) {
    relation* rel = define(db, name, attributes);
    for (const std::string& t : tuples) tuple_add_text(rel, t, ';');
  }

  // The tuples of rel, values joined by ",", sorted unless in_file_order.
  static lines_t tuples_of(relation* rel, bool in_file_order = false) {
    lines_t out;
    tuple_scan* scan = scan_open(rel);
    for (tuple* t = scan_next(scan); t != nullptr; t = scan_next(scan)) {
      std::string line;
      for (int i = 1; i <= scan_count(scan); ++i)
        line += (i > 1 ? "," : "") + t->tdatum[i]->value.str();
      out.push_back(line);
    }
    scan_close(scan);
    if (!in_file_order) std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(OperationTable, EveryCodeThroughTheDispatcher) {
  struct row {
    const char* name;
    command_code code;
    const char* left;  // operand relation names, "" for none
    const char* right;
    const char* text;       // the text group
    const char* left_text;  // RENAME's old name
    const char* result;     // the result's name when it is not a new result, else ""
    lines_t tuples;         // the result's tuples, sorted
  };
  const row rows[] = {
      {"display gives its operand", code_display, "R", "", "", "", "R", {"1,X", "2,Y"}},
      {"project", code_project, "R", "", "B", "", "", {"X", "Y"}},
      {"union", code_union, "R", "S", "", "", "", {"1,X", "2,Y", "3,Z"}},
      {"join", code_join, "R", "T", "A=T.C", "", "", {"1,X,1,P"}},
      {"intersect", code_intersect, "R", "S", "", "", "", {"2,Y"}},
      {"difference", code_difference, "R", "S", "", "", "", {"1,X"}},
      {"product", code_product, "R", "T", "", "", "", {"1,X,1,P", "1,X,3,Q", "2,Y,1,P", "2,Y,3,Q"}},
      {"select", code_select, "R", "", "A='2'", "", "", {"2,Y"}},
      {"sort-merge join", code_smjoin, "R", "S", "R.A = S.A", "", "", {"2,Y,2,Y"}},
      {"natural join", code_njoin, "R", "S", "", "", "", {"2,Y"}},
      {"divide", code_divide, "R", "U", "", "", "", {"2"}},
      {"semi-join on the shared attributes", code_semijoin, "R", "S", "", "", "", {"2,Y"}},
      {"semi-join on a condition", code_semijoin, "R", "T", "A=T.C", "", "", {"1,X"}},
      {"anti-join on the shared attributes", code_antijoin, "R", "S", "", "", "", {"1,X"}},
      {"anti-join on a condition", code_antijoin, "R", "T", "A=T.C", "", "", {"2,Y"}},
      {"left join", code_leftjoin, "R", "T", "A=T.C", "", "", {"1,X,1,P", "2,Y,,"}},
      {"right join", code_rightjoin, "R", "T", "A=T.C", "", "", {",,3,Q", "1,X,1,P"}},
      {"full join", code_fulljoin, "R", "T", "A=T.C", "", "", {",,3,Q", "1,X,1,P", "2,Y,,"}},
      {"group", code_group, "R", "", "; COUNT AS N", "", "", {"2"}},
      {"sort", code_sort, "R", "", "A DESC", "", "", {"1,X", "2,Y"}},
      {"rename", code_rename, "", "", "Q", "T", "Q", {"1,P", "3,Q"}},
      {"duplicate", code_duplicate, "S", "", "", "", "", {"2,Y", "3,Z"}},
  };
  for (const row& r : rows) {
    operation_args a;
    a.left = relation_find(db, r.left);
    a.right = relation_find(db, r.right);
    a.text = r.text;
    a.left_text = r.left_text;
    relation* result = apply_operation(db, r.code, a, "RESULT");
    std::string out = printed();
    ASSERT_NE(result, nullptr) << r.name << "\n" << out;
    EXPECT_EQ(relation_name(result), *r.result ? r.result : "RESULT") << r.name;
    EXPECT_EQ(tuples_of(result), r.tuples) << r.name << "\n" << out;
    EXPECT_EQ(out.find("Error"), std::string::npos) << r.name << "\n" << out;
    if (r.code == code_display) {
      EXPECT_NE(out.find("Relation: R"), std::string::npos) << out;
    }
    if (r.code == code_sort) {
      EXPECT_EQ(tuples_of(result, true), (lines_t{"2,Y", "1,X"})) << "in the order SORT made";
    }
    if (*r.result == '\0') relation_remove(db, result);
  }
  for (int code = 0; code < 256; ++code) {
    const operation_entry* e = operation_find(static_cast<command_code>(code));
    if (e == nullptr) continue;
    bool covered = false;
    for (const row& r : rows) covered = covered || r.code == code;
    EXPECT_TRUE(covered) << "operation code " << code << " has no row";
    EXPECT_EQ(e->code, code);
  }
}

TEST_F(OperationTable, CodeThatIsNoOperationIsError38) {
  for (command_code code : {code_none, code_print, code_relation, code_bang}) {
    operation_args a;
    a.left = relation_find(db, "R");
    EXPECT_EQ(apply_operation(db, code, a, "RESULT"), nullptr) << int(code);
    std::string out = printed();
    EXPECT_NE(out.find("Error: #38: message 38\nCan't determine operation"), std::string::npos)
        << int(code) << out;
    EXPECT_EQ(relation_find(db, "RESULT"), nullptr) << int(code);
  }
}

}  // namespace
