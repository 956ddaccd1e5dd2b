// Stub: filled in shortly.
#include "platform/files.h"
#include <cstdlib>
std::string path_join(std::string_view a, std::string_view b) { return std::string(a) + "/" + std::string(b); }
std::string resolve_path(std::string_view path) { return std::string(path); }
bool path_exists(std::string_view) { return false; }
bool dir_exists(std::string_view) { return false; }
std::int64_t file_size(std::string_view) { return -1; }
int make_dir(std::string_view) { return 0; }
int erase_file(std::string_view) { return 0; }
int rename_file(std::string_view, std::string_view) { return 0; }
std::vector<std::string> list_matching(std::string_view, std::string_view) { return {}; }
void io_fatal(int, std::string_view, std::string_view) { std::exit(1); }
int text_open_read(text_file&, std::string_view) { return 2; }
int text_create(text_file&, std::string_view) { return 2; }
int text_append(text_file&, std::string_view) { return 2; }
bool text_is_open(const text_file& f) { return f.handle != nullptr; }
bool text_read_line(text_file&, std::string&) { return false; }
bool text_eof(text_file&) { return true; }
void text_write(text_file&, std::string_view) {}
void text_writeln(text_file&, std::string_view) {}
void text_flush(text_file&) {}
void text_close(text_file&) {}
int byte_open_read(byte_file&, std::string_view) { return 2; }
int byte_create(byte_file&, std::string_view) { return 2; }
bool byte_is_open(const byte_file& f) { return f.handle != nullptr; }
std::int64_t byte_size(byte_file&) { return 0; }
void byte_seek(byte_file&, std::int64_t) {}
std::size_t byte_read(byte_file&, void*, std::size_t) { return 0; }
void byte_write(byte_file&, const void*, std::size_t) {}
void byte_close(byte_file&) {}
