// The file system as KOVA sees it: "/"-joined paths looked up without regard
// to case, text files whose lines end in CR LF, byte-addressed binary files,
// directories and sorted pattern listings.
//
// Every operation that KOVA checks itself returns an I/O result code: 0 for
// success, otherwise the operating system's error number. Failures that KOVA
// does not check end the program through io_fatal().
//
// For tests only: when the environment variable KOVA_FAIL_WRITE_AFTER holds a
// number n, record writes (text_write_record) behave as on a disk that is
// full after n bytes: the bytes up to the n-th reach the file, the write that
// passes it stops there and fails with ENOSPC, and every later one fails at
// once. Nothing else reads the variable; a normal run never sets it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Joins two path parts with one "/" between them.
std::string path_join(std::string_view a, std::string_view b);

// Finds the entry a path names, ignoring case: a path that exists as given is
// returned as given; otherwise each component is matched against its
// directory's entries, exactly first, then ignoring case. Components that
// match nothing are kept as given, so the result also names where a new file
// of that path is to be created.
std::string resolve_path(std::string_view path);

// The path made absolute with every existing part resolved (links
// followed, "." and ".." taken out), so that two names of one file compare
// equal; a missing last part is kept as given.
std::string canonical_path(std::string_view path);

// True when the path names an existing entry of any kind.
bool path_exists(std::string_view path);
// True when the path names an existing directory.
bool dir_exists(std::string_view path);
// Size of the file in bytes, or -1 when it does not exist.
std::int64_t file_size(std::string_view path);
// Lines in a text file as text_read_line reads them (a last line without a
// line end counts); 0 when it cannot be read.
long file_line_count(std::string_view path);

int make_dir(std::string_view path);
int erase_file(std::string_view path);
int rename_file(std::string_view from, std::string_view to);

// Takes the advisory lock of a lock file (created when missing) and holds it
// until the process ends. The kernel releases it however the process ends, so
// a program that was killed never blocks the next one. The holder writes its
// process id into the file. Returns 0 when taken; EWOULDBLOCK when another
// process holds it, holder then being that process's id (0 when the file
// does not show one); otherwise the error of opening the file, nothing held.
int lock_take(std::string_view path, long& holder);

// Names (not paths) of the entries of dir whose names match the pattern, with
// "*" and "?" wildcards, ignoring case; sorted by name. A missing directory
// gives an empty list.
std::vector<std::string> list_matching(std::string_view dir, std::string_view pattern);

// Ends the program at once: "Runtime error <code>: <operation> <path>" on the
// console and exit code 1. No clean-up runs.
[[noreturn]] void io_fatal(int code, std::string_view operation, std::string_view path);

// A text file opened for reading, writing or appending. Lines are written with
// CR LF; reading accepts CR LF and LF.
struct text_file {
  std::FILE* handle = nullptr;  // open stream, or nil while closed
  std::string path;             // resolved path of the open file
  bool writing = false;         // opened for writing or appending
  // While open for writing: the bytes written, the first `pending` of them
  // not yet handed to the file.
  std::shared_ptr<char[]> buffer;
  std::size_t pending = 0;
  // While open for reading: bytes read from the file ahead of the lines
  // taken, those from read_at to read_end not taken yet; read_ended once a
  // read of the file found nothing more.
  std::vector<char> input;
  std::size_t read_at = 0;
  std::size_t read_end = 0;
  bool read_ended = false;
};

// The opening functions first close whatever the file had open, and return an
// I/O result code; on failure the file stays closed.
int text_open_read(text_file& file, std::string_view path);
int text_create(text_file& file, std::string_view path);  // creates or truncates
int text_append(text_file& file, std::string_view path);  // creates when missing
bool text_is_open(const text_file& file);
// Reads the next line without its line end: CR LF, a lone LF or a lone CR.
// False at the end of the file.
bool text_read_line(text_file& file, std::string& line);
// True when no character is left to read (or the file is not open).
bool text_eof(text_file& file);
// Writes text; a failed write ends the program through io_fatal().
void text_write(text_file& file, std::string_view text);
void text_writeln(text_file& file, std::string_view text);  // text and CR LF
void text_flush(text_file& file);
// Size of the open file in bytes, what waits in its buffer included.
std::int64_t text_size(text_file& file);
// Writes text to a file opened with text_append and flushes it, as one
// record: when any of it cannot be written, the file is cut back to the size
// it had before, so no part of the record stays, and the program ends
// through io_fatal().
void text_write_record(text_file& file, std::string_view text);
// True when the file is empty or missing, or its last byte ends a line (CR or
// LF): a line appended to it then starts a line of its own.
bool file_ends_line(std::string_view path);
void text_close(text_file& file);  // no effect on a closed file

// A file opened for byte access.
struct byte_file {
  std::FILE* handle = nullptr;  // open stream, or nil while closed
  std::string path;             // resolved path of the open file
};

// As for text files: close first, I/O result code, closed on failure.
int byte_open_read(byte_file& file, std::string_view path);
int byte_create(byte_file& file, std::string_view path);  // creates or truncates
bool byte_is_open(const byte_file& file);
std::int64_t byte_size(byte_file& file);
// Moves to an absolute position; a failure ends the program.
void byte_seek(byte_file& file, std::int64_t position);
// Reads up to count bytes, returns how many were read (0 at the end).
std::size_t byte_read(byte_file& file, void* buffer, std::size_t count);
// Writes count bytes; a failed write ends the program.
void byte_write(byte_file& file, const void* buffer, std::size_t count);
void byte_close(byte_file& file);  // no effect on a closed file

// Little-endian 16-bit fields of the fixed-size record formats.
inline void put_u16le(unsigned char* at, std::uint16_t v) {
  at[0] = static_cast<unsigned char>(v & 0xff);
  at[1] = static_cast<unsigned char>(v >> 8);
}
inline std::uint16_t get_u16le(const unsigned char* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
