// Tuple records and tuple files. A tuple file holds one line per tuple: each
// value with its backslashes doubled and ended by one backslash ("-" for an
// empty value), the line ended by CR LF. Lines are only ever appended, after
// the duplicate test against the relation's hash table, through one append
// stream per relation that stays open while tuples are written; the file's
// size is kept beside it for the byte positions. A tuple of a permanent
// relation is put into the file before the next one is written; those of a
// temporary relation (the results operators build) wait in the stream's
// buffer until the relation is read, made permanent or closed. Lines are read
// whole, so whatever was written reads back unchanged; a lone CR ends a line
// too. Every tuple starts a line of its own: after a last line without its
// line end, one is written first. A tuple of a permanent relation is written
// whole or not at all: a failed write cuts the file back to its size before.
//
// Every read goes through a scan record of its own: its file, the ordinal of
// the next tuple, the lines taken from its file and the tuple in hand, so two
// scans of one relation never disturb each other, and a scan served partly
// from the cache moves its file on to the right line before it reads from it
// again. Reads by byte position keep a window of the file in the scan, so
// reading lines in file order costs one read call per window, not per line.
#include "storage/tuple.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/heap.h"
#include "platform/system.h"
#include "storage/caching.h"
#include "storage/field.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/settings.h"

struct tuple_scan {
  relation* rel = nullptr;   // the relation read
  text_file file;            // its tuple file, read in order
  bool started = false;      // the first tuple has been asked for
  bool ended = false;        // the end of the file order has been met
  int next = 1;              // ordinal (from 1) of the next tuple in file order
  int file_lines = 0;        // lines taken from the file so far
  tuple* current = nullptr;  // the tuple read last; owned
  std::string line;          // the line read last (its room is kept for the next)
  int count = 0;             // values the last read gave
  bool line_stored = false;  // line is the stored form of current (see scan_stored_line)
  byte_file bytes;           // the tuple file for reads by position
  std::string window;        // bytes of the file from window_start on
  file_pos window_start = 0;
  file_pos known_size = -1;  // size of the file when last asked, -1 unknown
};

namespace {

constexpr std::size_t cell_width = 26;        // screen cells and fixed-column values
constexpr std::size_t window_size = 1 << 16;  // bytes read at once by position

// A tuple of n slots: one record for the tuple, one for its slots.
tuple* tuple_alloc(int n, const char* procedure) {
  tuple* t = heap_new<tuple>();
  check_alloc(t, procedure);
  if (n <= 0) return t;
  bool room = heap_reserve(sizeof(datum) * static_cast<std::size_t>(n));
  check_alloc(room ? t : nullptr, procedure);
  t->slots = new datum[static_cast<std::size_t>(n)];
  t->slot_count = n;
  for (int i = 1; i <= n; ++i) t->tdatum[i] = &t->slots[i - 1];
  return t;
}

// Reads the next line of the file into the cache under position, which
// then moves on by one. False (line empty) when the file has no line left.
bool tuple_read_line(text_file& file, tuple_cache* cache, std::string& line, int& position) {
  if (!text_read_line(file, line)) {
    line.clear();
    return false;
  }
  // Lines are kept only while the cache is on: it hands out nothing else.
  if (settings.cache) cache_store(cache, line, position, text_eof(file));
  ++position;
  return true;
}

// A stored line as it is read: in capitals unless CASE is on (a..z to A..Z,
// as upper_case does, in place).
void read_case(std::string& line) {
  if (settings.case_sensitive) return;
  char* text = line.data();
  std::size_t n = line.size();
  std::size_t i = 0;
  // Eight characters a step: a byte below 128 whose low seven bits lie in
  // a..z loses its 32 bit; bytes of 128 and above stay as they are.
  constexpr std::uint64_t ones = 0x0101010101010101u;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text + i, 8);
    std::uint64_t low = word & (0x7f * ones);
    std::uint64_t from_a = low + (0x80 - 'a') * ones;  // top bit set from 'a' on
    std::uint64_t past_z = low + (0x7f - 'z') * ones;  // top bit set after 'z'
    std::uint64_t small = from_a & ~past_z & ~word & (0x80 * ones);
    word ^= small >> 2;
    std::memcpy(text + i, &word, 8);
  }
  for (; i < n; ++i)
    if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
}

// The line of the scan's next ordinal: from the cache when it holds it,
// otherwise from the file, after skipping the lines the cache gave. False
// when there is no such line.
bool scan_line(tuple_scan* scan, std::string& line) {
  relation* rel = scan->rel;
  int position = scan->next;
  cache_lookup(rel->line_cache, line, position);
  bool got = position != scan->next;
  if (!got) {
    std::string skipped;
    while (scan->file_lines < scan->next - 1 && text_read_line(scan->file, skipped))
      ++scan->file_lines;
    if (scan->file_lines == scan->next - 1) {
      got = tuple_read_line(scan->file, rel->line_cache, line, position);
      if (got) ++scan->file_lines;
    }
  }
  scan->next = position;
  rel->cache_position = position;
  if (got) read_case(line);
  return got;
}

