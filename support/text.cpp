// Stub: filled in shortly.
#include "support/text.h"
bool is_word_delimiter(char) { return false; }
void trim_leading(std::string&) {}
void trim_trailing(std::string&) {}
std::string upper_case(std::string_view text) { return std::string(text); }
std::string first_word(std::string_view, char) { return ""; }
std::string cut_word(std::string&, char) { return ""; }
std::string two_digits(unsigned n) { return std::to_string(n); }
std::string random_name(int) { return "L"; }
bool has_char(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }
bool brackets_match(std::string_view, int& o, int& c) { o = c = 0; return true; }
std::string bracket_extract(std::string&, int) { return ""; }
std::string cut_logical(std::string&) { return ""; }
std::string split_condition(std::string&, int& code) { code = 0; return ""; }
bool file_exists(std::string_view) { return false; }
