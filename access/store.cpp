// Storing tuples and the hash tables' part in a database's life. Tuple
// storage appends lines and reads relations; this module adds what depends on
// the access structures: the duplicate test, the index entries, and the
// loading and storing of the .HSH files as relations are read and disposed.
#include "access/store.h"

#include "access/hashing.h"
#include "access/index.h"
#include "platform/files.h"
#include "storage/dbase.h"
#include "storage/tuple.h"
#include "support/output.h"
#include "support/text.h"

namespace {

// Gives rel its table from its files, freed with the relation.
void attach(relation* rel) {
  hash_attach(rel);
  rel->hash_release = hashing_dispose;
}

}  // namespace

void tuple_write(tuple* t, file_pos& position) {
  position = -1;
  relation* rel = relation_of(t);
  if (rel == nullptr) return;
  // One line's room for every tuple stored.
  static std::string stored;
  tuple_line_into(t, rel->attribute_count, stored);
  tuple_write_stored(t, stored, position);
}

void tuple_write_stored(tuple* t, std::string_view stored, file_pos& position) {
  position = -1;
  relation* rel = relation_of(t);
  if (rel == nullptr) return;
  // The key is the stored line (cut to its length) whenever the tuple has
  // no slots beyond the relation's attributes.
  static std::string key;
  std::string_view line_key = stored;
  if (t->slot_count > rel->attribute_count) {
    tuple_key_into(t, key);
    line_key = key;
  }
  bool added = hashing_add(rel->hash_table, line_key.substr(0, max_text));
  rel->hash_release = hashing_dispose;
  if (!added) {
    trace("TRACE> Attempt to write duplicate tuple");
    return;
  }
  position = tuple_append_stored(t, stored);
  indexes_update(t, rel->name.str(), position, index_list);
}

bool scan_stored_line_for(const tuple_scan* scan, const tuple* work, std::string_view& line) {
  const tuple* t = scan_current(scan);
  relation* rel = relation_of(work);
  if (t == nullptr || rel == nullptr || t->slot_count != work->slot_count ||
      rel->attribute_count != work->slot_count)
    return false;
  return scan_stored_line(scan, line);
}

relation* tuple_add_text(relation* rel, std::string text, char separator) {
  if (rel == nullptr) return nullptr;
  tuple* t = tuple_new(rel);
  for (int i = 1; i <= rel->attribute_count && i <= max_attributes; ++i) {
    t->tdatum[i]->value = cut_word(text, separator);
  }
  file_pos position = 0;
  tuple_write(t, position);
  tuple_dispose(t);
  return rel;
}

void relations_open(database* db, orphan_question erase_orphan) {
  relations_retrieve(db, erase_orphan, attach);
}

void relations_close(database* db) {
  out_writeln("--- Updating Hash Tables ---");
  for (relation* rel = relation_first(db); rel != nullptr; rel = relation_next(rel)) {
    out_write(rel->name + " ");
    if (rel->temporary) {
      out_write("(T) ");
    } else if (rel->hash_table == nullptr || hashing_changed(rel->hash_table)) {
      // A relation made in this run that never got a tuple has no table yet:
      // its file is the empty table.
      hashing_store(rel->hash_table, path_join(rel->directory, rel->name + ".HSH"));
    }
  }
  out_newline();
  relations_dispose(db);
}

void relations_clean(database* db) {
  if (relation_clean(db)) relations_close(db);
}

void relations_keep_system_tables(database* db) {
  relations_drop_unkept(db);
  for (relation* rel = relation_first(db); rel != nullptr; rel = relation_next(rel)) {
    tuple_file_flush(rel);
    if (hashing_count(rel->hash_table) == file_line_count(rel->tuple_path)) continue;
    // Tuples written through the other record of these files: without
    // their keys this table would let them in a second time.
    hashing_dispose(rel->hash_table);
    rel->hash_table = hash_relation(rel);
    rel->hash_release = hashing_dispose;
  }
}

relation* relation_rename_indexed(database* db, std::string_view old_name,
                                  std::string_view new_name) {
  std::size_t dot = old_name.find('.');
  if (dot != std::string_view::npos) {
    relation* rel = relation_rename(db, old_name, new_name);
    if (rel != nullptr)
      indexes_rename_attribute(index_list, rel->name, upper_trimmed(old_name.substr(dot + 1)),
                               upper_trimmed(new_name));
    return rel;
  }
  relation* before = relation_find(db, old_name);
  std::string old_relation = before == nullptr ? std::string() : before->name.str();
  relation* rel = relation_rename(db, old_name, new_name);
  // The indexes in memory follow, or they would go on reading positions of
  // these tuples in whatever file later takes the old name.
  if (rel != nullptr) indexes_rename(index_list, db, old_relation, rel->name.str());
  return rel;
}

void database_create(database* master_db, std::string_view name, std::string_view description) {
  relation* catalogue = create_database(master_db, name, description);
  if (catalogue != nullptr)
    tuple_add_text(catalogue, std::string(name) + " " + std::string(name), ' ');
}
