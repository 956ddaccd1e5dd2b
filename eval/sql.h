// SQL text for relations and expressions: the CREATE TABLE and INSERT
// statements that carry a stored relation into a database system, and one
// SQL query that yields the same tuples as an expression of the iterative
// parser's language.
//
// Names become SQL identifiers as they stand when they are plain words
// (capital letters, digits, underscores, not a reserved word), else in double
// quotes; the table statements and the queries name them alike, so a query
// runs on the tables as loaded. STRING values become quoted texts (an empty
// value the empty text), numbers stay numbers (an empty value NULL).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ops/rows.h"
#include "storage/records.h"

// A name as an SQL identifier.
std::string sql_identifier(std::string_view name);
// A value as an SQL text literal, quotes doubled.
std::string sql_text_literal(std::string_view value);

// The SQL column type of each attribute of rel, in order: TEXT for a STRING
// attribute; for an INTEGER attribute INTEGER while every value stored is a
// whole number of 32 bits (or empty), else NUMERIC while every value is a
// number, else TEXT. Reads rel once.
std::vector<std::string> sql_column_types(relation* rel);
// Writes rel as "BEGIN;", "CREATE TABLE ...;", one "INSERT INTO ...;" per
// tuple and "COMMIT;", one statement a line, into the open file; the number
// of tuples written.
long sql_write_table(relation* rel, text_file& file);

// One SQL query (without the closing semicolon) with the same tuples as the
// expression (the iterative parser's language), evaluated against the
// relations of db; the query's columns carry the attribute names KOVA gives
// the result. Empty after reporting (error 72) why the expression has no such
// query: an unknown relation or attribute, operands that do not fit their
// operator, or an operation that changes the database (RENAME).
std::string sql_query(database* db, std::string_view expression);

// An operand of a condition: the relation name that qualifies its
// attributes in KOVA's conditions, the qualifier its columns take in SQL,
// and its attributes.
struct sql_operand {
  std::string relation;                 // KOVA's qualifier ("" when none can name it)
  std::string qualifier;                // SQL qualifier ("" for unqualified columns)
  std::vector<attribute_info> columns;  // its attributes in order
};

// The SQL form of a KOVA condition on first (and, for a join, second): the
// comparisons combined left to right with the connectors KOVA finds, in
// brackets wherever SQL would group them otherwise. out is empty when the
// condition holds for every tuple. False after reporting error 72.
bool sql_condition(std::string_view condition, const sql_operand& first, const sql_operand* second,
                   std::string& out);
