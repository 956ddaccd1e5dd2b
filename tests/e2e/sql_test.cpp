// SQL out: the query text SQL shows for tables of expressions over the
// COMPANY and SUPPLY databases (conditions bracketed as KOVA combines them,
// the second operand's names for set operators, renamed columns of
// products, matches on shared names, division, grouping, sorting), the
// expressions it refuses, the table statements of EXPORT to a .sql file, and
// the queries run in the sqlite3 client against the exported tables giving
// KOVA's own results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace {

// A case is used twice: expect_query_texts compares the text SQL shows with query, and
// expect_sqlite_agrees runs the shown text in sqlite3 and compares the rows with KOVA's own result
// of expression. A new entry in either array therefore meets both checks, and its expression must
// be one KOVA can evaluate on that database, not only translate.
struct sql_case {
  const char* name;
  // Pasted into the input after "SQL ", and again after an assignment, so it has to stay on one
  // line. An expression without an opening parenthesis is taken for a bare relation name by
  // expect_sqlite_agrees.
  const char* expression;
  // Compared character for character. It has to start with "SELECT ", since shown_queries gathers
  // no other lines.
  const char* query;  // what SQL shows, without the prompt
};

// Several rows pin how conditions combine: the operands keep their order, while the ANDs are used
// up before the ORs. So a OR b AND c comes out as (a AND b) OR c, and a OR b AND c OR d as (a AND
// b) OR c OR d, which is not SQL's own precedence. Quotes go by the attribute's type: SAL > '3000'
// becomes SAL > 3000, while ENAME = 'SANDRA' keeps them.
const sql_case sql_cases[] = {
    {"relation", "EMP", "SELECT DISTINCT * FROM EMP;"},
    {"number literal", "(EMP) SELECT (SAL > '3000')",
     "SELECT DISTINCT * FROM EMP WHERE SAL > 3000;"},
    {"unquoted numbers are literals", "(EMP) SELECT ((SAL > 3000) OR (SAL = 12.5))",
     "SELECT DISTINCT * FROM EMP WHERE SAL > 3000 OR SAL = 12.5;"},
    {"AND inside a later literal", "(EMP) SELECT ((DNO = '10') OR (ENAME = 'SANDRA'))",
     "SELECT DISTINCT * FROM EMP WHERE DNO = 10 OR ENAME = 'SANDRA';"},
    {"text literal with a quote", "(EMP) SELECT (ENAME = \"O'HARA\")",
     "SELECT DISTINCT * FROM EMP WHERE ENAME = 'O''HARA';"},
    {"every AND before any OR", "(EMP) SELECT ((JOB = 'CLERK') OR (DNO = '10') AND (SAL < '2000'))",
     "SELECT DISTINCT * FROM EMP WHERE (JOB = 'CLERK' AND DNO = 10) OR SAL < 2000;"},
    {"OR alone needs no brackets", "(EMP) SELECT ((JOB = 'CLERK') OR (JOB = 'ANALYST')) ",
     "SELECT DISTINCT * FROM EMP WHERE JOB = 'CLERK' OR JOB = 'ANALYST';"},
    {"left to right over mixed connectors",
     "(EMP) SELECT ((DNO = '10') OR (DNO = '20') AND (SAL > '1000') OR (JOB = 'CLERK'))",
     "SELECT DISTINCT * FROM EMP WHERE (DNO = 10 AND DNO = 20) OR SAL > 1000 OR JOB = 'CLERK';"},
    {"no number for a number attribute never holds", "(EMP) SELECT (SAL = 'X')",
     "SELECT DISTINCT * FROM EMP WHERE 1 = 0;"},
    {"two literals compare as text", "(DEPT) SELECT ('10' > '9')",
     "SELECT DISTINCT * FROM DEPT WHERE '10' > '9';"},
    {"project", "(EMP) PROJECT (JOB, DNO)", "SELECT DISTINCT JOB, DNO FROM EMP;"},
    {"nested", "((EMP) SELECT (SAL > '3000')) PROJECT (ENAME)",
     "SELECT DISTINCT ENAME FROM (SELECT DISTINCT * FROM EMP WHERE SAL > 3000) AS T1;"},
    {"join", "((EMP) JOIN (DEPT) (EMP.DNO = DEPT.DNO)) PROJECT (ENAME, DNAME)",
     "SELECT DISTINCT ENAME, DNAME FROM (SELECT DISTINCT EMP.ENO, EMP.ENAME, EMP.JOB, EMP.MGR, "
     "EMP.SAL, EMP.DNO, DEPT.DNO AS \"DEPT.DNO\", DEPT.DNAME, DEPT.LOC FROM EMP JOIN DEPT ON "
     "EMP.DNO = DEPT.DNO) AS T1;"},
    {"self join takes aliases", "(DEPT) JOIN (DEPT) (DEPT.DNO < X.DNO)",
     "SELECT DISTINCT T1.DNO, T1.DNAME, T1.LOC, T2.DNO AS \"DEPT.DNO\", T2.DNAME AS "
     "\"DEPT.DNAME\", T2.LOC AS \"DEPT.LOC\" FROM DEPT AS T1 JOIN DEPT AS T2 ON T1.DNO < T2.DNO;"},
    {"join without a condition", "(PROJ) JOIN (DEPT) ()",
     "SELECT DISTINCT PROJ.PNO, PROJ.PNAME, PROJ.DNO, DEPT.DNO AS \"DEPT.DNO\", DEPT.DNAME, "
     "DEPT.LOC FROM PROJ JOIN DEPT ON 1 = 1;"},
    {"product", "(ASSIGN) PRODUCT (DEPT)",
     "SELECT DISTINCT ASSIGN.ENO, ASSIGN.PNO, ASSIGN.HOURS, DEPT.DNO, DEPT.DNAME, DEPT.LOC FROM "
     "ASSIGN CROSS JOIN DEPT;"},
    {"union", "((EMP) SELECT (DNO = '10')) UNION ((EMP) SELECT (SAL > '3000'))",
     "SELECT * FROM (SELECT DISTINCT * FROM EMP WHERE DNO = 10) AS T1 UNION SELECT * FROM "
     "(SELECT DISTINCT * FROM EMP WHERE SAL > 3000) AS T2;"},
    {"intersect", "((EMP) PROJECT (DNO)) INTERSECT ((DEPT) PROJECT (DNO))",
     "SELECT * FROM (SELECT DISTINCT DNO FROM EMP) AS T1 INTERSECT SELECT * FROM (SELECT "
     "DISTINCT DNO FROM DEPT) AS T2;"},
    {"difference takes the second operand's names",
     "((EMP) PROJECT (DNO, ENO)) MINUS ((EMP) PROJECT (ENO, DNO))",
     "SELECT DNO AS ENO, ENO AS DNO FROM (SELECT DISTINCT DNO, ENO FROM EMP) AS T1 EXCEPT SELECT "
     "* FROM (SELECT DISTINCT ENO, DNO FROM EMP) AS T2;"},
    {"duplicate", "(DEPT) DUPLICATE", "SELECT DISTINCT * FROM DEPT;"},
    {"an empty number compares as empty text", "(EMP) SELECT (MGR < ENAME)",
     "SELECT DISTINCT * FROM EMP WHERE COALESCE(CAST(MGR AS TEXT), '') < ENAME;"},
    {"an outer join pads text with empty text",
     "((EMP) RIGHTJOIN (DEPT) (EMP.DNO = DEPT.DNO)) SELECT (ENAME < 'A')",
     "SELECT DISTINCT * FROM (SELECT DISTINCT EMP.ENO, COALESCE(EMP.ENAME, '') AS ENAME, "
     "COALESCE(EMP.JOB, '') AS JOB, EMP.MGR, EMP.SAL, EMP.DNO, DEPT.DNO AS \"DEPT.DNO\", "
     "DEPT.DNAME, DEPT.LOC FROM EMP RIGHT JOIN DEPT ON EMP.DNO = DEPT.DNO) AS T1 WHERE ENAME < "
     "'A';"},
    {"the least of no text is empty text",
     "(((DEPT) LEFTJOIN (EMP) (DEPT.DNO = EMP.DNO)) GROUP (DNAME; MIN(ENAME) AS LOW)) SELECT (LOW "
     "< 'A')",
     "SELECT DISTINCT * FROM (SELECT DNAME, COALESCE(MIN(NULLIF(ENAME, '')), '') AS LOW FROM "
     "(SELECT "
     "DISTINCT DEPT.DNO, DEPT.DNAME, DEPT.LOC, EMP.ENO, COALESCE(EMP.ENAME, '') AS ENAME, "
     "COALESCE(EMP.JOB, '') AS JOB, EMP.MGR, EMP.SAL, EMP.DNO AS \"EMP.DNO\" FROM DEPT LEFT JOIN "
     "EMP "
     "ON DEPT.DNO = EMP.DNO) AS T1 GROUP BY DNAME) AS T2 WHERE LOW < 'A';"},
};

