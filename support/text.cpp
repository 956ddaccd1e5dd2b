// The text utilities that take command lines, expressions, conditions and
// file records apart. Each works on one text in place and follows its cutting
// rule to the character: the command language's parse depends on exactly
// which delimiters stay behind in the text.
#include "support/text.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/system.h"

namespace {

constexpr std::size_t max_brackets = 30;  // bracket entries bracket_extract records

// One bracket of the text: its 0-based position and its depth.
struct bracket_entry {
  std::size_t position;  // index into the text
  int depth;             // 1 for the brackets of a top-level group
};

// The first position at or after from that holds no word delimiter.
std::size_t skip_delimiters(std::string_view text, std::size_t from) {
  while (from < text.size() && is_word_delimiter(text[from])) from++;
  return from;
}

// The end of the word that starts at from: the next delimiter or the end.
std::size_t word_end(std::string_view text, std::size_t from) {
  while (from < text.size() && !is_word_delimiter(text[from])) from++;
  return from;
}

// A character that can stand in a name or a number, so that a connector word
// next to it is only part of a longer word.
bool is_name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c == '-' || static_cast<unsigned char>(c) >= 0x80;
}

// The position of the first whole word "word" outside quoted literals, or npos.
// A literal runs from a quote to the next quote of the same kind (or to the end).
std::size_t find_logical(std::string_view text, std::string_view word) {
  char quote = 0;  // the quote of the literal being read, 0 outside one
  for (std::size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      continue;
    }
    bool starts = text.compare(i, word.size(), word) == 0;
    bool whole = (i == 0 || !is_name_char(text[i - 1])) &&
                 (i + word.size() >= text.size() || !is_name_char(text[i + word.size()]));
    if (starts && whole) return i;
  }
  return std::string_view::npos;
}

}  // namespace

bool is_word_delimiter(char c) {
  switch (c) {
    case ' ':
    case '(':
    case ')':
    case ',':
    case '/':
    case ':':
    case '\\':
      return true;
    default:
      return false;
  }
}

void trim_leading(std::string& text) {
  std::size_t n = text.find_first_not_of(' ');
  text.erase(0, n == std::string::npos ? text.size() : n);
}

void trim_trailing(std::string& text) {
  std::size_t n = text.find_last_not_of(' ');
  text.resize(n == std::string::npos ? 0 : n + 1);
}

std::string upper_case(std::string_view text) {
  std::string r(text);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string upper_trimmed(std::string_view text) {
  std::string t = upper_case(text);
  trim_leading(t);
  trim_trailing(t);
  return t;
}

std::string visible_text(std::string_view text) {
  std::string r;
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    if (code < ' ' || code == 0x7f) {
      r += '^';
      r += static_cast<char>(code ^ 0x40);
    } else {
      r += c;
    }
  }
  return r;
}

std::string first_word(std::string_view text, char separator) {
  if (separator == ' ') {
    std::size_t start = skip_delimiters(text, 0);
    return std::string(text.substr(start, word_end(text, start) - start));
  }
  // Any other separator; zero stands for the blank found as a plain separator.
  std::size_t p = text.find(separator == '\0' ? ' ' : separator);
  return p == std::string_view::npos ? std::string() : std::string(text.substr(0, p));
}

std::string cut_word(std::string& text, char separator) {
  if (separator == ' ') {
    std::size_t start = skip_delimiters(text, 0);
    if (start >= text.size()) {
      text.clear();
      return std::string();
    }
    std::size_t end = word_end(text, start);
    std::string word = text.substr(start, end - start);
    text.erase(start, end - start);
    return word;
  }
  std::size_t p = text.find(separator == '\0' ? ' ' : separator);
  if (p == std::string::npos) {
    text.clear();
    return std::string();
  }
  std::string word = text.substr(0, p);
  text.erase(0, p + 1);
  return word;
}

std::string two_digits(unsigned number) {
  std::string r = std::to_string(number);
  return number < 10 ? "0" + r : r;
}

std::string random_name(int length) {
  std::string name = "L";
  for (int i = 1; i < length; i++) name.push_back(static_cast<char>('A' + random_below(26)));
  return name;
}

bool has_char(std::string_view text, char c) {
  return text.find(c) != std::string_view::npos;
}

std::string quoted_text(std::string_view text, char quote) {
  std::string out(1, quote);
  for (char c : text) {
    if (c == quote) out += quote;
    out += c;
  }
  return out + quote;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_whole_number(std::string_view text) {
  std::size_t i = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (!is_digit(text[i])) return false;
  return true;
}

bool is_decimal_number(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = i;
  while (i < text.size() && is_digit(text[i])) ++i;
  if (i == digits) return false;
  if (i < text.size() && text[i] == '.') {
    std::size_t fraction = ++i;
    while (i < text.size() && is_digit(text[i])) ++i;
    if (i == fraction) return false;
  }
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    if (i == exponent) return false;
  }
  return i == text.size();
}

bool brackets_match(std::string_view text, int& opens, int& closes) {
  opens = static_cast<int>(std::count(text.begin(), text.end(), '('));
  closes = static_cast<int>(std::count(text.begin(), text.end(), ')'));
  return opens == closes;
}

std::string bracket_extract(std::string& text, int level) {
  if (!has_char(text, '(')) {
    // The whole text is taken as one group.
    std::string inside = text;
    text.clear();
    return inside;
  }

  bracket_entry table[max_brackets];
  std::size_t entries = 0;
  int depth = 1;
  for (std::size_t i = 0; i < text.size(); i++) {
    if (text[i] != '(' && text[i] != ')') continue;
    if (entries == max_brackets) return std::string();  // too many to record
    if (text[i] == '(') {
      table[entries++] = {i, depth};
      depth++;
    } else {
      depth--;
      table[entries++] = {i, depth};
    }
  }

  int effective = std::min(level, depth);
  std::size_t start = 0;
  while (start < entries && table[start].depth < effective) start++;
  if (start == entries) return std::string();
  std::size_t end = start + 1;
  while (end < entries && table[end].depth > effective) end++;
  if (end == entries) return std::string();  // the group never closes

  std::size_t from = table[start].position, to = table[end].position;
  std::string inside = text.substr(from + 1, to - from - 1);
  text.erase(from, to - from + 1);
  return inside;
}

std::string cut_logical(std::string& text) {
  for (const char* word : {"AND", "OR"}) {
    std::size_t p = find_logical(text, word);
    if (p != std::string::npos) {
      std::string found(word);
      text.erase(p, found.size());
      return found;
    }
  }
  return std::string();
}

std::string split_condition(std::string& text, int& code) {
  std::string part = bracket_extract(text, 2);
  std::string word = cut_logical(text);
  code = word == "AND" ? 1 : word == "OR" ? 2 : 0;
  return part;
}

bool file_exists(std::string_view path) {
  std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.find_first_of("*?") == std::string_view::npos) return path_exists(path);
  std::string_view dir =
      slash == std::string_view::npos ? std::string_view(".") : path.substr(0, slash);
  if (slash == 0) dir = "/";
  return !list_matching(dir, name).empty();
}
