// Databases as directories under the data directory: DATABASE/<name> holds
// RELATION (the files of every relation), SOURCE (scripts), ERRORS and
// REPORTS, and INFO.MSG, the description shown after USE. The master
// database's record is named "master"; db_name answers "MASTER" for it.
#include "storage/dbase.h"

#include "platform/files.h"
#include "platform/heap.h"
#include "platform/system.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/settings.h"
#include "support/text.h"

namespace {

constexpr int describe_dashes = 79;

std::string database_root() {
  return path_join(settings.data_dir, "DATABASE");
}

std::string info_path(const database* db) {
  return path_join(db_dir(db), "INFO.MSG");
}

// True when the name can be a database's directory name: one directory
// below DATABASE, and nothing that would drive the terminal when shown.
bool db_name_is_safe(const std::string& n) {
  if (n.empty() || n == "." || n == ".." || has_char(n, '/') || has_char(n, '\\')) return false;
  for (char c : n)
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') return false;
  return true;
}

// Ends the program because a path would have to be cut.
[[noreturn]] void overlong_path_fatal(const std::string& path) {
  output_enable();
  std::string message =
      "Fatal Error: Path longer than " + std::to_string(max_dir_path) + " characters: " + path;
  out_writeln(message);
  dir_hint();
  report_write(message);
  report_close();
  program_exit(1);
}

}  // namespace

database* create_db(std::string_view name) {
  database* db = heap_new<database>();
  check_alloc(db, "dbase.create_db");
  db->name = name;
  return db;
}

void dispose_db(database*& db) {
  heap_delete(db);
}

database* open_db(std::string_view name) {
  std::string n(name);
  out_writeln("Opening " + n + " database...");
  bool master = n == "MASTER";
  out_writeln(master ? "This is the master database..." : "This is a user [" + n + "] database...");
  std::string too_long = db_overlong_path(n);
  if (!too_long.empty()) overlong_path_fatal(too_long);
  database* db = create_db(master ? "master" : n);
  db->directory = path_join(database_root(), n);
  return db;
}

std::string db_overlong_path(std::string_view name) {
  std::string path = path_join(path_join(database_root(), name), "RELATION");
  return path.size() > max_dir_path ? path : std::string();
}

relation* create_database(database* master_db, std::string_view name,
                          std::string_view description) {
  std::string n(name);
  out_writeln("Creating database " + visible_text(n) + "...");
  // A name that is no single directory name would place the database
  // outside the DATABASE directory; one too long would have its paths cut.
  bool failed = !db_name_is_safe(n) || !db_overlong_path(n).empty();
  if (!failed) {
    std::string base = path_join(database_root(), n);
    const char* const parts[] = {"ERRORS", "REPORTS", "RELATION", "SOURCE"};
    if (make_dir(base) != 0) failed = true;
    for (const char* part : parts)
      if (make_dir(path_join(base, part)) != 0) failed = true;
  }
  if (failed) {
    errorproc(33, visible_text(n));
    return nullptr;
  }
  relation* kovadata = relation_find(master_db, "KOVADATA");
  if (kovadata == nullptr) {
    errorproc(33, n);
    return nullptr;
  }
  std::string text(description);
  trim_leading(text);
  text_file info;
  if (text_create(info, path_join(path_join(database_root(), n), "INFO.MSG")) == 0) {
    text_writeln(info, text);
    text_close(info);
  }
  return kovadata;
}

std::string db_dir(const database* db) {
  return db == nullptr ? std::string() : db->directory.str();
}

std::string db_name(const database* db) {
  return db == nullptr ? std::string() : upper_case(db->name);
}

void db_describe(const database* db) {
  // The rules fill the text window's width, where the cursor wrapped to the
  // next line: each ends its line, so nothing runs on after it.
  std::string dashes(describe_dashes, '-');
  out_newline();
  out_writeln(dashes);
  text_file info;
  if (text_open_read(info, info_path(db)) != 0) {
    // The master database's description is part of the installation.
    if (db_name(db) == "MASTER")
      installation_error(1, "Database description: " + info_path(db));
    else
      errorproc(1, "Database description: " + info_path(db));
  } else {
    std::string line;
    while (text_read_line(info, line)) out_writeln(line);
    text_close(info);
  }
  out_writeln(dashes);
}
