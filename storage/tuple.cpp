// Tuple records and tuple files. A tuple file holds one line per tuple: each
// value with its backslashes doubled and ended by one backslash ("-" for an
// empty value), the line ended by CR LF. Lines are only ever appended, one
// open/append/close per tuple, after the duplicate test against the
// relation's hash table. Lines are read whole, so whatever was written reads
// back unchanged.
//
// A sequential scan belongs to its caller's text file. Each open scan keeps
// its own ordinal of the next tuple and the number of lines it has taken
// from its file, so two scans of one relation never disturb each other, and
// a scan served partly from the cache moves its file on to the right line
// before it reads from it again.
#include "storage/tuple.h"

#include <unordered_map>

#include "access/hashing.h"
#include "access/index.h"
#include "platform/heap.h"
#include "storage/caching.h"
#include "storage/field.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/settings.h"

namespace {

constexpr std::size_t cell_width = 26;  // screen cells and fixed-column values

// The state of one open sequential scan.
struct scan_state {
  int next = 1;        // ordinal (from 1) of the next tuple of the scan
  int file_lines = 0;  // lines taken from the scan's file so far
};

// Open scans, by the stream of their file (unique while the file is open).
std::unordered_map<const std::FILE*, scan_state> scans;

std::string tuple_path(const relation* rel) {
  return rel->directory.str() + rel->rel_file.str();
}

relation* relation_of(const tuple* t) {
  if (t == nullptr || t->tdatum[1] == nullptr) return nullptr;
  return t->tdatum[1]->rel;
}

void end_scan(tuple*& t, text_file& file) {
  scans.erase(file.handle);
  if (t != nullptr) tuple_dispose(t, true);
  text_close(file);
  t = nullptr;
}

// Reads the next line of the file into the cache under position, which
// then moves on by one. False (line empty) when the file has no line left.
bool tuple_read_line(text_file& file, tuple_cache* cache, std::string& line, int& position) {
  if (!text_read_line(file, line)) {
    line.clear();
    return false;
  }
  cache_store(cache, line, position, text_eof(file));
  ++position;
  return true;
}

// The line of the scan's next ordinal: from the cache when it holds it,
// otherwise from the file, after skipping the lines the cache gave. False
// when there is no such line.
bool scan_line(relation* rel, scan_state& scan, text_file& file, std::string& line) {
  int position = scan.next;
  cache_lookup(rel->line_cache, line, position);
  bool got = position != scan.next;
  if (!got) {
    std::string skipped;
    while (scan.file_lines < scan.next - 1 && text_read_line(file, skipped)) ++scan.file_lines;
    if (scan.file_lines == scan.next - 1) {
      got = tuple_read_line(file, rel->line_cache, line, position);
      if (got) ++scan.file_lines;
    }
  }
  scan.next = position;
  rel->cache_position = position;
  if (got && !settings.case_sensitive) line = upper_case(line);
  return got;
}

// The line starting at position and the number of line-end bytes after it
// (2 for CR LF, 1 for a lone CR or LF, 0 at the end of the file).
std::string line_at(byte_file& file, file_pos position, int& line_end) {
  std::string line;
  line_end = 0;
  byte_seek(file, position);
  char buffer[4096];
  for (;;) {
    std::size_t got = byte_read(file, buffer, sizeof buffer);
    if (got == 0) return line;
    for (std::size_t i = 0; i < got; ++i) {
      if (buffer[i] != '\r' && buffer[i] != '\n') continue;
      line.append(buffer, i);
      line_end = 1;
      if (buffer[i] == '\r') {
        char after = 0;
        if (i + 1 < got) {
          after = buffer[i + 1];
        } else {
          byte_seek(file, position + static_cast<file_pos>(line.size()) + 1);
          if (byte_read(file, &after, 1) == 0) after = 0;
        }
        if (after == '\n') line_end = 2;
      }
      return line;
    }
    line.append(buffer, got);
  }
}

// True when a line starts at position: bytes remain that are not just the
// line end of the previous line.
bool line_starts_at(byte_file& file, file_pos position) {
  std::int64_t size = byte_size(file);
  if (size <= position) return false;
  if (size > position + 2) return true;
  char rest[2] = {};
  byte_seek(file, position);
  std::size_t got = byte_read(file, rest, sizeof rest);
  for (std::size_t i = 0; i < got; ++i) {
    if (rest[i] != '\r' && rest[i] != '\n') return true;
  }
  return false;
}

// Reads the line that starts at position into line and sets next_position
// past its line end; false, nothing changed, when no line starts there.
bool fetch_line(byte_file& file, file_pos position, file_pos& next_position, std::string& line) {
  if (!line_starts_at(file, position)) return false;
  int line_end = 0;
  line = line_at(file, position, line_end);
  next_position = position + static_cast<file_pos>(line.size()) + line_end;
  return true;
}

void open_bytes(byte_file& file, const relation* rel) {
  std::string path = tuple_path(rel);
  int code = byte_open_read(file, path);
  if (code != 0) io_fatal(code, "reset", path);
}

}  // namespace