// The operators that match on shared names, divide, group, sort and keep
// unmatched tuples, over SUPPLY.
const sql_case supply_cases[] = {
    {"natural join", "(S) NJOIN (SPJ)",
     "SELECT DISTINCT S.SNO, S.SNAME, S.STATUS, S.CITY, SPJ.PNO, SPJ.JNO, SPJ.QTY FROM S JOIN SPJ "
     "ON S.SNO = SPJ.SNO AND S.SNO <> '';"},
    {"semi-join on shared names", "(S) SEMIJOIN (SPJ)",
     "SELECT DISTINCT T1.* FROM S AS T1 WHERE EXISTS (SELECT * FROM SPJ AS T2 WHERE T1.SNO = "
     "T2.SNO AND T1.SNO <> '');"},
    {"anti-join", "(S) ANTIJOIN (SPJ)",
     "SELECT DISTINCT T1.* FROM S AS T1 WHERE NOT EXISTS (SELECT * FROM SPJ AS T2 WHERE T1.SNO = "
     "T2.SNO AND T1.SNO <> '');"},
    {"semi-join on a condition", "(S) SEMIJOIN (J) (S.CITY = J.CITY)",
     "SELECT DISTINCT T1.* FROM S AS T1 WHERE EXISTS (SELECT * FROM J AS T2 WHERE T1.CITY = "
     "T2.CITY);"},
    {"division", "((SPJ) PROJECT (SNO, PNO)) DIVIDE (((P) SELECT (SHADE = 'RED')) PROJECT (PNO))",
     "SELECT DISTINCT T2.SNO FROM (SELECT DISTINCT SNO, PNO FROM SPJ) AS T2 WHERE NOT EXISTS "
     "(SELECT * FROM (SELECT DISTINCT PNO FROM (SELECT DISTINCT * FROM P WHERE SHADE = 'RED') AS "
     "T1) AS T3 WHERE NOT EXISTS (SELECT * FROM (SELECT DISTINCT SNO, PNO FROM SPJ) AS T4 WHERE "
     "T4.SNO = T2.SNO AND T4.SNO <> '' AND T4.PNO = T3.PNO AND T4.PNO <> ''));"},
    {"grouping",
     "(SPJ) GROUP (SNO; COUNT AS N, SUM(QTY) AS TOTAL, AVG(QTY) AS MEAN, MIN(PNO) AS LOW)",
     "SELECT SNO, COUNT(*) AS N, SUM(QTY) AS TOTAL, CAST(ROUND(AVG(QTY)) AS INTEGER) AS MEAN, "
     "COALESCE(MIN(NULLIF(PNO, '')), '') AS LOW FROM SPJ GROUP BY SNO;"},
    {"one group", "(S) GROUP (COUNT AS N, MAX(STATUS) AS TOP)",
     "SELECT COUNT(*) AS N, MAX(STATUS) AS TOP FROM S;"},
    {"sorting", "(P) SORT (WEIGHT DESC, PNAME)",
     "SELECT DISTINCT * FROM P ORDER BY WEIGHT DESC NULLS LAST, PNAME;"},
    {"left join", "(S) LEFTJOIN (J) (S.CITY = J.CITY)",
     "SELECT DISTINCT S.SNO, S.SNAME, S.STATUS, S.CITY, COALESCE(J.JNO, '') AS JNO, "
     "COALESCE(J.JNAME, '') AS JNAME, COALESCE(J.CITY, '') AS \"J.CITY\" FROM S LEFT JOIN J ON "
     "S.CITY = J.CITY;"},
    {"right join", "(S) RIGHTJOIN (J) (S.CITY = J.CITY)",
     "SELECT DISTINCT COALESCE(S.SNO, '') AS SNO, COALESCE(S.SNAME, '') AS SNAME, S.STATUS, "
     "COALESCE(S.CITY, '') AS CITY, J.JNO, J.JNAME, J.CITY AS \"J.CITY\" FROM S RIGHT JOIN J ON "
     "S.CITY = J.CITY;"},
    {"full join", "(J) FULLJOIN (S) (J.CITY = S.CITY)",
     "SELECT DISTINCT COALESCE(J.JNO, '') AS JNO, COALESCE(J.JNAME, '') AS JNAME, COALESCE(J.CITY, "
     "'') AS CITY, COALESCE(S.SNO, '') AS SNO, COALESCE(S.SNAME, '') AS SNAME, S.STATUS, "
     "COALESCE(S.CITY, '') AS \"S.CITY\" FROM J FULL JOIN S ON J.CITY = S.CITY;"},
};

