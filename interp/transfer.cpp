// IMPORT and EXPORT. The command texts are taken apart here, the files are
// read and written through the CSV and SQL modules, and the one question of
// these commands (replace an existing file?) is asked only when a person at
// a terminal can answer it.
#include "interp/transfer.h"

#include <initializer_list>
#include <vector>

#include "access/hashing.h"
#include "access/store.h"
#include "eval/sql.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/system.h"
#include "storage/csv.h"
#include "storage/dbase.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/settings.h"
#include "support/text.h"

namespace {

constexpr unsigned import_error = 70;
constexpr unsigned export_error = 71;
constexpr unsigned type_error = 36;
constexpr long progress_threshold = 100000;  // files longer than this show progress
constexpr long progress_step = 10000;        // tuples between two progress lines
constexpr const char* filling_prefix = "~IMPORT";

const char* const import_usage = "Use: IMPORT name FROM path [AS (attribute type, ...)]";
const char* const export_usage = "Use: EXPORT name TO path [REPLACE]";

// The path as typed: blanks around it dropped, and the double quotes around
// a path that holds blanks.
std::string path_text(std::string text) {
  trim_leading(text);
  trim_trailing(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  return text;
}

bool ends_with_word(const std::string& text, const std::string& word) {
  std::string upper = upper_case(text);
  if (upper.size() < word.size() + 1) return false;
  return upper.compare(upper.size() - word.size(), word.size(), word) == 0 &&
         upper[upper.size() - word.size() - 1] == ' ';
}

// Splits "path AS (A STRING, B INTEGER)" into the path and the types; false
// after reporting a type that is not recognised.
bool take_declared_types(std::string& text, std::vector<csv_declared_type>& declared) {
  trim_trailing(text);
  std::string upper = upper_case(text);
  std::size_t at = upper.rfind(" AS ");
  if (at == std::string::npos || text.empty() || text.back() != ')') return true;
  std::string list = text.substr(at + 4);
  trim_leading(list);
  if (list.empty() || list.front() != '(') return true;
  text = text.substr(0, at);
  list = list.substr(1, list.size() - 2);
  while (!list.empty()) {
    std::size_t comma = list.find(',');
    std::string entry = list.substr(0, comma);
    list = comma == std::string::npos ? std::string() : list.substr(comma + 1);
    std::string name = upper_case(cut_word(entry, ' '));
    std::string word = upper_case(cut_word(entry, ' '));
    if (name.empty()) continue;
    int type = type_of_word(word);
    if (type < 0) {
      errorproc(type_error, "Attribute " + name + ": " + (word.empty() ? "no type" : word));
      return false;
    }
    declared.push_back(csv_declared_type{name, static_cast<std::uint8_t>(type)});
  }
  return true;
}

void show_progress(long done, long total) {
  out_direct("\rImporting: " + std::to_string(done) + " of " + std::to_string(total) + " tuples");
}

// The second pass: every record becomes a tuple through the duplicate test
// of tuple_write. Gives the number of duplicates.
long write_records(relation* rel, const std::string& path, long total, long& imported) {
  csv_reader reader;
  long duplicates = 0;
  imported = 0;
  if (csv_open(reader, path) != 0) return 0;
  bool progress = console_is_tty() && total > progress_threshold;
  std::vector<std::string> fields;
  csv_fault fault = csv_fault::none;
  long line = 0;
  csv_read_record(reader, fields, fault, line);  // the header
  tuple* t = tuple_new(rel);
  long done = 0;
  while (!interrupt_pending() && csv_read_record(reader, fields, fault, line)) {
    for (std::size_t i = 0; i < fields.size() && i < static_cast<std::size_t>(max_attributes); ++i)
      t->tdatum[i + 1]->value = settings.case_sensitive ? fields[i] : upper_case(fields[i]);
    std::string found;
    if (hashing_lookup(rel->hash_table, tuple_key(t), found)) {
      ++duplicates;
    } else {
      file_pos position = 0;
      tuple_write(t, position);
      ++imported;
    }
    if (progress && ++done % progress_step == 0) show_progress(done, total);
  }
  if (progress) out_direct("\r" + std::string(60, ' ') + "\r");
  tuple_dispose(t);
  csv_close(reader);
  return duplicates;
}

// True when a person at a terminal types the lines, and so can be asked.
bool can_ask() {
  return run_state.keyboard_input && console_is_tty() && console_input_is_tty();
}

bool confirm_replace(const std::string& path) {
  out_write("File " + path + " exists. Replace it? (Y/N) : ");
  int key = console_read_key();
  std::string answer = key < 0 ? std::string() : upper_case(std::string(1, static_cast<char>(key)));
  out_writeln(answer);
  return answer == "Y";
}

long write_csv(relation* rel, text_file& file) {
  std::vector<std::string> names;
  for (const field& f : rel->fields) names.push_back(f.name.str());
  text_writeln(file, csv_record(names));
  long written = 0;
  tuple_scan* scan = scan_open(rel);
  for (tuple* t = scan_next(scan); t != nullptr && !interrupt_pending(); t = scan_next(scan)) {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < names.size() && i < static_cast<std::size_t>(max_attributes); ++i)
      values.push_back(t->tdatum[i + 1]->value.str());
    text_writeln(file, csv_record(values));
    ++written;
  }
  scan_close(scan);
  return written;
}

// True when path names a file in the relation directory of one of the
// databases: writing there could replace a relation's own files.
bool in_relation_directory(const std::string& path, std::initializer_list<const database*> dbs) {
  std::string target = canonical_path(path);
  std::size_t slash = target.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash);
  for (const database* d : dbs)
    if (d != nullptr && canonical_path(path_join(db_dir(d), "RELATION")) == dir) return true;
  return false;
}

