// Bounded texts and the text utilities that take command lines, expressions,
// conditions and file records apart. Their rules (which characters delimit a
// word, what is left behind, which bracket group is taken) decide how the
// command language parses, so they are exact to the character.
//
// Positions in comments count from 1, as the user sees them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A text of at most N characters: assigning a longer text cuts it at N.
template <std::size_t N>
class bstr {
 public:
  static constexpr std::size_t capacity = N;

  bstr() = default;
  bstr(std::string_view v) : s_(v.substr(0, N)) {}
  bstr(const char* v) : bstr(std::string_view(v)) {}
  bstr(const std::string& v) : bstr(std::string_view(v)) {}
  template <std::size_t M>
  bstr(const bstr<M>& v) : bstr(std::string_view(v.str())) {}

  bstr& operator=(std::string_view v) {
    s_.assign(v.substr(0, N));
    return *this;
  }
  bstr& operator=(const char* v) { return *this = std::string_view(v); }
  bstr& operator=(const std::string& v) { return *this = std::string_view(v); }

  const std::string& str() const { return s_; }
  const char* c_str() const { return s_.c_str(); }
  operator const std::string&() const { return s_; }
  operator std::string_view() const { return s_; }
  std::size_t size() const { return s_.size(); }
  bool empty() const { return s_.empty(); }
  char operator[](std::size_t i) const { return s_[i]; }

  friend bool operator==(const bstr& a, std::string_view b) { return a.s_ == b; }
  friend std::string operator+(const bstr& a, std::string_view b) {
    std::string r(a.s_);
    r.append(b);
    return r;
  }
  friend std::string operator+(std::string_view a, const bstr& b) {
    std::string r(a);
    r.append(b.s_);
    return r;
  }
  // Two bounded texts of any capacities.
  template <std::size_t M>
  friend bool operator==(const bstr& a, const bstr<M>& b) {
    return a.str() == b.str();
  }
  template <std::size_t M>
  friend std::string operator+(const bstr& a, const bstr<M>& b) {
    std::string r(a.str());
    r.append(b.str());
    return r;
  }

 private:
  std::string s_;
};

using text255 = bstr<255>;

// The longest text the system handles in one piece.
constexpr std::size_t max_text = 255;

// The word delimiters: blank ( ) , / : and backslash.
bool is_word_delimiter(char c);

void trim_leading(std::string& text);
void trim_trailing(std::string& text);          // a text of blanks becomes empty
std::string upper_case(std::string_view text);  // a..z to A..Z only
std::string upper_trimmed(std::string_view text);  // upper case, no blanks around
// The text with each control character shown as a caret and a letter (ESC as
// "^[", DEL as "^?"), so that repeating a hostile name cannot drive the
// terminal.
std::string visible_text(std::string_view text);

// The first word of the text, the text unchanged. With the blank separator a
// word is a run of non-delimiters after any leading delimiters; with any other
// separator it is the text before the first separator (empty when there is
// none).
std::string first_word(std::string_view text, char separator);
// The same word, removed from the text. Blank separator: exactly the word's
// characters are deleted, the delimiters around it stay. Other separator: the
// text up to and including the separator is deleted; without a separator the
// text is emptied. Separator '\0' means a blank found by the other-separator
// rule (the first blank, not the delimiter set), and is removed with the word.
std::string cut_word(std::string& text, char separator);

// Decimal text, with a leading "0" below 10.
std::string two_digits(unsigned number);
// "L" followed by length - 1 random capital letters.
std::string random_name(int length);
bool has_char(std::string_view text, char c);
// The text between two quote characters, each quote inside it written twice.
std::string quoted_text(std::string_view text, char quote);
// '0' to '9' only (no locale).
bool is_digit(char c);
// True when the whole text is a whole number: an optional sign and at least
// one digit, nothing else.
bool is_whole_number(std::string_view text);
// True when the whole text is one decimal number: an optional sign, digits,
// an optional fraction of at least one digit, an optional exponent of at
// least one digit, and nothing else (no blanks).
bool is_decimal_number(std::string_view text);
// Counts "(" and ")"; true when the counts are equal.
bool brackets_match(std::string_view text, int& opens, int& closes);

// Takes out the first bracketed group at the given level and returns its
// inside; the text loses the group, brackets included. A text without "(" is
// taken as one group. When the brackets do not allow a group to be found the
// result is empty and the text is unchanged.
std::string bracket_extract(std::string& text, int level);
// Takes out the first "AND" (or, when there is none, the first "OR") that
// stands as a whole word outside quoted literals: the letters inside a name
// such as COLOR or a value such as 'SANDRA' are no connector.
std::string cut_logical(std::string& text);
// One step of splitting a condition: the first top-level group, and the
// connector after it (0 none, 1 AND, 2 OR).
std::string split_condition(std::string& text, int& code);

// True when the path names an existing entry.
bool file_exists(std::string_view path);
