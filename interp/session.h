// The open databases' life. A database is opened into a record with its
// relations (and, but at start-up, its indexes) read in, asking the user
// about each tuple file without definitions; it is closed with its indexes
// and relations disposed. LOAD and DISPOSE do the reading and the disposing
// on a record that stays open. Also the emergency clean-up handler, which
// throws away every relation of the master database but its system tables
// and reloads the catalogue.
#pragma once

#include <string_view>

#include "storage/records.h"

// Which parts of a database a session reads in.
enum class database_parts : std::uint8_t { relations, relations_and_indexes };

// The record of the database named name with its parts read in; the caller
// closes it with database_close.
database* database_open(std::string_view name, database_parts parts);
// Disposes db's indexes and relations (storing the kept relations' hash
// tables), frees the record and sets db nil.
void database_close(database*& db);
// LOAD: reads db's relations in (those not in its list yet), then its indexes.
void database_load(database* db);
// DISPOSE: disposes db's indexes and relations; the record stays open.
void database_unload(database* db);
// Reads db's relations in, asking the user about each tuple file that has
// no definitions.
void session_retrieve(database* db);
// Cleans master_db. When current_db is another open record of the master
// database's directory, the relations whose files the clean-up erases are
// dropped from its list too, so no record is left naming erased files.
void p_handler(database* master_db, database* current_db);
