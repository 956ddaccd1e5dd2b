// The relation catalogue of a database and the files of each relation in the
// database's RELATION directory: N.REL tuples, N.FLD definitions, N.HSH hash
// table, N.TMP present exactly while N is temporary, N.FTM during an
// attribute rename, and the index files.
#pragma once

#include <string>
#include <string_view>

#include "storage/records.h"

// New relation with empty files, linked into db; nil after error 26 or 8.
// The caller writes the definitions with field_write, then calls
// relation_close_files.
relation* relation_Create(database* db, std::string_view name, bool temporary);
// Loads an existing relation from its files (file name as found, e.g. EMP.REL).
relation* relation_Read(std::string_view directory, std::string_view file_name);
void relation_insert(database* db, relation* rel);
relation* relation_find(const database* db, std::string_view name);
relation* relation_first(const database* db);
relation* relation_next(const relation* rel);
std::string relation_name(const relation* rel);
bool relation_is_temporary(const relation* rel);
void relation_assign_files(relation* rel);
void relation_close_files(relation* rel);
void tmp_indicator_create(const database* db, std::string_view name);
void relation_erase_files(const database* db, const relation* rel);
void relation_dispose(database* db, relation*& rel);
void relation_remove(database* db, relation*& rel);
void relations_dispose(database* db);
void relations_retrieve(database* db);
void relations_list(const database* db);
void relation_toggle_temporary(database* db, std::string_view name);
// RENAME of a relation (old is a name) or an attribute (old is REL.ATTR).
relation* relation_rename(database* db, std::string_view old_name, std::string_view new_name);
void relation_clean(database*& db);
// True when db's list holds rel.
bool relation_is_member(const database* db, const relation* rel);
// Frees every relation of db's list that is not a system table of the master
// database; no file is touched. For a second record of the master database,
// whose other relations' files the clean-up erases. A system table whose
// hash table misses tuples written through the other record gets it rebuilt.
void relations_drop_unkept(database* db);