// The lines SQL showed (the prompt taken off), in order.
std::vector<std::string> shown_queries(const std::string& out) {
  std::vector<std::string> queries;
  // Taken by value because the prompt is erased from the line before it is tested.
  for (std::string l : lines_of(out)) {
    while (!l.empty() && l[0] == '>') l.erase(0, 1);
    // rfind from position 0 matches at the start of the line only. A typed command starts with
    // "SQL " and an error line with "Error", so neither is mistaken for a query, even when it
    // holds the word SELECT further on.
    if (l.rfind("SELECT ", 0) == 0) queries.push_back(l);
  }
  return queries;
}

// Runs all cases in a single KOVA session, one SQL command for each, and pairs the queries shown
// with the cases by position. It returns void because ASSERT_EQ leaves the function with a plain
// return.
void expect_query_texts(const char* db, const std::vector<sql_case>& cases) {
  kova_env env;
  std::string input = std::string("USE ") + db + "\n";
  for (const sql_case& c : cases) input += std::string("SQL ") + c.expression + "\n";
  run_result r = env.run(input + "EXIT\n");
  // Error 72 is the refusal of an expression without SQL form. Checking it first puts the whole
  // output in the report before the count below fails.
  EXPECT_FALSE(contains(r.out, "Error: #72")) << r.out;
  std::vector<std::string> queries = shown_queries(r.out);
  // A refused expression shows no query, which would shift every later pair by one and could run
  // the index past the end. Unequal counts therefore end the helper here.
  ASSERT_EQ(queries.size(), cases.size()) << r.out;
  for (std::size_t i = 0; i < queries.size(); ++i)
    EXPECT_EQ(queries[i], cases[i].query) << cases[i].name;
}

