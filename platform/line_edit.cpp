// Line editing through the library the build found (KOVA_LIBEDIT or
// KOVA_READLINE), both used through the same calls. The library's own signal
// handlers stay off: the interrupt key raises the program's flag, and the
// key-reading function given to the library sees the interrupted read and
// ends the line as cancelled.
#include "platform/line_edit.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/system.h"

#if defined(KOVA_LIBEDIT)
#include <editline/readline.h>
#elif defined(KOVA_READLINE)
#include <readline/history.h>
#include <readline/readline.h>
#endif

namespace {

completion_source word_source = nullptr;  // set by the interpreter

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

#if defined(KOVA_LIBEDIT) || defined(KOVA_READLINE)

constexpr int history_lines = 1000;  // lines kept in the history file

bool started = false;                  // the library is set up and the history read
bool cancelled = false;                // the interrupt key ended the line being read
std::string history_file;              // where the history is kept; empty for none
std::string last_remembered;           // the newest line of the history
std::vector<std::string> completions;  // matches of the completion in progress

// The library's key reader: one byte of the terminal. An interrupted read
// with the interrupt flag raised ends the line, and the line is then dropped.
int read_key(FILE*) {
  if (!console_wait_input()) {
    cancelled = true;
    return '\n';
  }
  unsigned char c = 0;
  return ::read(STDIN_FILENO, &c, 1) == 1 ? c : EOF;
}

char* next_completion(const char* /*text*/, int state) {
  if (state >= static_cast<int>(completions.size())) return nullptr;
  return ::strdup(completions[static_cast<std::size_t>(state)].c_str());
}

char** complete(const char* text, int /*start*/, int /*end*/) {
  rl_attempted_completion_over = 1;  // never fall back to file names
  completions.clear();
  if (word_source != nullptr) completions = line_edit_matches(text, word_source());
  if (completions.empty()) return nullptr;
  return rl_completion_matches(text, next_completion);
}

void start() {
  if (started) return;
  started = true;
  rl_catch_signals = 0;
  rl_catch_sigwinch = 1;
  rl_getc_function = read_key;
  rl_readline_name = const_cast<char*>("kova");
  rl_attempted_completion_function = complete;
#if defined(KOVA_LIBEDIT)
  // Keys a terminal sends for Home, End and Delete, whatever its description says.
  rl_initialize();
  rl_parse_and_bind("bind ^[[H ed-move-to-beg");
  rl_parse_and_bind("bind ^[[F ed-move-to-end");
  rl_parse_and_bind("bind ^[[1~ ed-move-to-beg");
  rl_parse_and_bind("bind ^[[4~ ed-move-to-end");
  rl_parse_and_bind("bind ^[[3~ ed-delete-next-char");
  rl_parse_and_bind("bind ^W ed-delete-prev-word");
  rl_parse_and_bind("bind ^U em-kill-line");
  rl_parse_and_bind("bind ^R em-inc-search-prev");
#endif
  stifle_history(history_lines);
  history_file = line_edit_history_path();
  if (!history_file.empty() && read_history(history_file.c_str()) == 0 && history_length > 0) {
    HIST_ENTRY* newest = history_get(history_base + history_length - 1);
    if (newest != nullptr && newest->line != nullptr) last_remembered = newest->line;
  }
}

#endif

}  // namespace

bool line_edit_built_in() {
#if defined(KOVA_LIBEDIT) || defined(KOVA_READLINE)
  return true;
#else
  return false;
#endif
}

void line_edit_set_words(completion_source source) {
  word_source = source;
}

std::string line_edit_history_path() {
  std::string path = env_get("KOVA_HISTORY");
  if (!path.empty()) return path;
  std::string home = env_get("HOME");
  return home.empty() ? std::string() : home + "/.kova_history";
}

std::vector<std::string> line_edit_matches(const std::string& prefix,
                                           const std::vector<std::string>& words) {
  std::string wanted = lower(prefix);
  bool lower_case = std::none_of(prefix.begin(), prefix.end(),
                                 [](unsigned char c) { return std::isupper(c) != 0; });
  std::vector<std::string> found;
  for (const std::string& word : words) {
    if (word.size() < wanted.size() || lower(word.substr(0, wanted.size())) != wanted) continue;
    found.push_back(lower_case ? lower(word) : word);
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

#if defined(KOVA_LIBEDIT) || defined(KOVA_READLINE)

edited_line line_edit_read(const std::string& prompt, std::string& line) {
  start();
  std::fflush(stdout);
  cancelled = false;
  char* text = readline(prompt.c_str());
  line = text != nullptr ? text : "";
  std::free(text);
  if (cancelled) {
    line.clear();
    return edited_line::cancelled;
  }
  return text != nullptr ? edited_line::read : edited_line::ended;
}

void line_edit_resized() {
  if (started) rl_resize_terminal();
}

void line_edit_remember(const std::string& line) {
  start();
  if (line.empty() || line == last_remembered) return;
  add_history(line.c_str());
  last_remembered = line;
  // A history file that cannot be written is left alone: no message.
  if (!history_file.empty()) write_history(history_file.c_str());
}

#else

edited_line line_edit_read(const std::string&, std::string& line) {
  line.clear();
  return edited_line::ended;
}

void line_edit_resized() {}

void line_edit_remember(const std::string&) {}

#endif
