// Typed comparison of values held as text. The comparison type is chosen from
// the two operand types: a literal (or an unknown attribute) takes the type of
// the attribute it meets, two untyped operands compare as text, and only two
// numeric operands compare as numbers. A value that must be a number and is
// not reports error 35 and makes the comparison false.
#include "ops/datatype.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "storage/field.h"
#include "support/errors.h"
#include "support/text.h"

std::uint8_t comparison_type(std::uint8_t type1, std::uint8_t type2) {
  if (type1 == type_untyped && type2 == type_untyped) return type_string;
  if (type1 == type_untyped) return type2;
  if (type2 == type_untyped) return type1;
  if (type1 == type_integer && type2 == type_integer) return type_integer;
  return type_string;
}

namespace {

// The relation named by the comparison character, given the order of the
// operands (-1, 0, 1); an unknown character holds never.
bool relation_holds(int order, char comparison) {
  switch (comparison) {
    case '<':
      return order < 0;
    case 'L':
      return order <= 0;
    case '=':
      return order == 0;
    case 'G':
      return order >= 0;
    case '>':
      return order > 0;
    case 'N':
      return order != 0;
    default:
      return false;
  }
}

// The value as a number, or error 35 naming it.
bool numeric_value(std::string_view value, double& number) {
  if (text_to_number(value, number)) return true;
  errorproc(35, "s2i: " + std::string(value));
  return false;
}

}  // namespace

int text_compare(std::string_view a, std::string_view b) {
  std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool text_to_number(std::string_view text, double& number) {
  number = 0;
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  // The common case first: a sign and up to 15 digits, nothing else, which
  // is exact as a double and so is read directly.
  std::size_t at = start;
  bool negative_whole = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  std::size_t first_digit = at;
  std::int64_t whole = 0;
  for (; at < text.size() && at - first_digit < 16 && text[at] >= '0' && text[at] <= '9'; ++at)
    whole = whole * 10 + (text[at] - '0');
  if (at == text.size() && at > first_digit && at - first_digit <= 15) {
    number = static_cast<double>(whole);
    if (negative_whole) number = -number;
    return true;
  }
  std::string_view digits = text.substr(start);
  if (!is_decimal_number(digits)) return false;
  std::string digits_text(digits);  // strtod wants a terminated text
  number = std::strtod(digits_text.c_str(), nullptr);
  return true;
}

bool compare_values(std::string_view value1, std::string_view value2, std::uint8_t type1,
                    std::uint8_t type2, char comparison) {
  if (comparison_type(type1, type2) != type_integer) {
    return relation_holds(text_compare(value1, value2), comparison);
  }
  double number1 = 0;
  double number2 = 0;
  if (!numeric_value(value1, number1)) return false;
  if (!numeric_value(value2, number2)) return false;
  return compare_numbers(number1, number2, comparison);
}

bool number_of_value(std::string_view value, double& number) {
  return numeric_value(value, number);
}

bool compare_numbers(double number1, double number2, char comparison) {
  int order = number1 < number2 ? -1 : (number1 > number2 ? 1 : 0);
  return relation_holds(order, comparison);
}
