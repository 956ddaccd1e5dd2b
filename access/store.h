// Storing tuples and the hash tables' part in a database's life: the one
// routine through which a tuple enters a relation (the duplicate test against
// the relation's hash table, the append through tuple storage, the entry into
// the relation's indexes), and the steps of opening, closing, cleaning and
// renaming that keep the hash tables and indexes in step with the relations
// of tuple storage, which itself knows neither.
#pragma once

#include <string>
#include <string_view>

#include "storage/records.h"
#include "storage/relation.h"
#include "storage/tuple.h"

// Writes t unless its key is stored already (position -1 then); position is
// the byte offset of the new line. The tuple enters every index of its
// relation.
void tuple_write(tuple* t, file_pos& position);
// The same with t's stored form already made: stored is tuple_line of t
// with its relation's attribute count (as scan_stored_line gives it for a
// tuple copied slot for slot).
void tuple_write_stored(tuple* t, std::string_view stored, file_pos& position);
// The stored line of the scan's current tuple when work, its copy slot for
// slot (copy_values), is a tuple of a relation of as many attributes as
// the tuple has slots: work's stored form then. False when it has to be made.
bool scan_stored_line_for(const tuple_scan* scan, const tuple* work, std::string_view& line);
// Writes one tuple whose values are the separated words of text; gives rel
// back (nil for nil).
relation* tuple_add_text(relation* rel, std::string text, char separator);

// Reads db's relations (relations_retrieve), each with its hash table: the
// stored one, or one built with the message "No hash table exists ...".
void relations_open(database* db, orphan_question erase_orphan = nullptr);
// "--- Updating Hash Tables ---": writes the table of every kept relation
// that changed, then disposes every relation of db (relations_dispose).
void relations_close(database* db);
// The clean-up of the master database: its relations but the system tables
// marked temporary (relation_clean), then closed as relations_close does.
void relations_clean(database* db);
// A second record of the master database losing every relation but its
// system tables (relations_drop_unkept); a system table whose hash table
// misses tuples written through the other record gets it rebuilt.
void relations_keep_system_tables(database* db);
// RENAME of a relation or an attribute (relation_rename); the indexes follow
// the new name.
relation* relation_rename_indexed(database* db, std::string_view old_name,
                                  std::string_view new_name);
// CREATE DATABASE (create_database) with its tuple in the catalogue.
void database_create(database* master_db, std::string_view name, std::string_view description);
