// The open databases' life: reading a database's relations in with the
// user's answers, and the emergency clean-up handler, which throws away
// every relation of the master database but its system tables and reloads
// the catalogue.
#pragma once

#include "storage/records.h"

// Reads db's relations in, asking the user about each tuple file that has
// no definitions.
void session_retrieve(database* db);
// Cleans master_db. When current_db is another open record of the master
// database's directory, the relations whose files the clean-up erases are
// dropped from its list too, so no record is left naming erased files.
void p_handler(database* master_db, database* current_db);