// The end of the file order: the file is closed, the tuple in hand freed.
tuple* scan_end(tuple_scan* scan) {
  scan->ended = true;
  text_close(scan->file);
  if (scan->current != nullptr) tuple_dispose(scan->current);
  return nullptr;
}

bool parse_line(std::string_view line, tuple* t, int& count);

// The scan's current tuple, made when it has none.
tuple* scan_tuple(tuple_scan* scan) {
  if (scan->current == nullptr) scan->current = tuple_new(scan->rel);
  return scan->current;
}

void open_bytes(tuple_scan* scan) {
  if (byte_is_open(scan->bytes)) return;
  tuple_file_flush(scan->rel);
  int code = byte_open_read(scan->bytes, scan->rel->tuple_path);
  if (code != 0) io_fatal(code, "reset", scan->rel->tuple_path);
  scan->window.clear();
  scan->known_size = byte_size(scan->bytes);
}

// Makes the window hold the byte at position; false when the file ends
// before it.
bool window_holds(tuple_scan* scan, file_pos position) {
  file_pos end = scan->window_start + static_cast<file_pos>(scan->window.size());
  if (position >= scan->window_start && position < end) return true;
  scan->window.resize(window_size);
  byte_seek(scan->bytes, position);
  std::size_t got = byte_read(scan->bytes, scan->window.data(), window_size);
  scan->window.resize(got);
  scan->window_start = position;
  return got > 0;
}

// The line starting at position and the number of line-end bytes after it
// (2 for CR LF, 1 for a lone CR or LF, 0 at the end of the file).
std::string line_at(tuple_scan* scan, file_pos position, int& line_end) {
  std::string line;
  line_end = 0;
  file_pos at = position;
  while (window_holds(scan, at)) {
    const char* from = scan->window.data() + (at - scan->window_start);
    std::size_t left = scan->window.size() - static_cast<std::size_t>(at - scan->window_start);
    const char* stop =
        std::find_if(from, from + left, [](char c) { return c == '\r' || c == '\n'; });
    line.append(from, static_cast<std::size_t>(stop - from));
    if (stop == from + left) {
      at += static_cast<file_pos>(left);
      continue;
    }
    line_end = 1;
    if (*stop == '\r') {
      file_pos after = at + (stop - from) + 1;
      if (window_holds(scan, after) && scan->window[after - scan->window_start] == '\n')
        line_end = 2;
    }
    return line;
  }
  return line;
}

// True when a line starts at position: bytes remain that are not just the
// line end of the previous line.
bool line_starts_at(tuple_scan* scan, file_pos position) {
  if (scan->known_size <= position + 2) scan->known_size = byte_size(scan->bytes);
  std::int64_t size = scan->known_size;
  if (size <= position) return false;
  if (size > position + 2) return true;
  for (file_pos at = position; at < size && window_holds(scan, at); ++at) {
    char c = scan->window[at - scan->window_start];
    if (c != '\r' && c != '\n') return true;
  }
  return false;
}

}  // namespace

tuple* tuple_prep() {
  return tuple_alloc(max_attributes, "tuple_prep");
}

tuple* tuple_new(relation* rel) {
  int n = rel == nullptr ? 0 : std::min<int>(rel->attribute_count, max_attributes);
  n = std::min(n, static_cast<int>(rel == nullptr ? 0 : rel->fields.size()));
  tuple* t = tuple_alloc(n, "tuple.tuple_new");
  for (int i = 1; i <= n; ++i) {
    t->tdatum[i]->rel = rel;
    t->tdatum[i]->fld = &rel->fields[static_cast<std::size_t>(i - 1)];
  }
  return t;
}

void tuple_dispose(tuple*& t) {
  if (t == nullptr) {
    errorproc(7, "(tuple_dispose ta)");
    return;
  }
  if (t->slots != nullptr) {
    delete[] t->slots;
    heap_release(sizeof(datum) * static_cast<std::size_t>(t->slot_count));
  }
  heap_delete(t);
}

tuple_scan* scan_open(relation* rel) {
  if (rel == nullptr) return nullptr;
  tuple_scan* scan = heap_new<tuple_scan>();
  check_alloc(scan, "tuple.scan_open");
  scan->rel = rel;
  tuple_file_flush(rel);
  int code = text_open_read(scan->file, rel->tuple_path);
  if (code != 0) io_fatal(code, "reset", rel->tuple_path);
  cache_check_size(rel->line_cache, text_size(scan->file));
  rel->cache_position = 1;
  return scan;
}

