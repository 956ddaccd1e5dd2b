// The emergency clean-up handler: throws away every relation of the master
// database but its system tables and reloads the catalogue.
#pragma once

#include "storage/records.h"

// Cleans master_db. When current_db is another open record of the master
// database's directory, the relations whose files the clean-up erases are
// dropped from its list too, so no record is left naming erased files.
void p_handler(database* master_db, database* current_db);
