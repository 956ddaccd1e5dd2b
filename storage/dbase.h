// Databases as directories under the data directory: opening a database into
// a record, creating a new one (CREATE DATABASE) and showing its description.
#pragma once

#include <string>
#include <string_view>

#include "storage/records.h"

// The name of the working database at start.
constexpr const char* user_db_name = "USER";

// A new record named name (cut to 25), no relations, directory empty.
// Allocation checked as "dbase.create_db".
database* create_db(std::string_view name);
// Frees the record (its relations must have been disposed) and sets db nil.
void dispose_db(database*& db);
// The longest directory path of a database or of its relations. A longer one
// is refused, never cut: a cut path would place files in another directory.
constexpr std::size_t max_dir_path = decltype(relation::directory)::capacity;
// The relation directory of the database named name when its path is longer
// than max_dir_path (the longest path a database's record keeps), else "".
std::string db_overlong_path(std::string_view name);
// Makes the record of a database; nothing on disk is checked. A database
// whose paths are too long (db_overlong_path) ends the program with a
// message naming the path and the limit, exit code 1.
database* open_db(std::string_view name);
// CREATE DATABASE: directories and INFO.MSG; gives the catalogue relation of
// master_db, into which the caller writes the new database's tuple. Error 33
// (and nil) for a name that is no single directory name, holds a control
// character, or makes a path too long; nothing is made then.
relation* create_database(database* master_db, std::string_view name, std::string_view description);
std::string db_dir(const database* db);   // the database's directory, "" for nil
std::string db_name(const database* db);  // upper case: "MASTER" for the master record
// Prints INFO.MSG between two dash lines.
void db_describe(const database* db);
