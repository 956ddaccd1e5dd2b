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
#include "interp/loop.h"
#include "platform/console.h"
#include "platform/files.h"
#include "storage/dbase.h"
#include "support/banners.h"
#include "support/errors.h"
#include "support/output.h"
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
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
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

void wait_for_next_page() {
  out_direct("Press any key to display the next page...");
  console_read_key();
  if (console_is_tty()) {
    out_direct("\r");
    console_clear_eol();
  }
  out_newline();
}

}  // namespace

void show_help(std::string argument) {
  std::string& a = argument;
  bool found = a.empty();
  if (a.empty()) a = "0";

  int page = 0;
  bool title_mode = false;
  bool index_mode = false;
  if (!page_number(a, page)) {
    title_mode = true;
    page = no_page;
    trim_leading(a);
    if (a.find("INDEX") != std::string::npos) {
      index_mode = true;
      out_writeln("Help subjects within the help file: ");
      out_newline();
    }
  }

  text_file file;
  std::string path = help_path();
  if (text_open_read(file, path) != 0) {
    errorproc(2, "Help File: " + path);
  } else {
    int current = 1;
    bool printing = false;
    int column = 1;
    std::string line;
    while (text_read_line(file, line)) {
      line = text255(line).str();
      if (!title_mode && line == "=") break;
      if (line == "+") {
        printing = false;
        if (current == page) found = true;
        if (page == 0) wait_for_next_page();
        ++current;
        continue;
      }
      if (!(page == 0 || current == page || title_mode)) continue;

      std::string rest = line;
      std::string word = cut_word(rest, ' ');
      trim_leading(rest);
      bool heading = word == "#";

      if (index_mode) {
        found = true;
        if (!heading) continue;
        if (column < 3) {
          std::string cell = rest;
          if (cell.size() < index_cell) cell.append(index_cell - cell.size(), ' ');
          out_write(cell);
          ++column;
        } else {
          out_writeln(rest);
          column = 1;
        }
        continue;
      }

      if ((heading && rest == a) || page == 0 || current == page) {
        printing = true;
        found = true;
      }
      if (heading && printing) {
        out_colour(12);
        out_newline();
        out_writeln(a);
        out_newline();
        out_colour(7);
      }
      if (printing) out_writeln(line);
    }
    text_close(file);
  }

  if (!found) errorproc(18, "Page: " + a);
  if (index_mode) out_newline();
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
  while (text_read_line(file, line)) out_writeln(line);
  text_close(file);
}

void list_sources() {
  for (const std::string& entry : list_matching(source_dir(), "*.SRC")) {
    out_writeln(entry.substr(0, entry.find('.')));
  }
}
