// The file system as KOVA sees it. Every path given to an operation here is
// first looked up without regard to case (resolve_path), so the rest of the
// system can name files the way a case-insensitive file system would allow.
// Text files are written with CR LF line ends and read with CR LF or LF.
// Nothing else in the program touches the operating system's file calls.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "platform/console.h"
#include "platform/system.h"

namespace {

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i++)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Case-insensitive order of names, exact order between names that differ only
// in case, so listings come out the same on every run.
bool name_before(const std::string& a, const std::string& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; i++) {
    char x = lower(a[i]), y = lower(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

bool exists_as_given(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The names of a directory's entries without "." and "..", sorted.
std::vector<std::string> dir_entries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return names;
  while (struct dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end(), name_before);
  return names;
}

// "*" matches any run of characters, "?" any one character; letters match
// regardless of case.
bool wildcard_match(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      p++;
      n++;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') p++;
  return p == pattern.size();
}

// A pattern "NAME.*" also matches a name without any extension, as "*.*"
// matches every file.
bool pattern_matches(std::string_view pattern, std::string_view name) {
  if (wildcard_match(pattern, name)) return true;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos)
    return wildcard_match(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

bool is_directory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string current_dir() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

// Directory prefixes found before, keyed by the current directory (empty for
// absolute paths), a zero character and the prefix as given.
std::map<std::string, std::string> resolved_dirs;

// The error number of the call that just failed; EIO when it set none.
int failure_code() {
  return errno != 0 ? errno : EIO;
}

// Bytes record writes may still put into files before the disk counts as
// full (KOVA_FAIL_WRITE_AFTER, tests only); -1 for no limit.
long long record_budget() {
  static long long budget = [] {
    std::string text = env_get("KOVA_FAIL_WRITE_AFTER");
    char* end = nullptr;
    long long n = text.empty() ? -1 : std::strtoll(text.c_str(), &end, 10);
    return (n < 0 || end == nullptr || *end != '\0') ? -1LL : n;
  }();
  return budget;
}

// Writes all of text to the descriptor; 0, or the error code of the write
// that failed (some bytes may have been written then).
int write_all(int fd, std::string_view text) {
  static long long written = 0;  // bytes of record writes so far
  long long budget = record_budget();
  std::size_t allowed = text.size();
  if (budget >= 0 && written + static_cast<long long>(text.size()) > budget)
    allowed = budget > written ? static_cast<std::size_t>(budget - written) : 0;
  std::size_t done = 0;
  while (done < allowed) {
    ssize_t n = ::write(fd, text.data() + done, allowed - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return failure_code();
    done += static_cast<std::size_t>(n);
  }
  written += static_cast<long long>(done);
  return done == text.size() ? 0 : ENOSPC;
}

int open_stream(std::FILE*& handle, std::string& resolved, std::string_view path,
                const char* mode) {
  resolved = resolve_path(path);
  handle = std::fopen(resolved.c_str(), mode);
  if (handle == nullptr) return failure_code();
  // A directory opens for reading here, but it is no file to read lines or
  // bytes from: opening it fails, as it does for writing.
  struct stat st;
  if (::fstat(::fileno(handle), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(handle);
    handle = nullptr;
    return EISDIR;
  }
  return 0;
}

// Closes an open stream (nothing happens when it is nil); a failed close ends
// the program when checked, since buffered data may have been lost.
void close_stream(std::FILE*& handle, const std::string& path, bool checked) {
  if (handle == nullptr) return;
  bool failed = std::fclose(handle) != 0;
  int code = failure_code();
  handle = nullptr;
  if (failed && checked) io_fatal(code, "close", path);
}

// Bytes a text file being written collects before they go to the file.
constexpr std::size_t write_buffer = 1 << 16;

// Opens a text file after closing whatever it had open.
int text_open(text_file& file, std::string_view path, const char* mode, bool writing) {
  text_close(file);
  file.writing = writing;
  file.read_at = 0;
  file.read_end = 0;
  file.read_ended = false;
  int code = open_stream(file.handle, file.path, path, mode);
  if (code == 0 && writing) {
    // The file record collects what is written; the stream passes it on.
    file.buffer.reset(new char[write_buffer]);
    file.pending = 0;
    std::setvbuf(file.handle, nullptr, _IONBF, 0);
  }
  return code;
}

// Hands what waits in the file record to the file; a failure ends the
// program, reported as the operation given.
void write_pending(text_file& file, std::string_view operation) {
  std::size_t n = file.pending;
  file.pending = 0;
  if (n != 0 && std::fwrite(file.buffer.get(), 1, n, file.handle) != n)
    io_fatal(failure_code(), operation, file.path);
}

}  // namespace

std::string path_join(std::string_view a, std::string_view b) {
  std::string r(a);
  if (!r.empty() && r.back() != '/' && !b.empty() && b.front() != '/') r += '/';
  if (!r.empty() && r.back() == '/' && !b.empty() && b.front() == '/') b.remove_prefix(1);
  r.append(b);
  return r;
}

std::string resolve_path(std::string_view path) {
  std::string given(path);
  if (given.empty() || exists_as_given(given)) return given;

  // Start after the longest directory prefix resolved before, so a data
  // directory in a large parent directory is searched for only once.
  std::string base = given[0] == '/' ? std::string() : current_dir();
  std::string result = given[0] == '/' ? "/" : "";
  std::size_t pos = 0;
  for (std::size_t cut = given.rfind('/'); cut != std::string::npos && cut > 0;
       cut = given.rfind('/', cut - 1)) {
    auto hit = resolved_dirs.find(base + '\0' + given.substr(0, cut));
    if (hit != resolved_dirs.end()) {
      if (is_directory(hit->second)) {
        result = hit->second;
        pos = cut + 1;
      } else {
        resolved_dirs.erase(hit);
      }
      break;
    }
  }

  bool parent_found = true;  // everything resolved so far exists
  while (pos < given.size()) {
    std::size_t slash = given.find('/', pos);
    if (slash == std::string::npos) slash = given.size();
    std::string part = given.substr(pos, slash - pos);
    pos = slash + 1;
    if (part.empty()) continue;
    std::string exact = result.empty() ? part : path_join(result, part);
    if (parent_found && part != "." && part != ".." && !exists_as_given(exact)) {
      std::string match;
      for (const std::string& entry : dir_entries(result.empty() ? "." : result))
        if (same_ignoring_case(entry, part)) {
          match = entry;
          break;
        }
      if (match.empty())
        parent_found = false;
      else
        exact = result.empty() ? match : path_join(result, match);
    }
    result = exact;
    if (parent_found && slash < given.size() && part != "." && part != ".." && is_directory(result))
      resolved_dirs[base + '\0' + given.substr(0, slash)] = result;
  }
  if (given.back() == '/' && (result.empty() || result.back() != '/')) result += '/';
  return result;
}

std::string canonical_path(std::string_view path) {
  std::string resolved = resolve_path(path);
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(resolved, ec);
  return ec ? resolved : p.string();
}

bool path_exists(std::string_view path) {
  return exists_as_given(resolve_path(path));
}

bool dir_exists(std::string_view path) {
  return is_directory(resolve_path(path));
}

std::int64_t file_size(std::string_view path) {
  struct stat st;
  if (::stat(resolve_path(path).c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

namespace {

// Line ends among the n bytes at p, as text_read_line finds them: every CR,
// and every LF not right after a CR. p[-1] is the byte before them (an LF
// when there is none). Blocks of a fixed length let the compiler take many
// bytes a step.
long line_ends(const unsigned char* p, std::size_t n) {
  constexpr std::size_t block = 64;
  long ends = 0;
  std::size_t i = 0;
  for (; i + block <= n; i += block) {
    unsigned in_block = 0;
    for (std::size_t k = 0; k < block; ++k) {
      unsigned char c = p[i + k], before = p[i + k - 1];
      in_block += static_cast<unsigned>((c == '\r') | ((c == '\n') & (before != '\r')));
    }
    ends += in_block;
  }
  for (; i < n; ++i) ends += (p[i] == '\r') | ((p[i] == '\n') & (p[i - 1] != '\r'));
  return ends;
}

}  // namespace

long file_line_count(std::string_view path) {
  std::FILE* handle = std::fopen(resolve_path(path).c_str(), "rb");
  if (handle == nullptr) return 0;
  constexpr std::size_t chunk = 1 << 16;
  // The first byte holds the last one of the chunk before.
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[chunk + 1]);
  buffer[0] = '\n';
  long lines = 0;
  for (std::size_t got; (got = std::fread(buffer.get() + 1, 1, chunk, handle)) > 0;) {
    lines += line_ends(buffer.get() + 1, got);
    buffer[0] = buffer[got];
  }
  std::fclose(handle);
  return buffer[0] == '\n' || buffer[0] == '\r' ? lines : lines + 1;
}

int make_dir(std::string_view path) {
  return ::mkdir(resolve_path(path).c_str(), 0777) == 0 ? 0 : errno;
}

int erase_file(std::string_view path) {
  return ::unlink(resolve_path(path).c_str()) == 0 ? 0 : errno;
}

int rename_file(std::string_view from, std::string_view to) {
  std::string source = resolve_path(from);
  std::string target = resolve_path(to);
  return std::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
}

int lock_take(std::string_view path, long& holder) {
  holder = 0;
  std::string resolved = resolve_path(path);
  int fd = ::open(resolved.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // A lock file that may not be written still serves as a lock.
  if (fd < 0 && (errno == EACCES || errno == EROFS))
    fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int code = errno == EWOULDBLOCK ? EWOULDBLOCK : errno;
    char text[32] = {};
    ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got > 0) holder = std::strtol(text, nullptr, 10);
    ::close(fd);
    return code;
  }
  // Held from here until the process ends: the descriptor is never closed.
  std::string id = std::to_string(::getpid()) + "\r\n";
  if (::ftruncate(fd, 0) == 0) {
    ssize_t written = ::pwrite(fd, id.data(), id.size(), 0);
    (void)written;
  }
  return 0;
}

std::vector<std::string> list_matching(std::string_view dir, std::string_view pattern) {
  std::vector<std::string> found;
  for (const std::string& entry : dir_entries(resolve_path(dir)))
    if (pattern_matches(pattern, entry)) found.push_back(entry);
  return found;
}

void io_fatal(int code, std::string_view operation, std::string_view path) {
  console_reset();
  std::string line = "Runtime error " + std::to_string(code) + ": " + std::string(operation) + " " +
                     std::string(path) + "\n";
  console_write(line);
  std::exit(1);
}

// Text files.

int text_open_read(text_file& file, std::string_view path) {
  return text_open(file, path, "rb", false);
}

int text_create(text_file& file, std::string_view path) {
  return text_open(file, path, "wb", true);
}

int text_append(text_file& file, std::string_view path) {
  return text_open(file, path, "ab", true);
}

bool text_is_open(const text_file& file) {
  return file.handle != nullptr;
}

namespace {

constexpr std::size_t read_ahead = 1 << 16;  // bytes a text file is read in at once

// Reads more of the file behind the bytes not taken yet, moved to the front
// first (the room grows when they fill it). False when the file gave nothing
// more: from then on it counts as ended.
bool read_more(text_file& file) {
  if (file.read_ended || file.writing) return false;
  std::size_t left = file.read_end - file.read_at;
  if (file.read_at > 0) {
    std::memmove(file.input.data(), file.input.data() + file.read_at, left);
    file.read_at = 0;
    file.read_end = left;
  }
  if (file.input.size() < left + read_ahead) file.input.resize(left + read_ahead);
  for (;;) {
    ssize_t got = ::read(::fileno(file.handle), file.input.data() + left, file.input.size() - left);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) io_fatal(failure_code(), "read", file.path);
    if (got == 0) file.read_ended = true;
    file.read_end = left + static_cast<std::size_t>(got);
    return got > 0;
  }
}

}  // namespace

bool text_read_line(text_file& file, std::string& line) {
  line.clear();
  if (file.handle == nullptr) return false;
  for (;;) {
    const char* from = file.input.data() + file.read_at;
    std::size_t left = file.read_end - file.read_at;
    if (left == 0) {
      if (!read_more(file)) return false;
      continue;
    }
    const char* lf = static_cast<const char*>(std::memchr(from, '\n', left));
    std::size_t length = lf != nullptr ? static_cast<std::size_t>(lf - from) : left;
    // A lone CR ends a line too, and an LF right after a CR belongs to it;
    // a CR that is the last byte read waits for the byte after it.
    const char* cr = static_cast<const char*>(std::memchr(from, '\r', length));
    if (cr != nullptr && (cr + 1 < from + left || file.read_ended)) {
      length = static_cast<std::size_t>(cr - from);
      bool pair = cr + 1 < from + left && cr[1] == '\n';
      line.assign(from, length);
      file.read_at += length + (pair ? 2 : 1);
      return true;
    }
    if (cr == nullptr && lf != nullptr) {
      line.assign(from, length);
      file.read_at += length + 1;
      return true;
    }
    if (!read_more(file)) {
      // A last line without its line end.
      line.assign(file.input.data() + file.read_at, left);
      file.read_at = file.read_end;
      return true;
    }
  }
}

bool text_eof(text_file& file) {
  if (file.handle == nullptr) return true;
  return file.read_at == file.read_end && !read_more(file);
}

void text_write(text_file& file, std::string_view text) {
  if (file.handle == nullptr || !file.writing) io_fatal(EBADF, "write", file.path);
  if (text.size() > write_buffer - file.pending) write_pending(file, "write");
  if (text.size() >= write_buffer) {
    if (std::fwrite(text.data(), 1, text.size(), file.handle) != text.size())
      io_fatal(failure_code(), "write", file.path);
    return;
  }
  if (!text.empty()) std::memcpy(file.buffer.get() + file.pending, text.data(), text.size());
  file.pending += text.size();
}

void text_writeln(text_file& file, std::string_view text) {
  text_write(file, text);
  text_write(file, "\r\n");
}

void text_flush(text_file& file) {
  if (file.handle == nullptr) return;
  if (file.writing) write_pending(file, "write");
  if (std::fflush(file.handle) != 0) io_fatal(failure_code(), "write", file.path);
}

std::int64_t text_size(text_file& file) {
  if (file.handle == nullptr) return 0;
  if (file.writing) text_flush(file);
  struct stat st;
  if (::fstat(::fileno(file.handle), &st) != 0) io_fatal(errno, "size", file.path);
  return static_cast<std::int64_t>(st.st_size);
}

void text_write_record(text_file& file, std::string_view text) {
  if (file.handle == nullptr) io_fatal(EBADF, "write", file.path);
  // Whatever waits goes first, so the record is written straight to the
  // file after it and nothing of it is left in a buffer.
  text_flush(file);
  int fd = ::fileno(file.handle);
  struct stat st;
  if (::fstat(fd, &st) != 0) io_fatal(failure_code(), "write", file.path);
  int code = write_all(fd, text);
  if (code != 0) {
    // A part of the record would join the next one written: cut it off.
    if (::ftruncate(fd, st.st_size) != 0) code = failure_code();
    io_fatal(code, "write", file.path);
  }
}

bool file_ends_line(std::string_view path) {
  int fd = ::open(resolve_path(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  struct stat st;
  char last = '\n';
  if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1)
    last = '\n';
  ::close(fd);
  return last == '\n' || last == '\r';
}

void text_close(text_file& file) {
  // What still waits is lost when the file cannot take it, as a failed
  // close loses it.
  if (file.handle != nullptr && file.writing) write_pending(file, "close");
  close_stream(file.handle, file.path, file.writing);
  file.buffer.reset();
  file.pending = 0;
  file.input = std::vector<char>();
  file.read_at = 0;
  file.read_end = 0;
  file.read_ended = false;
}

// Byte files.

int byte_open_read(byte_file& file, std::string_view path) {
  byte_close(file);
  return open_stream(file.handle, file.path, path, "rb");
}

int byte_create(byte_file& file, std::string_view path) {
  byte_close(file);
  return open_stream(file.handle, file.path, path, "w+b");
}

bool byte_is_open(const byte_file& file) {
  return file.handle != nullptr;
}

std::int64_t byte_size(byte_file& file) {
  if (file.handle == nullptr) return 0;
  std::fflush(file.handle);
  struct stat st;
  if (::fstat(::fileno(file.handle), &st) != 0) io_fatal(errno, "size", file.path);
  return static_cast<std::int64_t>(st.st_size);
}

void byte_seek(byte_file& file, std::int64_t position) {
  if (file.handle == nullptr) io_fatal(EBADF, "seek", file.path);
  if (::fseeko(file.handle, static_cast<off_t>(position), SEEK_SET) != 0)
    io_fatal(failure_code(), "seek", file.path);
}

std::size_t byte_read(byte_file& file, void* buffer, std::size_t count) {
  if (file.handle == nullptr || count == 0) return 0;
  return std::fread(buffer, 1, count, file.handle);
}

void byte_write(byte_file& file, const void* buffer, std::size_t count) {
  if (file.handle == nullptr) io_fatal(EBADF, "write", file.path);
  if (count != 0 && std::fwrite(buffer, 1, count, file.handle) != count)
    io_fatal(failure_code(), "write", file.path);
}

void byte_close(byte_file& file) {
  close_stream(file.handle, file.path, true);
}
