// The relation catalogue of a database: a doubly linked list of relation
// records kept in ascending name order, and the files of each relation in
// the database's RELATION directory. A relation named N owns every file N.*
// there; N.TMP exists exactly while the relation is temporary.
//
// Relation names become file names, so a name is refused before any file is
// touched when it could leave the relation directory or stand for several
// files: it must not be empty nor hold "*", "?", "/", "\" or ".".
#include "storage/relation.h"

#include "platform/heap.h"
#include "storage/caching.h"
#include "storage/dbase.h"
#include "storage/field.h"
#include "storage/tuple.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/settings.h"
#include "support/text.h"

namespace {

constexpr std::string_view tuple_extension = ".REL";

// The relations the master database keeps across a clean-up.
const char* const system_tables[] = {"KOVADATA"};

bool is_system_table(std::string_view name) {
  for (const char* t : system_tables)
    if (name == t) return true;
  return false;
}

// True when the name can serve as the base name of a relation's files.
bool name_is_safe(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (c == '*' || c == '?' || c == '/' || c == '\\' || c == '.') return false;
  return true;
}

// The relation name a text stands for: upper case, without the blanks
// around it (relation_find drops them, so a name kept with them could never
// be found again), cut to 8 characters.
std::string name_of(std::string_view text) {
  std::string n = upper_case(text);
  trim_leading(n);
  n = bstr<8>(n).str();
  trim_trailing(n);
  return n;
}

std::string relation_dir(const database* db) {
  return path_join(db_dir(db), "RELATION");
}

// Gives rel the name n and the tuple and definition file names that go with it.
void relation_name_files(relation* rel, const std::string& n) {
  rel->name = n;
  rel->rel_file = "/" + n + ".REL";
  rel->fld_file = "/" + n + ".FLD";
}

bool is_master(const database* db) {
  return db_name(db) == "MASTER";
}

// True when the relation named name is one that db keeps whatever happens:
// a system table of the master database. It is never made temporary,
// renamed or erased, since without the catalogue no database opens.
bool is_kept_table(const database* db, std::string_view name) {
  return is_master(db) && is_system_table(name);
}

// The line that tells why a system table is left as it is.
void refuse_system_table(const std::string& name, const char* change) {
  out_writeln(name + " is a KOVA system table: it cannot be " + change + ".");
}

// The base name of a file name: the text before its first ".".
std::string base_name(std::string_view file_name) {
  return std::string(file_name.substr(0, file_name.find('.')));
}

// The extension of a file name from its first "." on (".REL"), or "".
std::string extension(std::string_view file_name) {
  std::size_t dot = file_name.find('.');
  return dot == std::string_view::npos ? std::string() : std::string(file_name.substr(dot));
}

// Takes rel out of db's list; its own links are cleared.
void relation_unlink(database* db, relation* rel) {
  if (db->first_relation == rel)
    db->first_relation = rel->next;
  else if (rel->prev != nullptr)
    rel->prev->next = rel->next;
  if (rel->next != nullptr) rel->next->prev = rel->prev;
  if (db->last_relation == rel) db->last_relation = rel->prev;
  rel->next = nullptr;
  rel->prev = nullptr;
}

// Frees the record with its cache and hash table; no file is touched but
// for the tuples still waiting to be appended.
void relation_free(relation*& rel) {
  text_close(rel->field_text);
  text_close(rel->data_text);
  tuple_file_close(rel);
  cache_dispose(rel->line_cache);
  if (rel->hash_table != nullptr && rel->hash_release != nullptr)
    rel->hash_release(rel->hash_table);
  heap_delete(rel);
}

// Marks the relation temporary, creating its indicator file when missing.
void relation_make_temporary(const database* db, relation* rel) {
  if (!path_exists(path_join(relation_dir(db), rel->name + ".TMP")))
    tmp_indicator_create(db, rel->name);
  rel->temporary = true;
}

// Renames every file old.* of the relation directory to new_name.*; a
// failure ends the program.
void rename_files(const std::string& dir, const std::string& old_name,
                  const std::string& new_name) {
  for (const std::string& file : list_matching(dir, old_name + ".*")) {
    std::string from = path_join(dir, file);
    int rc = rename_file(from, path_join(dir, new_name + extension(file)));
    if (rc != 0) io_fatal(rc, "rename", from);
  }
}

// Copies the definitions of in to out, the name line of the attribute named
// attribute (upper case) becoming replacement; true when there was one.
bool copy_renaming(text_file& in, text_file& out, const std::string& attribute,
                   const std::string& replacement) {
  bool replaced = false;
  std::string line;
  while (text_read_line(in, line)) {
    if (upper_case(line) == attribute) {
      text_writeln(out, replacement);
      replaced = true;
    } else {
      text_writeln(out, line);
    }
    if (text_read_line(in, line)) text_writeln(out, line);
  }
  return replaced;
}

relation* rename_attribute(database* db, std::string_view old_name, std::string_view new_name) {
  std::size_t dot = old_name.find('.');
  // Blanks around a name in its bracket group are no part of it: an
  // attribute named with them could never be referred to.
  std::string attribute = upper_trimmed(old_name.substr(dot + 1));
  std::string replacement = upper_trimmed(new_name);
  relation* rel = relation_find(db, old_name.substr(0, dot));
  if (rel == nullptr) {
    errorproc(14, old_name);
    return nullptr;
  }
  std::string dir = relation_dir(db);
  std::string fld_path = dir + rel->fld_file;
  std::string ftm_path = path_join(dir, rel->name + ".FTM");
  text_close(rel->field_text);
  text_file in;
  if (text_open_read(in, fld_path) != 0) {
    errorproc(2, fld_path);
    return nullptr;
  }
  text_file out;
  if (text_create(out, ftm_path) != 0) {
    text_close(in);
    errorproc(2, ftm_path);
    return nullptr;
  }
  bool replaced = copy_renaming(in, out, attribute, replacement);
  text_close(in);
  text_close(out);
  int rc;
  if (!replaced) {
    errorproc(5, attribute);
    if ((rc = erase_file(ftm_path)) != 0) io_fatal(rc, "erase", ftm_path);
    return nullptr;
  }
  if ((rc = erase_file(fld_path)) != 0) io_fatal(rc, "erase", fld_path);
  if ((rc = rename_file(ftm_path, dir + rel->fld_file)) != 0) io_fatal(rc, "rename", ftm_path);
  relation_assign_files(rel);
  for (field& fld : rel->fields)
    if (upper_case(fld.name) == attribute) fld.name = replacement;
  return rel;
}

relation* rename_relation(database* db, std::string_view old_name, std::string_view new_name) {
  relation* rel = relation_find(db, old_name);
  if (rel == nullptr) {
    errorproc(14, old_name);
    return nullptr;
  }
  if (is_kept_table(db, rel->name)) {
    refuse_system_table(rel->name, "renamed");
    return nullptr;
  }
  // Files of another relation of that name (also one that is on disk but
  // not in memory) would be mixed with this relation's files.
  if (!relation_name_free(db, new_name)) return nullptr;
  std::string name = name_of(new_name);
  std::string dir = relation_dir(db);
  text_close(rel->field_text);
  text_close(rel->data_text);
  tuple_file_close(rel);
  rename_files(dir, rel->name, name);
  relation_name_files(rel, name);
  relation_assign_files(rel);
  return rel;
}

}  // namespace