tuple* scan_next(tuple_scan* scan) {
  if (scan == nullptr || scan->ended) return nullptr;
  scan->count = 0;
  scan->line_stored = false;
  // The interrupt key ends the scan as the last tuple would.
  if (scan->started && interrupt_stops_scans()) return scan_end(scan);
  if (scan->started) {
    bool in_step = scan->file_lines == scan->next - 1;
    if ((in_step && text_eof(scan->file)) || cache_at_end(scan->rel->line_cache, scan->next))
      return scan_end(scan);
  }
  scan->started = true;
  // Only a file without lines has no tuples: a blank first line (put there
  // by hand) reads as a tuple of empty values and hides none after it.
  if (!scan_line(scan, scan->line)) return scan_end(scan);
  tuple* t = scan_tuple(scan);
  scan->line_stored = parse_line(scan->line, t, scan->count);
  return t;
}

int scan_count(const tuple_scan* scan) {
  return scan == nullptr ? 0 : scan->count;
}

tuple* scan_fetch(tuple_scan* scan, file_pos position, file_pos& next_position) {
  next_position = position;
  if (scan == nullptr) return nullptr;
  open_bytes(scan);
  count_tuple(run_state.tuples_read);
  scan->count = 0;
  scan->line_stored = false;
  if (!line_starts_at(scan, position)) return nullptr;
  int line_end = 0;
  std::string line = line_at(scan, position, line_end);
  next_position = position + static_cast<file_pos>(line.size()) + line_end;
  read_case(line);
  tuple* t = scan_tuple(scan);
  tuple_parse(line, t, scan->count);
  return t;
}

tuple* scan_at(tuple_scan* scan, file_pos position) {
  if (scan == nullptr) return nullptr;
  scan->line_stored = false;
  open_bytes(scan);
  int line_end = 0;
  std::string line = line_at(scan, position, line_end);
  read_case(line);
  tuple* t = scan_tuple(scan);
  tuple_parse(line, t, scan->count);
  return t;
}

const tuple* scan_current(const tuple_scan* scan) {
  return scan == nullptr || scan->ended ? nullptr : scan->current;
}

bool scan_stored_line(const tuple_scan* scan, std::string_view& line) {
  if (scan == nullptr || !scan->line_stored || scan->current == nullptr) return false;
  line = scan->line;
  return true;
}

std::string_view scan_key(const tuple_scan* scan, std::string& room) {
  std::string_view line;
  if (scan_stored_line(scan, line)) return line.substr(0, max_text);
  tuple_key_into(scan_current(scan), room);
  return room;
}

tuple* scan_take(tuple_scan* scan) {
  tuple* t = scan->current;
  scan->current = nullptr;
  scan->line_stored = false;
  return t;
}

void scan_close(tuple_scan*& scan) {
  if (scan == nullptr) return;
  text_close(scan->file);
  byte_close(scan->bytes);
  if (scan->current != nullptr) tuple_dispose(scan->current);
  heap_delete(scan);
}

namespace {

// tuple_parse; true when tuple_line of the tuple's slots gives the line
// back: a line of the backslash form cut into exactly the tuple's slots,
// no value empty without its "-" or longer than a value holds.
bool parse_line(std::string_view line, tuple* t, int& count) {
  count = 0;
  if (t == nullptr) return false;
  // Values beyond the tuple's slots are not taken.
  auto put = [&](std::string_view value) { t->tdatum[++count]->value = value; };
  bool stored = false;
  if (!line.empty() && line.back() == '\\') {
    stored = true;
    const char* at = line.data();
    const char* end = at + line.size();
    while (at < end && count < t->slot_count) {
      // Found: the line ends in a backslash.
      const char* cut = static_cast<const char*>(std::memchr(at, '\\', end - at));
      if (cut + 1 < end && cut[1] == '\\') {
        // A doubled backslash is one backslash of the value.
        static std::string value;
        value.clear();
        do {
          value.append(at, static_cast<std::size_t>(cut + 1 - at));
          at = cut + 2;
          cut = at < end ? static_cast<const char*>(std::memchr(at, '\\', end - at)) : nullptr;
        } while (cut != nullptr && cut + 1 < end && cut[1] == '\\');
        // A value whose last backslash ends the line is cut off with it.
        if (cut == nullptr) {
          stored = false;
          break;
        }
        value.append(at, static_cast<std::size_t>(cut - at));
        if (value.size() > max_text) stored = false;
        put(value);
        at = cut + 1;
        continue;
      }
      std::string_view piece(at, static_cast<std::size_t>(cut - at));
      if (piece.empty() || piece.size() > max_text) stored = false;
      put(piece.size() == 1 && piece[0] == '-' ? std::string_view() : piece);
      at = cut + 1;
    }
    if (at != end || count != t->slot_count) stored = false;
  } else {
    for (std::size_t at = 0; at < line.size() && count < t->slot_count; at += cell_width) {
      std::string_view value(line.substr(at, cell_width));
      while (!value.empty() && is_word_delimiter(value.back())) value.remove_suffix(1);
      put(value);
    }
  }
  for (int i = count + 1; i <= t->slot_count; ++i) t->tdatum[i]->value = "";
  return stored;
}

}  // namespace

