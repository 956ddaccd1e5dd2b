// LOAD and DISPOSE as a pair: LOAD twice is refused, and LOAD over relations
// that are still in memory leaves each relation one record, so a relation
// kept with CHANGE after LOAD keeps its files.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e.h"

namespace {

void write_emp(kova_env& env) {
  const std::string dir = env.rel_dir("USER");
  env.write(dir + "/EMP.FLD", "ENO\r\nINTEGER\r\nNAME\r\nSTRING\r\n");
  env.write(dir + "/EMP.REL", "1\\SMITH\\\r\n2\\JONES\\\r\n");
}

TEST(LoadE2E, SecondLoadWithoutDisposeIsRefused) {
  kova_env env;
  write_emp(env);
  run_result r = env.run("DISPOSE\nLOAD\nLOAD\nDISPOSE\nLOAD\nEXIT\n");
  EXPECT_EQ(r.code, 0);
  std::size_t first = r.out.find("Error: #13");
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_TRUE(contains(r.out.substr(first), "Use DISPOSE first."));
  EXPECT_EQ(r.out.find("Error: #13", first + 1), std::string::npos) << r.out;
}

TEST(LoadE2E, RelationKeptAfterLoadKeepsItsFiles) {
  kova_env env;
  write_emp(env);
  run_result r = env.run("X = (EMP) DUPLICATE\nLOAD\nCHANGE X\nLIST\nEXIT\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(contains(r.out, "X Returned.")) << r.out;
  EXPECT_TRUE(env.exists(env.rel_dir("USER") + "/X.REL"));
  r = env.run("PRINT X\nEXIT\n");
  EXPECT_TRUE(contains(r.out, "Relation: X")) << r.out;
  EXPECT_TRUE(contains(r.out, "JONES")) << r.out;
}

}  // namespace
