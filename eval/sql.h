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
