// IMPORT, EXPORT and SQL: relations in from CSV files and out to CSV files or SQL
// scripts, paths taken relative to the working directory. Nothing half made
// is left behind: a file is checked whole before its relation is created,
// its tuples fill a temporary relation that takes the name and becomes
// permanent at the end, and an export is written under a temporary name and
// renamed at the end.
// SQL carries a query out as the SQL text a database system runs.
#pragma once

#include <string>

#include "storage/records.h"

// IMPORT name FROM path [AS (attribute type, ...)]: rest is the text after
// the command word. Creates the permanent relation in db and tells how many
// tuples it took and how many duplicates it dropped; a file that cannot be
// taken is refused with its line, and nothing is created.
void import_command(database* db, std::string rest);
// EXPORT name TO path [REPLACE]: a path ending in .sql gets SQL statements,
// any other CSV. An existing file is replaced only after a Y on a terminal,
// or with REPLACE; no file is written into the relation directory of db or
// of the master database.
void export_command(database* db, const database* master, std::string rest);
// SQL expression: shows one SQL query with the expression's tuples.
void sql_command(database* db, std::string rest);
