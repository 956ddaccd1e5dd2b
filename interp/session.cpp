// The open databases' life. The clean-up handler throws away every relation
// of the master database but its system tables, with their files, and
// reloads the catalogue. No record may be left listing a relation whose
// files are gone, so a second open record of the master database's
// directory (USE MASTER) loses those relations too.
#include "interp/session.h"

#include "interp/dialogue.h"
#include "storage/dbase.h"
#include "storage/relation.h"
#include "support/output.h"
#include "support/settings.h"

void session_retrieve(database* db) {
  relations_retrieve(db, ask_remove_orphan);
}

void p_handler(database* master_db, database* current_db) {
  settings.output_on = true;
  // Users see this trace line: the handler's name stays as it is.
  trace("p_handler executed!");
  settings.output_on = settings.ioon;
  if (master_db == nullptr) return;
  if (current_db != nullptr && current_db != master_db && db_name(current_db) == "MASTER")
    relations_drop_unkept(current_db);
  relation_clean(master_db);
  session_retrieve(master_db);
}
