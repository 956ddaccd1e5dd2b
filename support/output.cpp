// The output channels: the console, the copy file in the temporary directory
// that duplicates screen output, and the report file of the data directory
// that keeps a time-stamped log across runs. While output_on is false the
// console and the copy file receive nothing; the report is independent of it.
#include "support/output.h"

#include "platform/console.h"
#include "platform/files.h"
#include "platform/system.h"
#include "support/settings.h"
#include "support/text.h"

namespace {

bool screen_channel_open = false;  // screen_open has run and screen_close not yet
bool copy_channel_open = false;    // the copy file is open for writing
bool report_opening = false;       // the report file is being opened for appending
text_file copy_file;               // temp_dir/KOVA.TXT while copy_channel_open
text_file report_file;             // data_dir/REPORTS/REPORT.TXT once report_open ran

const char* const day_names[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};

std::string report_path() {
  return path_join(path_join(settings.data_dir, "REPORTS"), "REPORT.TXT");
}

std::string copy_path() {
  return path_join(settings.temp_dir, "KOVA.TXT");
}

// Creates the report file empty and keeps it open for writing.
void report_create(const std::string& path) {
  int code = text_create(report_file, path);
  if (code != 0) io_fatal(code, "create", path);
}

// The copy file keeps up with the screen whenever the program waits for input.
void copy_flush() {
  if (copy_channel_open) text_flush(copy_file);
}

}  // namespace

void out_write(std::string_view text) {
  if (!run_state.output_on || run_state.muted) return;
  console_write(text);
  copy_write(text);
}

void out_writeln(std::string_view text) {
  if (!run_state.output_on || run_state.muted) return;
  console_writeln(text);
  copy_writeln(text);
}

void out_newline() {
  if (!run_state.output_on || run_state.muted) return;
  console_write("\n");
  copy_writeln("");
}

void out_colour(int colour) {
  if (settings.colour) console_colour(colour);
}

void out_direct(std::string_view text) {
  console_write(text);
}

void out_directln(std::string_view text) {
  console_writeln(text);
}

void copy_write(std::string_view text) {
  if (!settings.copy || !run_state.output_on || !copy_channel_open) return;
  text_write(copy_file, text);
  if (console_is_tty()) text_flush(copy_file);
}

void copy_writeln(std::string_view text) {
  if (!settings.copy || !run_state.output_on || !copy_channel_open) return;
  text_writeln(copy_file, text);
}

void report_write(std::string_view text) {
  if (report_suppressed()) return;
  text_writeln(report_file, time_stamp() + " : " + std::string(text));
  text_flush(report_file);
}

std::string time_stamp() {
  clock_reading now = clock_now();
  auto two = [](int number) { return two_digits(static_cast<unsigned>(number)); };
  int first = settings.ustime ? now.month : now.day;
  int second = settings.ustime ? now.day : now.month;
  std::string day = (now.day_of_week >= 0 && now.day_of_week < 7) ? day_names[now.day_of_week] : "";
  return day + ", " + two(first) + "/" + two(second) + "/" + std::to_string(now.year) + " - " +
         two(now.hour) + ":" + two(now.minute) + ":" + two(now.second) + "." + two(now.hundredths);
}

void trace(std::string_view text) {
  if (!settings.trace) return;
  if (settings.debug) report_write(text);
  out_writeln(text);
}

void output_enable() {
  run_state.output_on = true;
}
void output_restore() {
  run_state.output_on = settings.ioon;
}

bool screen_open() {
  console_clear_screen();
  screen_channel_open = true;
  if (!settings.copy) {
    copy_channel_open = false;
    return true;
  }
  copy_channel_open = text_create(copy_file, copy_path()) == 0;
  if (copy_channel_open) console_set_before_read(copy_flush);
  return copy_channel_open;
}

std::string copy_file_path() {
  return copy_path();
}

void screen_close() {
  console_set_before_read(nullptr);
  screen_channel_open = false;
  if (copy_channel_open) text_close(copy_file);
  copy_channel_open = false;
}

bool screen_is_open() {
  return screen_channel_open;
}

bool report_open() {
  std::string path = report_path();
  if (!file_exists(path)) {
    report_create(path);
    report_write("File Created.");
    return true;
  }
  report_opening = true;
  // Still opening: the report stays suppressed for the fatal error that follows.
  if (text_append(report_file, path) != 0) return false;
  text_writeln(report_file, "");
  text_writeln(report_file, std::string(79, '#'));
  text_writeln(report_file, "# Report File Started");
  text_writeln(report_file, std::string(79, '#'));
  report_opening = false;
  report_write("File appending started.");
  return true;
}

void report_end() {
  report_write("Reporting terminated.");
  text_close(report_file);
}

void report_flush() {
  std::string path = report_file.path.empty() ? report_path() : report_file.path;
  report_end();
  erase_file(path);
  report_create(path);
  out_writeln("Report file flushed and restarted.");
  report_write("Report file flushed. Restarted");
}

bool report_suppressed() {
  return report_opening || !text_is_open(report_file);
}

void output_start() {
  screen_channel_open = false;
  copy_channel_open = false;
}

void report_close() {
  report_opening = false;
  text_close(report_file);
}
