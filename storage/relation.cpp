// The relation catalogue of a database and the files of each relation.
#include "storage/relation.h"

relation* relation_Create(database*, std::string_view, bool) { return nullptr; }
relation* relation_Read(std::string_view, std::string_view) { return nullptr; }
void relation_insert(database*, relation*) {}
relation* relation_find(const database*, std::string_view) { return nullptr; }
relation* relation_first(const database*) { return nullptr; }
relation* relation_next(const relation*) { return nullptr; }
std::string relation_name(const relation*) { return {}; }
bool relation_is_temporary(const relation*) { return false; }
void relation_assign_files(relation*) {}
void relation_close_files(relation*) {}
void tmp_indicator_create(const database*, std::string_view) {}
void relation_erase_files(const database*, const relation*) {}
void relation_dispose(database*, relation*& rel) { rel = nullptr; }
void relation_remove(database*, relation*& rel) { rel = nullptr; }
void relations_dispose(database*) {}
void relations_retrieve(database*) {}
void relations_list(const database*) {}
void relation_toggle_temporary(database*, std::string_view) {}
relation* relation_rename(database*, std::string_view, std::string_view) { return nullptr; }
void relation_clean(database*&) {}
bool relation_is_member(const database*, const relation*) { return false; }
