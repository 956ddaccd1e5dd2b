// Tuple storage (work in progress).
#include "storage/tuple.h"

tuple* tuple_prep() { return nullptr; }
void tuple_attach_fields(relation*, tuple*&, int& count) { count = 0; }
tuple* tuple_new(relation*) { return nullptr; }
void tuple_dispose(tuple*& t, bool) { t = nullptr; }
tuple* tuple_findfirst(relation*, text_file&, int& count) {
  count = 0;
  return nullptr;
}
void tuple_findnext(tuple*& t, text_file&, int&) { t = nullptr; }
void tuple_close(tuple*& t, text_file&) { t = nullptr; }
void tuple_parse(std::string_view, tuple*, int& count) { count = 0; }
void tuple_write(tuple*, file_pos& position) { position = 0; }
tuple* tuple_fetch_first(relation*, byte_file&, int& count, file_pos, file_pos& next_position) {
  count = 0;
  next_position = 0;
  return nullptr;
}
void tuple_fetch_next(file_pos&, file_pos, int&, byte_file&, tuple*& t) { t = nullptr; }
std::string tuple_line_at(byte_file&, file_pos) { return {}; }
int tff(const tuple*, std::string_view) { return 0; }
std::string tuple_key(const tuple*) { return {}; }
std::string tuple_string(const tuple*) { return {}; }
void tuple_display(const tuple*) {}
void tuple_counters_reset() {}
relation* tuple_enter(relation* rel) { return rel; }
relation* tuple_add_text(relation* rel, std::string, char) { return rel; }
void escape_value(std::string&) {}
void unescape_value(std::string&) {}
std::string tuple_line(const tuple*, int) { return {}; }