bool relation_name_free(const database* db, std::string_view name) {
  std::string n = name_of(name);
  if (!name_is_safe(n)) {
    errorproc(26, "Relation " + n);
    return false;
  }
  // Files of that name still on disk (a relation deleted from memory, or a
  // tuple file kept without its definitions) would be emptied, and erased
  // with a temporary result.
  if (relation_find(db, n) != nullptr || !list_matching(relation_dir(db), n + ".*").empty()) {
    errorproc(8, "relation: " + n);
    return false;
  }
  return true;
}

relation* relation_Create(database* db, std::string_view name, bool temporary) {
  if (!relation_name_free(db, name)) return nullptr;
  std::string n = name_of(name);
  relation* rel = heap_new<relation>();
  check_alloc(rel, "relation.relation_Create");
  relation_name_files(rel, n);
  rel->directory = relation_dir(db);
  rel->line_cache = cache_create();
  std::string rel_path = rel->directory.str() + rel->rel_file.str();
  if (text_create(rel->data_text, rel_path) != 0) fatal_error("File: " + rel_path, 2);
  if (text_create(rel->field_text, rel->directory.str() + rel->fld_file.str()) != 0) {
    // No tuple file without definitions is left behind.
    text_close(rel->data_text);
    erase_file(rel_path);
    fatal_error("File: " + rel->fld_file, 2);
  }
  relation_assign_files(rel);
  rel->fields.reserve(max_attributes);
  rel->temporary = temporary;
  if (temporary) tmp_indicator_create(db, n);
  relation_insert(db, rel);
  return rel;
}

