// The relation catalogue of a database and the files of each relation in the
// database's RELATION directory: N.REL tuples, N.FLD definitions, N.HSH hash
// table, N.TMP present exactly while N is temporary, N.FTM during an
// attribute rename, and the index files.
#pragma once

#include <string>
#include <string_view>

#include "storage/records.h"

// True when a relation named name (upper-cased, blanks around it dropped,
// cut to 8 characters) can be created in db; false after error 26 for a name
// no file can have, or error 8 when db has a relation of that name or any
// file of that name is in its relation directory.
bool relation_name_free(const database* db, std::string_view name);
// New relation with empty files, linked into db; nil after the errors of
// relation_name_free.
// The caller writes the definitions with field_write, then calls
// relation_close_files.
relation* relation_Create(database* db, std::string_view name, bool temporary);
// Loads an existing relation from its files (file name as found, e.g. EMP.REL)
// into a new record with its hash table, rebuilt when the stored one is
// missing or stale. Not linked into any list: the caller inserts it.
relation* relation_Read(std::string_view directory, std::string_view file_name);
// Links rel into db's list at its place in name order; db takes it over.
void relation_insert(database* db, relation* rel);
// Moves rel, a relation of db's list whose name changed, to its place in
// name order.
void relation_reinsert(database* db, relation* rel);
// The relation named name (upper-cased, blanks around it dropped), or nil;
// nil for a nil db.
relation* relation_find(const database* db, std::string_view name);
// The list walk in name order; nil at the end and for nil.
relation* relation_first(const database* db);
relation* relation_next(const relation* rel);
std::string relation_name(const relation* rel);   // "" for nil
bool relation_is_temporary(const relation* rel);  // false for nil
// Resolves the paths of rel's tuple and definition files (once, after they
// are made or renamed) and points the closed files at them.
void relation_assign_files(relation* rel);
void relation_close_files(relation* rel);
// Writes the N.TMP indicator file; a file that cannot be created is fatal.
void tmp_indicator_create(const database* db, std::string_view name);
// Erases every file N.* of the relation; a failure is fatal. A system table
// of the master database is never erased.
void relation_erase_files(const database* db, relation* rel);
// Frees rel and sets it nil, erasing its files when it is temporary (but not
// those of the master database before shutdown). The caller unlinks it.
void relation_dispose(database* db, relation*& rel);
// Takes back a relation whose creation failed: unlinks it from db, erases
// every file of its name (relation_Create made them all), frees it and sets
// it nil.
void relation_discard(database* db, relation*& rel);
// Unlinks rel from db, erases its files when it is temporary, frees it and
// sets it nil.
void relation_remove(database* db, relation*& rel);
// "--- Disposing relations ---", then disposes every relation of db; the list
// is empty afterwards.
void relations_dispose(database* db);
// Asked about the tuple file of a relation without definitions, after error
// 25 named them: true erases the file.
using orphan_question = bool (*)();
// Called with each relation as soon as it is read (before the next one).
using relation_hook = void (*)(relation* rel);
// Reads every relation found in db's relation directory into db's list,
// skipping those already in it. A tuple file without definitions is erased
// when erase_orphan answers true (kept when it is nil); in the master
// database the files of every relation but the system tables are erased.
// on_read (nil: none) is called with each relation read.
void relations_retrieve(database* db, orphan_question erase_orphan = nullptr,
                        relation_hook on_read = nullptr);
// Flips the temporary flag of the relation named name and its indicator file;
// an unknown name does nothing, a system table of the master database is
// refused with a message.
void relation_toggle_temporary(database* db, std::string_view name);
// RENAME of a relation (old is a name) or an attribute (old is REL.ATTR); nil
// when refused, also for a system table of the master database.
relation* relation_rename(database* db, std::string_view old_name, std::string_view new_name);
// Marks every relation of the master database but its system tables
// temporary, so that disposing them erases them; false, after error 32, for
// another database.
bool relation_clean(database* db);
// True when db's list holds rel.
bool relation_is_member(const database* db, const relation* rel);
// Frees every relation of db's list that is not a system table of the master
// database; no file is touched. For a second record of the master database,
// whose other relations' files the clean-up erases.
void relations_drop_unkept(database* db);
