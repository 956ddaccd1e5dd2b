// Databases as directories under the data directory.
#include "storage/dbase.h"

database* create_db(std::string_view) { return nullptr; }
void dispose_db(database*& db) { db = nullptr; }
database* open_db(std::string_view) { return nullptr; }
void create_database(database*, std::string_view, std::string_view) {}
std::string db_dir(const database*) { return {}; }
std::string db_name(const database*) { return {}; }
void db_describe(const database*) {}