TEST(SqlE2E, QueryTextOfEachExpression) {
  // A failed ASSERT inside the helper ends only that call, so the SUPPLY cases are still tried
  // when the COMPANY ones stop early.
  expect_query_texts("COMPANY", {std::begin(sql_cases), std::end(sql_cases)});
  expect_query_texts("SUPPLY", {std::begin(supply_cases), std::end(supply_cases)});
}

TEST(SqlE2E, ExpressionsWithoutAQueryAreRefused) {
  struct {
    const char* name;
    const char* expression;
    // A piece of the reason shown after the error line; some are cut short, so the rest of the
    // message is left open.
    const char* why;
  } rows[] = {
      {"unknown attribute", "(EMP) SELECT (BONUS > '1')", "Attribute BONUS is not an attribute"},
      {"qualified by another relation in a select", "(EMP) SELECT (DEPT.DNO = '10')",
       "Attribute DNO is not an attribute"},
      {"unknown relation", "(NOSUCH) PROJECT (A)", "Relation NOSUCH is not in the database."},
      {"project of an unknown attribute", "(EMP) PROJECT (ENAME, WAGE)",
       "Attribute WAGE is not an attribute"},
      {"incompatible union", "(EMP) UNION (DEPT)", "The operands of UNION have different"},
      {"rename", "RENAME (EMP) (STAFF)", "RENAME changes the database; it is no query."},
      {"sort-merge join", "(EMP) SMJOIN (DEPT) (EMP.DNO = DEPT.DNO)", "SMJOIN has no SQL form"},
      {"a divisor with every attribute", "(DEPT) DIVIDE (DEPT)",
       "The operands of DIVIDE do not fit."},
      {"two attributes of one name", "((EMP) PRODUCT (DEPT)) PRODUCT (DEPT)",
       "The result would have two attributes named DEPT.DNO."},
      {"a number meeting a text in a union",
       "((EMP) PROJECT (ENO, ENAME)) UNION ((EMP) PROJECT (ENAME, ENO))",
       "The operands of UNION differ in the type of ENAME."},
  };
  kova_env env;
  std::string input = "USE COMPANY\n";
  for (const auto& row : rows) input += std::string("SQL ") + row.expression + "\n";
  // The bare SQL asks for the usage line, and LIST shows the relations so that the refused RENAME
  // can be checked for effects.
  run_result r = env.run(input + "SQL\nLIST\nEXIT\n");
  // A refusal must come instead of a query, never after part of one.
  EXPECT_TRUE(shown_queries(r.out).empty()) << r.out;
  for (const auto& row : rows)
    EXPECT_TRUE(in_order(r.out, {"Error: #72: Expression has no SQL form.", row.why}))
        << row.name << "\n"
        << r.out;
  EXPECT_TRUE(contains(r.out, "Use: SQL expression")) << r.out;
  // The line break before STAFF ties the match to the start of a line, so the typed "RENAME (EMP)
  // (STAFF)" does not count as a listed relation.
  EXPECT_FALSE(contains(r.out, "\nSTAFF ")) << "SQL changed nothing";  // LIST has no STAFF
}