bool is_sql_path(const std::string& path) {
  std::string upper = upper_case(path);
  return upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".SQL") == 0;
}

std::string io_code_text(int code) {
  return " - DE#" + std::to_string(code) + ".";
}

// Whether EXPORT may write path; false after saying why not: a directory,
// a file in a relation directory of db or master, or an existing file
// without REPLACE that no one can be asked about or that the user keeps.
bool may_write_export(const std::string& path, bool replace, const database* db,
                      const database* master) {
  if (dir_exists(path)) {
    errorproc(export_error, "File: " + path + " is a directory.");
    return false;
  }
  if (in_relation_directory(path, {db, master})) {
    errorproc(export_error, "File: " + path + " is in a relation directory of KOVA's own.");
    return false;
  }
  if (!path_exists(path) || replace) return true;
  if (!can_ask()) {
    errorproc(export_error, "File: " + path + " exists; EXPORT ... REPLACE writes over it.");
    return false;
  }
  if (!confirm_replace(path)) {
    out_writeln("Nothing exported.");
    return false;
  }
  return true;
}

// Writes rel to path (SQL for a .sql path, else CSV) under a temporary name
// that is renamed to path at the end; the number of tuples written. -1 after
// an error or the interrupt key, with no file left behind.
long write_export(relation* rel, const std::string& path) {
  std::string target = resolve_path(path);
  std::string temporary = target + ".KOVA-PART";
  text_file file;
  int code = text_create(file, temporary);
  if (code != 0) {
    errorproc(export_error, "File: " + path + io_code_text(code));
    return -1;
  }
  long written = is_sql_path(path) ? sql_write_table(rel, file) : write_csv(rel, file);
  text_close(file);
  if (interrupt_pending()) {
    erase_file(temporary);
    out_writeln("Nothing exported.");
    return -1;
  }
  code = rename_file(temporary, target);
  if (code != 0) {
    erase_file(temporary);
    errorproc(export_error, "File: " + path + io_code_text(code));
    return -1;
  }
  return written;
}

// A name for the relation an import fills, free in db: "~IMPORT" and the
// first digit or letter that no relation or file of the database has (a run
// killed during an import leaves its temporary relation until the end of the
// next session).
std::string filling_name(const database* db) {
  const std::string marks = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string dir = path_join(db_dir(db), "RELATION");
  for (char mark : marks) {
    std::string name = std::string(filling_prefix) + mark;
    if (relation_find(db, name) == nullptr && list_matching(dir, name + ".*").empty()) return name;
  }
  return std::string(filling_prefix) + marks.back();  // taken: relation_Create says so
}

