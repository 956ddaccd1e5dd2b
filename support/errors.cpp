// Error reporting by number. The messages live in the data directory's
// ERRORS.TXT, which is opened, scanned and closed for every error, so it may
// be edited while the program runs. Message lines are numbered in file order;
// comment lines (first non-blank character "#") are never counted and never
// shown. Also the allocation check, the heap's exhaustion hook and the
// per-line error state.
#include "support/errors.h"

#include <cstdint>

#include "platform/files.h"
#include "platform/heap.h"
#include "platform/system.h"
#include "support/output.h"
#include "support/settings.h"
#include "support/text.h"

long lowest_memory = 1L << 30;

namespace {

constexpr unsigned end_of_script = 6;  // the notice that a script has ended, no failure
int errors_counted = 0;                // errors reported so far, end-of-script notices aside

enum lookup_outcome { found = 0, not_found = 1, below_range = 2, unreadable = 3 };

constexpr std::size_t number_field = 4;  // leading characters of a message line: its number

std::string error_file;        // bound by errors_start
std::int16_t error_value = 0;  // per-line error state

std::string error_path() {
  return path_join(path_join(settings.data_dir, "ERRORS"), "ERRORS.TXT");
}

const std::string& bound_error_file() {
  if (error_file.empty()) error_file = error_path();
  return error_file;
}

// One line on the screen, then the same line in the report.
void show_and_report(const std::string& line) {
  out_colour(12);  // light red, on a terminal with colour on
  out_writeln(line);
  out_colour(7);
  report_write(line);
}

// Reports a fatal error (with the DIR hint when hinted), closes the report
// and ends the program with exit code 1.
[[noreturn]] void fatal_report(std::string_view extra, unsigned number, bool hinted) {
  // The program is ending: its reason is shown even during silenced work.
  output_enable();
  run_state.muted = false;
  const std::string& path = bound_error_file();
  std::string message;
  std::string n = std::to_string(number);
  switch (error_message_lookup(path, number, message)) {
    case found:
      show_and_report("Fatal Error: #" + n + ": " + message);
      if (!extra.empty()) show_and_report(std::string(extra));
      if (hinted) dir_hint();
      break;
    case not_found:
      show_and_report("Fatal Error #3: Unknown Error Occured. Aborting");
      break;
    case below_range:
      show_and_report("Fatal Error Occured. Error Not known. Aborting (OEC#" + n + ")");
      break;
    default:
      out_writeln("Fatal Error #2: Error opening file. Aborting");
      out_writeln("File: " + path);
      out_writeln("*** Previous error occured #" + n + " - " + std::string(extra) + " *** ");
      dir_hint();
      report_write("Abnormal termination - unable to open error file.");
      break;
  }
  if (!report_suppressed()) report_close();
  program_exit(1);
}

}  // namespace

int error_message_lookup(const std::string& path, unsigned number, std::string& message) {
  message.clear();
  if (number == 0) return below_range;
  text_file file;
  if (text_open_read(file, path) != 0) return unreadable;
  unsigned count = 0;
  std::string line;
  int outcome = not_found;
  while (text_read_line(file, line)) {
    if (line.size() > max_text) line.resize(max_text);
    trim_leading(line);
    if (!line.empty() && line[0] == '#') continue;
    if (++count == number) {
      message = line.size() > number_field ? line.substr(number_field) : std::string();
      outcome = found;
      break;
    }
  }
  text_close(file);
  return outcome;
}

void errors_start() {
  error_file = error_path();
  if (!file_exists(error_file)) {
    out_directln("Fatal Error #1: File not found. Aborting.");
    out_directln("File: " + error_file);
    dir_hint();
    program_exit(1);
  }
}

void errorproc(unsigned number, std::string_view extra) {
  if (number != end_of_script) errors_counted++;
  const std::string& path = bound_error_file();
  std::string message;
  std::string n = std::to_string(number);
  switch (error_message_lookup(path, number, message)) {
    case found:
      show_and_report("Error: #" + n + ": " + message);
      if (!extra.empty()) show_and_report(std::string(extra));
      return;
    case not_found:
      show_and_report("Error #3: Unknown Error Occured. (UEC#" + n + ")");
      show_and_report(std::string(extra));
      return;
    case below_range:
      show_and_report("Undefined Error Occured. Error Not known. Aborting (OEC#" + n + ")");
      return;
    default:
      run_state.muted = false;
      out_writeln("Fatal Error #2: Error opening file. Aborting");
      out_writeln("File: " + path);
      dir_hint();
      report_write("Fatal Error #2: Error opening file. Aborting");
      report_write("File: " + path + " - errorproc(" + n + ").");
      report_close();
      program_exit(1);
  }
}

int errors_reported() {
  return errors_counted;
}

void count_refused_line() {
  errors_counted++;
}

void installation_error(unsigned number, std::string_view extra) {
  errorproc(number, extra);
  dir_hint();
}

void fatal_error(std::string_view extra, unsigned number) {
  fatal_report(extra, number, false);
}

void installation_fatal(std::string_view extra, unsigned number) {
  fatal_report(extra, number, true);
}

void dir_hint() {
  static const char* const lines[] = {
      "",
      "Check that the DIR parameter has been set as necessary.",
      "eg. with the data directory in /path/to/data start KOVA with:",
      "build/kova DIR=/path/to/data",
  };
  for (const char* line : lines) {
    if (screen_is_open())
      out_writeln(line);
    else
      out_directln(line);
  }
}

void check_alloc(const void* pointer, std::string_view procedure) {
  long free_now = heap_free();
  if (free_now < lowest_memory) lowest_memory = free_now;
  if (pointer == nullptr) fatal_error(procedure, 4);
}

void heap_error(long size) {
  errorproc(4, "ATALLOC: " + std::to_string(size) +
                   " MAXAVAIL: " + std::to_string(heap_largest_block()) +
                   " MEMAVIL: " + std::to_string(heap_free()));
}

void set_error_state(int value) {
  error_value = static_cast<std::int16_t>(value);
}

int error_state(bool reset) {
  int value = error_value;
  if (reset) error_value = 0;
  return value;
}
