// Help pages and script listings. The help file is the master database's
// HELP/HELPPG.TXT: a line "+" ends a page (pages count from 1 in file order),
// a line whose first word is "#" is a page heading with the page title after
// it, a line "=" ends the help text for numbered and all-page requests, and
// every other line is page text. HELP shows all pages (pausing after each),
// one page by number, one page by title, or an index of the titles. L lists
// one script of the working database and SOURCES the names of all of them.
#include "interp/help.h"

#include <cstdint>
#include <string>

#include "interp/input.h"
#include "interp/state.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/system.h"
#include "storage/dbase.h"
#include "support/banners.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/settings.h"
#include "support/text.h"

namespace {

constexpr int no_page = -1;             // in title mode no page number is selected
constexpr std::size_t index_cell = 26;  // width of the first two index columns

// The argument as a page number: leading (and trailing) blanks, an optional
// sign and digits, reduced modulo 256 to a signed 8-bit value. False when the
// argument is not a number.
bool page_number(const std::string& text, int& page) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::size_t digits_from = i;
  unsigned value = 0;
  while (i < text.size() && is_digit(text[i])) {
    value = (value * 10 + static_cast<unsigned>(text[i] - '0')) % 256;
    ++i;
  }
  if (i == digits_from) return false;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) return false;
  if (negative) value = (256 - value) % 256;
  page = static_cast<std::int8_t>(static_cast<std::uint8_t>(value));
  return true;
}

std::string help_path() {
  return path_join(db_dir(loop.master_db), "HELP/HELPPG.TXT");
}

constexpr int escape_key = 27;

// False when the key asks to stop paging: Q or Esc, or the interrupt key.
bool wait_for_next_page() {
  if (settings.quiet) return !interrupt_pending();  // QUIET: the pages follow each other
  out_direct("Press any key to display the next page...");
  int key = console_wait_key();
  if (console_is_tty()) {
    out_direct("\r");
    console_clear_eol();
  }
  out_newline();
  return !(key == 'q' || key == 'Q' || key == escape_key || interrupt_pending());
}

// What a HELP argument asks for.
struct help_request {
  std::string subject;    // the argument ("0" when none); a title loses its leading blanks
  int page = 0;           // 0 for every page, else the page number; no_page for a title
  bool by_title = false;  // the subject names a page title
  bool index = false;     // the subject asks for the index of the titles
};

help_request read_help_request(const std::string& argument) {
  help_request request;
  request.subject = argument.empty() ? "0" : argument;
  if (page_number(request.subject, request.page)) return request;
  request.by_title = true;
  request.page = no_page;
  trim_leading(request.subject);
  request.index = request.subject.find("INDEX") != std::string::npos;
  return request;
}

// One title of the index, three to a line: the first two are padded to a
// column, the third ends the line.
void show_index_entry(const std::string& title, int& column) {
  if (column < 3) {
    std::string cell = title;
    if (cell.size() < index_cell) cell.append(index_cell - cell.size(), ' ');
    out_write(cell);
    ++column;
  } else {
    out_writeln(title);
    column = 1;
  }
}

// The highlighted subject shown above each page heading that is printed.
void show_page_heading(const std::string& subject) {
  out_colour(12);
  out_newline();
  out_writeln(subject);
  out_newline();
  out_colour(7);
}

// Reads the open help file and shows what the request selects. True when the
// requested page, title or index was found.
bool show_help_pages(text_file& file, const help_request& request) {
  bool found = false;
  int current = 1;        // number of the page being read
  bool printing = false;  // the lines of the current page are shown
  int column = 1;         // the index column the next title goes to
  std::string line;
  while (text_read_line(file, line) && !interrupt_pending()) {
    line = text255(line).str();
    if (!request.by_title && line == "=") break;
    if (line == "+") {
      printing = false;
      if (current == request.page) found = true;
      if (request.page == 0 && !wait_for_next_page()) break;
      ++current;
      continue;
    }
    if (!(request.page == 0 || current == request.page || request.by_title)) continue;

    std::string rest = line;
    bool heading = cut_word(rest, ' ') == "#";
    trim_leading(rest);

    if (request.index) {
      found = true;
      if (heading) show_index_entry(rest, column);
      continue;
    }

    if ((heading && rest == request.subject) || request.page == 0 || current == request.page) {
      printing = true;
      found = true;
    }
    if (heading && printing) show_page_heading(request.subject);
    if (printing) out_writeln(line);
  }
  return found;
}

}  // namespace

void show_help(std::string argument) {
  bool found = argument.empty();  // HELP alone never reports a missing page
  help_request request = read_help_request(argument);
  if (request.index) {
    out_writeln("Help subjects within the help file: ");
    out_newline();
  }

  text_file file;
  std::string path = help_path();
  if (text_open_read(file, path) != 0) {
    installation_error(2, "Help File: " + path);
  } else {
    if (show_help_pages(file, request)) found = true;
    text_close(file);
  }

  if (!found) errorproc(18, "Page: " + request.subject);
  if (request.index) out_newline();
  out_write(std::string(79, '='));
  out_newline();
  show_title();
}

void list_source(const std::string& name) {
  std::string path = path_join(source_dir(), name + ".SRC");
  text_file file;
  if (text_open_read(file, path) != 0) {
    errorproc(2, "Source File: " + path);
    return;
  }
  std::string heading = "Listing " + path;
  out_writeln(heading);
  out_write(std::string(heading.size(), '-'));
  out_newline();
  std::string line;
  if (!text_read_line(file, line)) line.clear();
  out_writeln(line);  // an empty file shows one empty line
  while (text_read_line(file, line) && !interrupt_pending()) out_writeln(line);
  text_close(file);
}

void list_sources() {
  for (const std::string& entry : list_matching(source_dir(), "*.SRC")) {
    out_writeln(entry.substr(0, entry.find('.')));
  }
}