tuple* tuple_prep() {
  tuple* t = heap_new<tuple>();
  check_alloc(t, "tuple_prep");
  for (int i = 1; i <= max_attributes; ++i) {
    t->tdatum[i] = heap_new<datum>();
    check_alloc(t->tdatum[i], "tuple_prep");
  }
  return t;
}

void tuple_attach_fields(relation* rel, tuple*& t, int& count) {
  count = 0;
  if (rel == nullptr || t == nullptr) return;
  field* f = field_findfirst(rel);
  while (f != nullptr) {
    if (count < max_attributes && t->tdatum[count + 1] != nullptr) {
      ++count;
      t->tdatum[count]->fld = f;
      t->tdatum[count]->rel = rel;
      field_findnext(rel, f, true, false);
    } else {
      // No slot left: the record is reused and freed at the end of the walk.
      field_findnext(rel, f, false, true);
    }
  }
}

tuple* tuple_new(relation* rel) {
  tuple* t = tuple_prep();
  int count = 0;
  tuple_attach_fields(rel, t, count);
  return t;
}

void tuple_dispose(tuple*& t, bool free_fields) {
  if (t == nullptr) {
    errorproc(7, "(tuple_dispose ta)");
    return;
  }
  for (int i = 1; i <= max_attributes; ++i) {
    if (t->tdatum[i] == nullptr) break;
    if (free_fields) field_dispose(t->tdatum[i]->fld);
    heap_delete(t->tdatum[i]);
  }
  heap_delete(t);
}

tuple* tuple_findfirst(relation* rel, text_file& file, int& count) {
  count = 0;
  if (rel == nullptr) return nullptr;
  if (text_is_open(file)) {
    // The file of an abandoned scan: that scan is over.
    scans.erase(file.handle);
    text_close(file);
  }
  std::string path = tuple_path(rel);
  int code = text_open_read(file, path);
  if (code != 0) io_fatal(code, "reset", path);
  cache_check_size(rel->line_cache, file_size(path));
  scan_state& scan = scans[file.handle];
  scan = scan_state{};
  rel->cache_position = 1;
  std::string line;
  // Only a file without lines has no tuples: a blank first line (put there
  // by hand) reads as a tuple of empty values and hides none after it.
  if (!scan_line(rel, scan, file, line)) {
    tuple* none = nullptr;
    end_scan(none, file);
    return nullptr;
  }
  tuple* t = tuple_prep();
  tuple_attach_fields(rel, t, count);
  tuple_parse(line, t, count);
  return t;
}

void tuple_findnext(tuple*& t, text_file& file, int& count) {
  relation* rel = relation_of(t);
  if (rel == nullptr) {
    if (t != nullptr) end_scan(t, file);
    return;
  }
  auto known = scans.find(file.handle);
  if (known == scans.end()) {
    // A scan this module did not open: take the relation's position.
    int next = rel->cache_position > 0 ? rel->cache_position : 1;
    known = scans.emplace(file.handle, scan_state{next, next - 1}).first;
  }
  scan_state& scan = known->second;
  bool in_step = scan.file_lines == scan.next - 1;
  if ((in_step && text_eof(file)) || cache_at_end(rel->line_cache, scan.next)) {
    end_scan(t, file);
    return;
  }
  std::string line;
  if (!scan_line(rel, scan, file, line)) {
    end_scan(t, file);
    return;
  }
  tuple_parse(line, t, count);
}

void tuple_close(tuple*& t, text_file& file) {
  end_scan(t, file);
}

void tuple_parse(std::string_view line, tuple* t, int& count) {
  count = 0;
  if (t == nullptr) return;
  auto put = [&](std::string value) {
    if (count < max_attributes && t->tdatum[count + 1] != nullptr) {
      ++count;
      t->tdatum[count]->value = value;
    }
  };
  if (!line.empty() && line.back() == '\\') {
    std::string value;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] != '\\') {
        value += line[i];
      } else if (i + 1 < line.size() && line[i + 1] == '\\') {
        value += '\\';
        ++i;
      } else {
        put(value == "-" ? std::string() : value);
        value.clear();
      }
    }
  } else {
    for (std::size_t at = 0; at < line.size(); at += cell_width) {
      std::string value(line.substr(at, cell_width));
      while (!value.empty() && is_word_delimiter(value.back())) {
        value.pop_back();
      }
      put(value);
    }
  }
  for (int i = count + 1; i <= max_attributes; ++i) {
    if (t->tdatum[i] == nullptr) break;
    t->tdatum[i]->value = "";
  }
}

