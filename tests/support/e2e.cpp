/*
 * Runs the program through the shell on a private copy of the data directory and hands back its
 * merged output and exit code. The constructor builds that directory, all path helpers hang on it,
 * and the destructor deletes it, so runs on one object see the files left by earlier runs. The
 * free functions at the end work on the captured text alone.
 */
#include "support/e2e.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

void copy_data(const fs::path& from, const fs::path& to) {
  fs::copy(from, to, fs::copy_options::recursive);
  for (auto it = fs::recursive_directory_iterator(to); it != fs::recursive_directory_iterator();
       ++it) {
    if (it->path().filename() == ".gitkeep") {
      fs::path p = it->path();
      ++it;
      fs::remove(p);
      if (it == fs::recursive_directory_iterator()) break;
    }
  }
}

// Inside single quotes the shell leaves every character alone but the quote itself, which is
// closed, escaped and reopened: it's becomes 'it'\''s'. An empty string becomes '' and so still
// counts as an argument.
std::string shell_quote(const std::string& s) {
  std::string r = "'";
  for (char c : s) {
    if (c == '\'')
      r += "'\\''";
    else
      r += c;
  }
  return r + "'";
}

}  // namespace

kova_env::kova_env() {
  std::string pattern = (fs::temp_directory_path() / "kova-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, so it needs the string's own writable
  // buffer.
  char* dir = mkdtemp(pattern.data());
  if (dir == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = dir;
  copy_data(fs::path(KOVA_SOURCE_DIR) / "data", fs::path(root_) / "data");
  fs::create_directories(temp());
}

kova_env::~kova_env() {
  // With an error_code a failed removal is ignored; an exception leaving a destructor would end
  // the test process.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

run_result kova_env::run(const std::string& input, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env) {
  std::map<std::string, std::string> vars = {{"TEMP", temp()}, {"KOVA_SEED", "1"}};
  // Assigned after the defaults, so a caller's TEMP or KOVA_SEED replaces them. Only values are
  // quoted below; names go into the command as they are.
  for (const auto& [k, v] : env) vars[k] = v;
  std::string in_path = root_ + "/stdin.txt";
  write(in_path, input);
  std::string cmd = "cd " + shell_quote(root_) + " && env";
  for (const auto& [k, v] : vars) cmd += " " + k + "=" + shell_quote(v);
  cmd += " " + shell_quote(KOVA_BINARY) + " " + shell_quote("DIR=" + data()) + " NAG=N COLOUR=N";
  for (const auto& a : args) cmd += " " + shell_quote(a);
  cmd += " < " + shell_quote(in_path) + " 2>&1";
  run_result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  // This is the shell's status, which passes on the program's exit code, or that of cd if it
  // failed. -1 stands for a shell that did not exit normally.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string kova_env::read(const std::string& path) const {
  std::ifstream f(path, std::ios::binary);
  if (!f) return "";
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void kova_env::write(const std::string& path, const std::string& content) const {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << content;
}

bool kova_env::exists(const std::string& path) const {
  return fs::exists(path);
}

long kova_env::size(const std::string& path) const {
  std::error_code ec;
  auto s = fs::file_size(path, ec);
  return ec ? -1 : static_cast<long>(s);
}

std::vector<std::string> kova_env::tuple_lines(const std::string& db_name,
                                               const std::string& name) const {
  const std::string path = rel_dir(db_name) + "/" + name + ".REL";
  if (!exists(path)) return {"<missing>"};
  return lines_of(read(path));
}

void kova_env::remove(const std::string& path) const {
  std::error_code ec;
  fs::remove(path, ec);
}

void kova_env::make_dir(const std::string& path) const {
  fs::create_directories(path);
}

std::string session(const run_result& r) {
  std::size_t at = r.out.find("Reassigning input to <stdin>.");
  return at == std::string::npos ? r.out : r.out.substr(at);
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      // Only a CR right before the LF is dropped. "A\r\n\r\nB" gives "A", "" and "B", while a
      // final line end adds no empty line.
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      lines.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

int count_of(const std::string& text, const std::string& needle) {
  int n = 0;
  // Moving on by the needle's length makes "aa" count twice in "aaaa"; the needle must not be
  // empty, or the search would stay in place.
  for (std::size_t at = text.find(needle); at != std::string::npos;
       at = text.find(needle, at + needle.size()))
    ++n;
  return n;
}

bool contains(const std::string& text, const std::string& needle) {
  return text.find(needle) != std::string::npos;
}

int find_line(const std::vector<std::string>& lines, const std::string& line, int from) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[i] == line) return i;
  return -1;
}

bool in_order(const std::string& text, const std::vector<std::string>& needles) {
  std::size_t at = 0;
  for (const auto& n : needles) {
    std::size_t f = text.find(n, at);
    if (f == std::string::npos) return false;
    // The next search starts behind this match, so needles cannot share characters: "ab" then "b"
    // is not found in "ab".
    at = f + n.size();
  }
  return true;
}
