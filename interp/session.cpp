// The open databases' life: opening and closing, LOAD and DISPOSE. The
// clean-up handler throws away every relation
// of the master database but its system tables, with their files, and
// reloads the catalogue. No record may be left listing a relation whose
// files are gone, so a second open record of the master database's
// directory (USE MASTER) loses those relations too.
#include "interp/session.h"

#include "access/index.h"
#include "access/store.h"
#include "interp/dialogue.h"
#include "storage/dbase.h"
#include "storage/relation.h"
#include "support/output.h"
#include "support/settings.h"

database* database_open(std::string_view name, database_parts parts) {
  database* db = open_db(name);
  session_retrieve(db);
  if (parts == database_parts::relations_and_indexes) indexes_retrieve(db);
  return db;
}

void database_close(database*& db) {
  database_unload(db);
  dispose_db(db);
}

void database_load(database* db) {
  session_retrieve(db);
  indexes_retrieve(db);
}

void database_unload(database* db) {
  indexes_dispose(db);
  relations_close(db);
}

void session_retrieve(database* db) {
  relations_open(db, ask_remove_orphan);
}

void p_handler(database* master_db, database* current_db) {
  run_state.output_on = true;
  // Users see this trace line: the handler's name stays as it is.
  trace("p_handler executed!");
  run_state.output_on = settings.ioon;
  if (master_db == nullptr) return;
  if (current_db != nullptr && current_db != master_db && db_name(current_db) == "MASTER")
    relations_keep_system_tables(current_db);
  relations_clean(master_db);
  session_retrieve(master_db);
}