void tuple_write(tuple* t, file_pos& position) {
  relation* rel = relation_of(t);
  if (rel == nullptr) return;
  std::string key = tuple_key(t);
  std::string found;
  if (hashing_lookup(rel->hash_table, key, found)) {
    trace("TRACE> Attempt to write duplicate tuple");
    return;
  }
  std::string path = tuple_path(rel);
  byte_file sizing;
  int code = byte_open_read(sizing, path);
  if (code != 0) io_fatal(code, "reset", path);
  position = byte_size(sizing);
  byte_close(sizing);

  indexes_update(t, rel->name.str(), position, index_list);

  text_file out;
  code = text_append(out, path);
  if (code != 0) io_fatal(code, "append", path);
  text_writeln(out, tuple_line(t, rel->attribute_count));
  text_close(out);
  // The cached lines and their end marks no longer describe the file.
  cache_clear(rel->line_cache);

  count_tuple(run_state.tuples_written);
  hashing_insert(rel->hash_table, key, hash_compute_bucket);
}

tuple* tuple_fetch_first(relation* rel, byte_file& file, int& count, file_pos position,
                         file_pos& next_position) {
  count = 0;
  next_position = position;
  if (rel == nullptr) return nullptr;
  tuple* t = tuple_prep();
  tuple_attach_fields(rel, t, count);
  open_bytes(file, rel);
  count_tuple(run_state.tuples_read);
  std::string line;
  if (!fetch_line(file, position, next_position, line)) {
    tuple_dispose(t, true);
    byte_close(file);
    return nullptr;
  }
  tuple_parse(line, t, count);
  return t;
}

void tuple_fetch_next(file_pos& next_position, file_pos position, int& count, byte_file& file,
                      tuple*& t) {
  if (t == nullptr) return;
  std::string line;
  if (!fetch_line(file, position, next_position, line)) {
    tuple_dispose(t, true);
    byte_close(file);
    return;
  }
  tuple_parse(line, t, count);
  count_tuple(run_state.tuples_read);
}

std::string tuple_line_at(byte_file& file, file_pos position) {
  int line_end = 0;
  return line_at(file, position, line_end);
}

int tff(const tuple* t, std::string_view name) {
  trace("tff: searching for: " + std::string(name));
  trace("tff: upstring");
  std::string wanted = upper_case(name);
  trace("tff: upstring done");
  int slot = 0;
  for (int i = 1; t != nullptr && i <= max_attributes; ++i) {
    const datum* d = t->tdatum[i];
    if (d == nullptr || d->fld == nullptr) break;
    if (d->fld->name == wanted) {
      slot = i;
      break;
    }
    trace("tff: Its not: " + d->fld->name.str());
  }
  trace("tff: done search");
  if (slot == 0) trace("tff: Not found");
  return slot;
}

std::string tuple_key(const tuple* t) {
  std::string key;
  for (int i = 1; t != nullptr && i <= max_attributes && key.size() < max_text; ++i) {
    if (t->tdatum[i] == nullptr) break;
    key += t->tdatum[i]->value.str();
  }
  return key.substr(0, max_text);
}

std::string tuple_string(const tuple* t) {
  std::string text;
  for (int i = 1; t != nullptr && i <= max_attributes; ++i) {
    if (t->tdatum[i] == nullptr || t->tdatum[i]->value.empty()) break;
    text += t->tdatum[i]->value.str();
  }
  return text.substr(0, max_text);
}

void tuple_display(const tuple* t) {
  for (int i = 1; t != nullptr && i <= max_attributes; ++i) {
    const datum* d = t->tdatum[i];
    if (d == nullptr || d->fld == nullptr) break;
    out_write(d->value.str());
    bool more =
        i < max_attributes && t->tdatum[i + 1] != nullptr && t->tdatum[i + 1]->fld != nullptr;
    // A value that fills its cell or runs past it still gets one blank
    // before the next, so that two values never run together.
    if (more) {
      out_write(std::string(d->value.size() < cell_width ? cell_width - d->value.size() : 1, ' '));
    }
  }
  out_newline();
}

void tuple_counters_reset() {
  run_state.tuples_read = 0;
  run_state.tuples_written = 0;
}

relation* tuple_add_text(relation* rel, std::string text, char separator) {
  if (rel == nullptr) return nullptr;
  tuple* t = tuple_new(rel);
  for (int i = 1; i <= rel->attribute_count && i <= max_attributes; ++i) {
    t->tdatum[i]->value = cut_word(text, separator);
  }
  file_pos position = 0;
  tuple_write(t, position);
  tuple_dispose(t, true);
  return rel;
}

void escape_value(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '\\') out += '\\';
  }
  text = std::move(out);
}

void unescape_value(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') ++i;
  }
  text = std::move(out);
}

std::string tuple_line(const tuple* t, int attribute_count) {
  std::string line;
  for (int i = 1; t != nullptr && i <= attribute_count && i <= max_attributes; ++i) {
    if (t->tdatum[i] == nullptr) break;
    std::string value = t->tdatum[i]->value.str();
    if (value.empty()) {
      value = "-";
    } else {
      escape_value(value);
    }
    line += value;
    line += '\\';
  }
  return line;
}