relation* relation_of(const tuple* t) {
  if (t == nullptr || t->tdatum[1] == nullptr) return nullptr;
  return t->tdatum[1]->rel;
}

void tuple_parse(std::string_view line, tuple* t, int& count) {
  parse_line(line, t, count);
}

file_pos tuple_append_stored(const tuple* t, std::string_view stored) {
  relation* rel = relation_of(t);
  if (rel == nullptr) return -1;
  file_pos known = rel->tuple_size;  // the size this record last wrote to
  if (!text_is_open(rel->append_text)) {
    int code = text_append(rel->append_text, rel->tuple_path);
    if (code != 0) io_fatal(code, "append", rel->tuple_path);
    rel->tuple_size = text_size(rel->append_text);
    known = -1;
  }
  // The file of a permanent relation can also grow through another record
  // of the same files, so its size is taken from the file.
  if (!rel->temporary) rel->tuple_size = text_size(rel->append_text);
  static std::string line;
  line.clear();
  // A last line without its line end (a crash, a hand edit) would take this
  // tuple in: the tuple gets a line of its own. Only a file this record did
  // not write last can end so.
  if (rel->tuple_size > 0 && rel->tuple_size != known && !file_ends_line(rel->tuple_path))
    line = "\r\n";
  file_pos position = rel->tuple_size + static_cast<file_pos>(line.size());
  line += stored;
  line += "\r\n";
  if (rel->append_buffered) {
    text_write(rel->append_text, line);
  } else {
    // Whole or not at all: a failed write leaves the file as it was.
    text_write_record(rel->append_text, line);
  }
  rel->tuple_size += static_cast<file_pos>(line.size());
  // The cached lines and their end marks no longer describe the file.
  cache_clear(rel->line_cache);
  count_tuple(run_state.tuples_written);
  return position;
}

void tuple_file_buffer(relation* rel) {
  if (rel != nullptr && rel->temporary) rel->append_buffered = true;
}

void tuple_file_flush(relation* rel) {
  if (rel == nullptr || !rel->append_buffered) return;
  // The operator is done with the relation: its stream goes with its buffer.
  tuple_file_close(rel);
}

void tuple_file_close(relation* rel) {
  if (rel == nullptr) return;
  rel->append_buffered = false;
  text_close(rel->append_text);
  rel->tuple_size = -1;
}

int tff(const tuple* t, std::string_view name) {
  // The trace shows these lines to users: their texts stay as they are.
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
  tuple_key_into(t, key);
  return key;
}

void tuple_key_into(const tuple* t, std::string& key) {
  // The stored line's form: each value ends in a separator, so values that
  // run together the same way, as (AB, C) and (A, BC), stay apart.
  if (t == nullptr) {
    key.clear();
    return;
  }
  tuple_line_into(t, t->slot_count, key);
  if (key.size() > max_text) key.resize(max_text);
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
  // One line's room for every display: listings show tuple after tuple.
  static std::string line;
  line.clear();
  for (int i = 1; t != nullptr && i <= max_attributes; ++i) {
    const datum* d = t->tdatum[i];
    if (d == nullptr || d->fld == nullptr) break;
    line += d->value.str();
    bool more =
        i < max_attributes && t->tdatum[i + 1] != nullptr && t->tdatum[i + 1]->fld != nullptr;
    // A value that fills its cell or runs past it still gets one blank
    // before the next, so that two values never run together.
    if (more) line.append(d->value.size() < cell_width ? cell_width - d->value.size() : 1, ' ');
  }
  out_writeln(line);
}

void tuple_counters_reset() {
  run_state.tuples_read = 0;
  run_state.tuples_written = 0;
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
  tuple_line_into(t, attribute_count, line);
  return line;
}

void tuple_line_into(const tuple* t, int attribute_count, std::string& line) {
  line.clear();
  for (int i = 1; t != nullptr && i <= attribute_count && i <= max_attributes; ++i) {
    if (t->tdatum[i] == nullptr) break;
    const std::string& value = t->tdatum[i]->value.str();
    if (value.empty()) {
      line += '-';
    } else if (value.find('\\') == std::string::npos) {
      line += value;
    } else {
      for (char c : value) {
        line += c;
        if (c == '\\') line += '\\';
      }
    }
    line += '\\';
  }
}