TEST(SqlE2E, ReservedWordsAndOtherNamesAreQuoted) {
  kova_env env;
  // USER and GROUP are SQL keywords and PLAIN_1 is not, so one header shows both the quoted and
  // the unquoted form. The values settle the types: 1 makes GROUP an INTEGER, while A and x make
  // TEXT.
  env.write(env.root() + "/u.csv", "USER,GROUP,PLAIN_1\nA,1,x\n");
  run_result r = env.run(
      "IMPORT ORDER FROM u.csv\nEXPORT ORDER TO u.sql\n"
      "SQL ((ORDER) PRODUCT (ORDER)) PROJECT (USER, ORDER.GROUP)\nEXIT\n");
  // The commands name u.sql in lower case, but the file is looked for as U.SQL, the name EXPORT
  // gives it on disk.
  EXPECT_TRUE(
      contains(env.read(env.root() + "/U.SQL"),
               "CREATE TABLE \"ORDER\" (\"USER\" TEXT, \"GROUP\" INTEGER, PLAIN_1 TEXT);\r\n"))
      << env.read(env.root() + "/U.SQL");
  // The relation is multiplied by itself, so the operands take the aliases T1 and T2 and the
  // second one's columns are renamed with the relation's name in front. "ORDER.PLAIN_1" needs
  // quotes for its dot although PLAIN_1 alone does not.
  EXPECT_TRUE(contains(r.out,
                       "SELECT DISTINCT \"USER\", \"ORDER.GROUP\" FROM (SELECT DISTINCT "
                       "T1.\"USER\", T1.\"GROUP\", T1.PLAIN_1, T2.\"USER\" AS \"ORDER.USER\", "
                       "T2.\"GROUP\" AS \"ORDER.GROUP\", T2.PLAIN_1 AS \"ORDER.PLAIN_1\" FROM "
                       "\"ORDER\" AS T1 CROSS JOIN \"ORDER\" AS T2) AS T3;"))
      << r.out;
}