relation* relation_Read(std::string_view directory, std::string_view file_name) {
  relation* rel = heap_new<relation>();
  check_alloc(rel, "relation.relation_Read");
  rel->name = upper_case(base_name(file_name));
  rel->directory = directory;
  rel->rel_file = "/" + std::string(file_name);
  rel->fld_file = "/" + rel->name + ".FLD";
  rel->temporary = path_exists(path_join(directory, rel->name + ".TMP"));
  relation_assign_files(rel);
  fields_load(rel);
  int definitions = static_cast<int>(rel->fields.size());
  if (definitions > max_attributes) {
    errorproc(16, "Limit is set to: " + std::to_string(max_attributes));
    definitions = max_attributes;
  }
  rel->attribute_count = static_cast<std::uint16_t>(definitions);
  rel->line_cache = cache_create();
  return rel;
}

void relation_insert(database* db, relation* rel) {
  if (db->first_relation == nullptr) {
    rel->next = nullptr;
    rel->prev = nullptr;
    db->first_relation = rel;
    db->last_relation = rel;
    return;
  }
  relation* before = nullptr;
  relation* at = db->first_relation;
  while (at != nullptr && at->name.str() < rel->name.str()) {
    before = at;
    at = at->next;
  }
  rel->prev = before;
  rel->next = at;
  if (before == nullptr)
    db->first_relation = rel;
  else
    before->next = rel;
  if (at == nullptr)
    db->last_relation = rel;
  else
    at->prev = rel;
}

void relation_reinsert(database* db, relation* rel) {
  relation_unlink(db, rel);
  relation_insert(db, rel);
}

relation* relation_find(const database* db, std::string_view name) {
  if (db == nullptr) return nullptr;
  std::string wanted = upper_trimmed(name);
  for (relation* rel = db->first_relation; rel != nullptr; rel = rel->next)
    if (rel->name == wanted) return rel;
  return nullptr;
}

relation* relation_first(const database* db) {
  return db == nullptr ? nullptr : db->first_relation;
}

relation* relation_next(const relation* rel) {
  return rel == nullptr ? nullptr : rel->next;
}

std::string relation_name(const relation* rel) {
  return rel == nullptr ? std::string() : rel->name.str();
}

bool relation_is_temporary(const relation* rel) {
  return rel != nullptr && rel->temporary;
}

void relation_assign_files(relation* rel) {
  rel->tuple_path = resolve_path(rel->directory.str() + rel->rel_file.str());
  rel->field_path = resolve_path(rel->directory.str() + rel->fld_file.str());
  if (!text_is_open(rel->data_text)) rel->data_text.path = rel->tuple_path;
  if (!text_is_open(rel->field_text)) rel->field_text.path = rel->field_path;
}

void relation_close_files(relation* rel) {
  if (rel == nullptr) return;
  text_close(rel->field_text);
  text_close(rel->data_text);
}

void tmp_indicator_create(const database* db, std::string_view name) {
  text_file file;
  std::string path = path_join(relation_dir(db), std::string(name) + ".TMP");
  if (text_create(file, path) != 0)
    fatal_error("Temporary Indicator File: " + std::string(name) + ".TMP", 2);
  text_writeln(file, "Temporary Indicator file. Do not Delete!");
  text_writeln(file, "Relation: " + std::string(name));
  text_close(file);
}

void relation_erase_files(const database* db, relation* rel) {
  if (is_kept_table(db, rel->name)) return;
  tuple_file_close(rel);
  std::string dir = relation_dir(db);
  for (const std::string& file : list_matching(dir, rel->name + ".*")) {
    int rc = erase_file(path_join(dir, file));
    if (rc != 0) fatal_error("File: " + file + " Error #" + std::to_string(rc), 10);
    report_write("Erased file " + file);
  }
}

void relation_dispose(database* db, relation*& rel) {
  if (rel == nullptr) {
    errorproc(15, "(relation_dispose)");
    return;
  }
  text_close(rel->field_text);
  text_close(rel->data_text);
  if (rel->temporary && !(is_master(db) && !run_state.shutting_down)) relation_erase_files(db, rel);
  relation_free(rel);
}

void relation_discard(database* db, relation*& rel) {
  if (rel == nullptr) return;
  relation_unlink(db, rel);
  text_close(rel->field_text);
  text_close(rel->data_text);
  relation_erase_files(db, rel);
  relation_free(rel);
}

void relation_remove(database* db, relation*& rel) {
  if (rel == nullptr) {
    errorproc(15, "(relation_remove)");
    return;
  }
  relation_unlink(db, rel);
  text_close(rel->field_text);
  text_close(rel->data_text);
  if (rel->temporary) relation_erase_files(db, rel);
  relation_free(rel);
}