// Gives the filled relation rel the name and makes it permanent, through
// RENAME and CHANGE; false when the name was refused.
bool make_permanent(database* db, relation* rel, const std::string& name) {
  if (relation_rename_indexed(db, relation_name(rel), name) == nullptr) return false;
  relation_reinsert(db, rel);
  relation_toggle_temporary(db, relation_name(rel));
  return true;
}

// False after reporting why the scanned file cannot become a relation: it
// could not be read, or the line at fault.
bool file_fits(const csv_shape& shape, const std::string& path) {
  if (shape.io_code != 0) {
    errorproc(import_error, "File: " + path + io_code_text(shape.io_code));
    return false;
  }
  if (shape.fault != csv_fault::none) {
    errorproc(import_error, "File: " + path + ", line " + std::to_string(shape.fault_line) + ": " +
                                csv_fault_text(shape) + ".");
    return false;
  }
  return true;
}

}  // namespace

void import_command(database* db, std::string rest) {
  std::string name = cut_word(rest, ' ');
  std::string from = upper_case(cut_word(rest, ' '));
  if (name.empty() || from != "FROM") {
    errorproc(27, import_usage);
    return;
  }
  std::vector<csv_declared_type> declared;
  if (!take_declared_types(rest, declared)) return;
  std::string path = path_text(rest);
  if (path.empty()) {
    errorproc(27, import_usage);
    return;
  }
  if (relation_find(db, name) != nullptr) {
    errorproc(8, "relation: " + upper_case(name));
    return;
  }
  csv_shape shape = csv_scan(path, declared);
  if (!file_fits(shape, path) || !relation_name_free(db, name)) return;
  // The tuples go into a temporary relation that takes the name only when
  // it holds all of them: a run that stops part-way (a full disk, a kill)
  // leaves no relation of that name, and its files go as every temporary
  // relation's do.
  std::string filling = filling_name(db);
  relation* rel = relation_Create(db, filling, true);
  if (rel == nullptr) return;
  for (const csv_column& c : shape.columns) field_write(rel, c.name, c.type);
  relation_close_files(rel);
  long imported = 0;
  long duplicates = write_records(rel, path, shape.records, imported);
  if (interrupt_pending() || !make_permanent(db, rel, name)) {
    // A relation with part of the file would pass for the whole of it.
    relation_discard(db, rel);
    out_writeln("Nothing imported.");
    return;
  }
  std::string closing = std::to_string(imported) + " tuples imported, " +
                        std::to_string(duplicates) + " duplicates dropped";
  out_writeln(closing);
  report_write("IMPORT " + relation_name(rel) + " FROM " + path + ": " + closing);
}

void export_command(database* db, const database* master, std::string rest) {
  std::string name = cut_word(rest, ' ');
  std::string to = upper_case(cut_word(rest, ' '));
  if (name.empty() || to != "TO") {
    errorproc(27, export_usage);
    return;
  }
  trim_trailing(rest);
  bool replace = ends_with_word(rest, "REPLACE");
  if (replace) rest.resize(rest.size() - 7);
  std::string path = path_text(rest);
  if (path.empty()) {
    errorproc(27, export_usage);
    return;
  }
  relation* rel = relation_find(db, name);
  if (rel == nullptr) {
    errorproc(14, upper_case(name));
    return;
  }
  if (!may_write_export(path, replace, db, master)) return;
  long written = write_export(rel, path);
  if (written < 0) return;
  std::string closing = std::to_string(written) + " tuples exported to " + path;
  out_writeln(closing);
  report_write("EXPORT " + relation_name(rel) + ": " + closing);
}

void sql_command(database* db, std::string rest) {
  trim_leading(rest);
  trim_trailing(rest);
  if (rest.empty()) {
    errorproc(27, "Use: SQL expression");
    return;
  }
  std::string query = sql_query(db, rest);
  if (!query.empty()) out_writeln(query + ";");
}