TEST(SqlE2E, ExportWritesTableStatements) {
  kova_env env;
  // Each row holds an edge: a quote to be doubled, a row of empty values, and a comma inside a
  // quoted value next to 2147483648, one above the largest signed 32-bit integer.
  env.write(env.root() + "/t.csv", "NAME,N,X\nO'HARA,1,2.5\n,,\n\"A,B\",2147483648,\n");
  run_result r = env.run("IMPORT T FROM t.csv AS (X INTEGER)\nEXPORT T TO t.sql\nEXIT\n");
  EXPECT_TRUE(contains(r.out, "3 tuples exported to T.SQL")) << r.out;
  // The whole file is compared, line ends included. An empty text is written as '' and an empty
  // number as NULL. N and X are both NUMERIC here, though AS declares X an INTEGER: X holds 2.5
  // and N holds 2147483648.
  EXPECT_EQ(env.read(env.root() + "/T.SQL"),
            "BEGIN;\r\n"
            "CREATE TABLE T (NAME TEXT, N NUMERIC, X NUMERIC);\r\n"
            "INSERT INTO T VALUES ('O''HARA', 1, 2.5);\r\n"
            "INSERT INTO T VALUES ('', NULL, NULL);\r\n"
            "INSERT INTO T VALUES ('A,B', 2147483648, NULL);\r\n"
            "COMMIT;\r\n");
}

// Runs command through the shell and returns what it writes to standard output. Error output is
// caught only if the command itself redirects it, as both callers do with 2>&1. The exit status is
// dropped, so callers judge by the text.
std::string command_output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  pclose(p);
  return out;
}