void relations_dispose(database* db) {
  out_writeln("--- Disposing relations ---");
  relation* rel = db->first_relation;
  while (rel != nullptr) {
    relation* next = rel->next;
    relation_dispose(db, rel);
    rel = next;
  }
  db->first_relation = nullptr;
  db->last_relation = nullptr;
}

void relations_retrieve(database* db, orphan_question erase_orphan, relation_hook on_read) {
  bool master = is_master(db);
  out_writeln("--- Retrieving Relations ---");
  std::string dir = relation_dir(db);
  for (const std::string& file : list_matching(dir, "*.REL")) {
    // The base name is what precedes ".REL"; one that no relation could
    // have been created with is left alone.
    std::string n = upper_case(file.substr(0, file.size() - tuple_extension.size()));
    if (!name_is_safe(n)) {
      errorproc(26, "Relation " + n);
      continue;
    }
    if (n.size() > bstr<8>::capacity) {
      errorproc(26, "Relation " + n + ": longer than " + std::to_string(bstr<8>::capacity) +
                        " characters");
      continue;
    }
    // A relation still in the list keeps its one record: a second record of
    // the same files would let the two disagree on whether they are
    // temporary, and disposing the stale one would erase kept data.
    if (relation_find(db, n) != nullptr) continue;
    if (!path_exists(path_join(dir, n + ".FLD"))) {
      errorproc(25, n + ".FLD");
      if (erase_orphan != nullptr && erase_orphan()) {
        // The path as it is on disk, whatever case the file was found in.
        std::string path = resolve_path(path_join(dir, file));
        out_writeln("Erasing " + path);
        if (erase_file(path) != 0) errorproc(10, file);
      }
      continue;
    }
    if (master && !is_system_table(n)) {
      out_writeln(n + " is not needed");
      for (const std::string& part : list_matching(dir, n + ".*")) {
        std::string path = path_join(dir, part);
        if (erase_file(path) != 0) errorproc(10, path);
      }
      continue;
    }
    if (master) out_writeln(n + " is a KOVA system table!");
    relation* rel = relation_Read(dir, file);
    if (on_read != nullptr) on_read(rel);
    // An indicator file left beside a system table marks nothing: the
    // table stays permanent.
    if (master && rel->temporary) {
      std::string tmp_path = path_join(dir, n + ".TMP");
      if (erase_file(tmp_path) != 0) errorproc(10, tmp_path);
      rel->temporary = false;
    }
    relation_insert(db, rel);
  }
  out_newline();
}

void relation_toggle_temporary(database* db, std::string_view name) {
  relation* rel = relation_find(db, name);
  if (rel == nullptr) return;
  if (is_kept_table(db, rel->name)) {
    refuse_system_table(rel->name, "made temporary");
    return;
  }
  std::string tmp_path = path_join(relation_dir(db), rel->name + ".TMP");
  if (!path_exists(tmp_path)) {
    tmp_indicator_create(db, rel->name);
  } else {
    int rc = erase_file(tmp_path);
    if (rc != 0) io_fatal(rc, "erase", tmp_path);
  }
  // A permanent relation has every tuple in its file.
  tuple_file_flush(rel);
  rel->temporary = !rel->temporary;
}

relation* relation_rename(database* db, std::string_view old_name, std::string_view new_name) {
  if (old_name.find('.') != std::string_view::npos) return rename_attribute(db, old_name, new_name);
  return rename_relation(db, old_name, new_name);
}

bool relation_clean(database* db) {
  if (!is_master(db)) {
    errorproc(32, "relation_clean on " + db_name(db));
    return false;
  }
  for (relation* rel = db->first_relation; rel != nullptr; rel = rel->next) {
    if (is_system_table(rel->name)) {
      out_writeln(rel->name + " is a KOVA system table!");
    } else if (rel->temporary) {
      out_writeln("Leaving " + rel->name + " as temporary.");
    } else {
      relation_make_temporary(db, rel);
      out_writeln("Flagging " + rel->name + " as temporary for deletion.");
    }
  }
  return true;
}

bool relation_is_member(const database* db, const relation* rel) {
  for (relation* at = relation_first(db); at != nullptr; at = at->next)
    if (at == rel) return true;
  return false;
}

void relations_drop_unkept(database* db) {
  relation* rel = relation_first(db);
  while (rel != nullptr) {
    relation* next = rel->next;
    if (!is_system_table(rel->name)) {
      relation_unlink(db, rel);
      relation_free(rel);
    }
    rel = next;
  }
}