// Runs every case's query in sqlite3 on the tables EXPORT wrote and compares
// its rows with KOVA's result of the expression (in order for a SORT).
void expect_sqlite_agrees(const char* db, const std::vector<std::string>& tables,
                          const std::vector<sql_case>& cases) {
  kova_env env;
  std::string input = std::string("USE ") + db + "\n";
  // Everything goes into one session: first the tables are exported, then each case adds its
  // query, its result and the export of that result.
  for (const std::string& t : tables) input += "EXPORT " + t + " TO " + t + ".sql\n";
  int n = 0;
  for (const sql_case& c : cases) {
    // Results are numbered from 1 in case order. The loop below finds the files of case i under i
    // + 1, so both must count alike.
    std::string name = "R" + std::to_string(++n);
    // A relation alone is no new relation: it is exported itself.
    std::string made =
        std::string(c.expression).find('(') == std::string::npos ? c.expression : name;
    // The first case, EMP, gives "SQL EMP", "R1 = EMP" and "EXPORT EMP TO R1.csv"; the second
    // exports R2, the relation its assignment made.
    input += std::string("SQL ") + c.expression + "\n" + name + " = " + c.expression + "\n" +
             "EXPORT " + made + " TO " + name + ".csv\n";
  }
  run_result r = env.run(input + "EXIT\n");
  std::vector<std::string> queries = shown_queries(r.out);
  ASSERT_EQ(queries.size(), cases.size()) << r.out;
  // Builds, for COMPANY, "cat EMP.SQL DEPT.SQL PROJ.SQL ASSIGN.SQL". The names are relative, which
  // is why the command changes to the root directory first.
  std::string all = "cat";
  for (const std::string& t : tables) all += " " + t + ".SQL";
  for (std::size_t i = 0; i < queries.size(); ++i) {
    std::string query_file = env.root() + "/q" + std::to_string(i + 1) + ".sql";
    // Passing the query in a file keeps its single and double quotes away from the shell.
    env.write(query_file, queries[i] + "\n");
    // The tables as EXPORT wrote them; values printed between bars, NULL
    // as nothing, as KOVA's CSV has them (the examples' values hold no commas).
    std::string run = "cd '" + env.root() + "' && " + all +
                      " > all.sql && sqlite3 :memory: '.read all.sql' '.read " + query_file +
                      "' 2>&1";
    // Each query gets a new in-memory database loaded from all.sql. Messages from sqlite3 land
    // among the rows, so a query it rejects fails the comparison below.
    std::string from_sqlite = command_output(run);
    std::string from_kova = env.read(env.root() + "/R" + std::to_string(i + 1) + ".CSV");
    // A result without tuples, such as that of WHERE 1 = 0, still has its header line. An empty
    // string means the export is missing, and there would be no first line to erase below.
    ASSERT_FALSE(from_kova.empty()) << cases[i].name << "\n" << r.out;
    // sqlite3 separates columns with a bar by default, so KOVA's commas are turned into bars.
    std::replace(from_kova.begin(), from_kova.end(), ',', '|');
    bool ordered = contains(queries[i], " ORDER BY ");
    std::vector<std::string> kova_rows = lines_of(from_kova);
    // Drops KOVA's header line, since sqlite3 prints none by default.
    kova_rows.erase(kova_rows.begin());
    std::vector<std::string> sqlite_rows = lines_of(from_sqlite);
    // SQL promises no row order without ORDER BY, so both sides are sorted. Duplicates stay, so a
    // row returned twice still shows as a difference. With ORDER BY the order itself is under
    // test.
    if (!ordered) {
      std::sort(kova_rows.begin(), kova_rows.end());
      std::sort(sqlite_rows.begin(), sqlite_rows.end());
    }
    EXPECT_EQ(sqlite_rows, kova_rows) << cases[i].name << "\n" << queries[i];
  }
}

TEST(SqlE2E, QueriesGiveKovasResultsInSqlite) {
  if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "the sqlite3 client is not installed";
  // The list has to name every relation the cases use, because sqlite3 knows only the tables
  // exported here.
  expect_sqlite_agrees("COMPANY", {"EMP", "DEPT", "PROJ", "ASSIGN"},
                       {std::begin(sql_cases), std::end(sql_cases)});
  expect_sqlite_agrees("SUPPLY", {"S", "P", "J", "SPJ"},
                       {std::begin(supply_cases), std::end(supply_cases)});
}

}  // namespace

namespace {

// A fixed batch of bench/differential: random relations with empty values,
// quotes and backslashes, and random nested expressions over every operator
// in the three notations, each compared with an equivalent query in the
// sqlite3 client, and the SQL command's own query run on the exported tables.
TEST(SqlE2E, RandomExpressionsAgreeWithSqlite) {
  // python3 runs the script and sqlite3 answers the queries; if either is absent the test is
  // skipped, not failed.
  if (std::system("command -v sqlite3 >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "the sqlite3 client or python3 is not installed";
  std::string run = std::string("python3 '") + KOVA_SOURCE_DIR + "/bench/differential' --kova '" +
                    KOVA_BINARY + "' --count 60 --batch 30 --sql-command --option DEBUG=Y 1 2>&1";
  std::string out = command_output(run);
  // Shows that the script reached its summary. The 60 goes with --count 60 above, so the two
  // change together.
  EXPECT_TRUE(contains(out, ", infix 60, prefix ")) << out;
  // The line breaks on both sides make 0 the whole count on a line of its own.
  EXPECT_TRUE(contains(out, "\ndisagreements: 0\n")) << out;
}

}  // namespace
