// Typed comparison: the type table, text order and the numeric reading of
// values. Only cases that report no error are run here; error 35 is covered
// end to end.
#include "ops/datatype.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::uint8_t S = 0;  // STRING attribute
constexpr std::uint8_t I = 1;  // INTEGER attribute
// A literal has no type of its own: next to an INTEGER attribute it is read as a number, next to a
// STRING attribute or another literal as text.
constexpr std::uint8_t U = type_untyped;

// The values 10 and 9 tell the two readings apart: as numbers 10 is greater, as text "10" sorts
// before "9" because '1' comes before '9'. One STRING side is enough to make the comparison
// textual, whichever side it is on.
TEST(DatatypeCompare, TypeTableAndOperators) {
  struct row {
    const char* name;
    const char* a;
    const char* b;
    std::uint8_t t1, t2;
    // Two-character operators are passed as one letter: 'G' is greater or equal, 'L' less or equal
    // and 'N' not equal. An unknown character makes the comparison false, even for equal values.
    char op;
    bool holds;
  };
  const row rows[] = {
      {"integer attribute vs literal numeric", "10", "9", I, U, '>', true},
      {"literal vs integer attribute numeric", "9", "10", U, I, '<', true},
      {"string attribute vs literal as text", "10", "9", S, U, '>', false},
      {"two literals as text", "10", "9", U, U, '>', false},
      {"two integers numeric", "100", "30", I, I, 'G', true},
      {"string vs integer attribute as text", "10", "9", S, I, '<', true},
      {"integer vs string attribute as text", "10", "9", I, S, '<', true},
      {"1 equals 1.0", "1", "1.0", I, U, '=', true},
      {"1 equals 1E0", "1", "1E0", I, U, '=', true},
      {"leading blanks skipped", "  7", "7", I, U, '=', true},
      {"negative numbers", "-3", "2", I, I, '<', true},
      {"text prefix is smaller", "ab", "abc", S, U, '<', true},
      {"text first difference", "abc", "abd", S, S, 'L', true},
      {"character codes, no folding", "B", "a", S, U, '<', true},
      {"text equal", "SMITH", "SMITH", U, U, '=', true},
      {"text not equal", "SMITH", "SMITHS", U, U, 'N', true},
      {"no trimming in text", "A ", "A", S, U, '=', false},
      {"greater or equal on equal", "5", "5.0", I, U, 'G', true},
      {"less or equal fails", "6", "5", I, U, 'L', false},
      {"unknown comparison character", "A", "A", S, S, '?', false},
  };
  for (const row& r : rows) {
    EXPECT_EQ(compare_values(r.a, r.b, r.t1, r.t2, r.op), r.holds) << r.name;
  }
}

TEST(DatatypeCompare, TextOrder) {
  EXPECT_EQ(text_compare("", ""), 0);
  EXPECT_EQ(text_compare("", "A"), -1);
  EXPECT_EQ(text_compare("ABC", "AB"), 1);
  // Characters must be compared as unsigned. 0xE9 is 233 and sorts after 'z' (122), but as a
  // signed char it would be -23 and sort before it.
  EXPECT_EQ(text_compare("\xE9", "z"), 1);  // codes above 127 sort after ASCII
}

// Accepted are leading blanks, a sign, digits, a point with digits on both sides, and an exponent
// with at least one digit, with nothing after them. Tabs, trailing blanks, hexadecimal, inf and
// nan are refused, so strtod alone would accept too much.
TEST(DatatypeNumber, ExactlyOneDecimalNumber) {
  struct row {
    const char* text;
    bool ok;
    double value;
  };
  const row rows[] = {
      {"42", true, 42},     {"  42", true, 42},  {"+7", true, 7},      {"-2.5", true, -2.5},
      {"9.99", true, 9.99}, {"1E3", true, 1000}, {"1e-2", true, 0.01}, {"2.5E+1", true, 25},
      {"0", true, 0},       {"", false, 0},      {"   ", false, 0},    {"42 ", false, 0},
      {"4 2", false, 0},    {"abc", false, 0},   {"12abc", false, 0},  {".5", false, 0},
      {"5.", false, 0},     {"1E", false, 0},    {"1E+", false, 0},    {"--1", false, 0},
      {"+", false, 0},      {"1.2.3", false, 0}, {"0x10", false, 0},   {"\t5", false, 0},
      {"inf", false, 0},    {"nan", false, 0},   {"-", false, 0},      {"-0012", true, -12},
  };
  for (const row& r : rows) {
    double number = -1;
    EXPECT_EQ(text_to_number(r.text, number), r.ok) << "'" << r.text << "'";
    // The number is compared only after success; what a refused text leaves in it is not laid
    // down.
    if (r.ok) {
      EXPECT_DOUBLE_EQ(number, r.value) << "'" << r.text << "'";
    }
  }
  // Whole numbers of 15 digits and more, read in two different ways.
  double number = 0;
  EXPECT_TRUE(text_to_number("123456789012345", number));
  EXPECT_DOUBLE_EQ(number, 123456789012345.0);
  EXPECT_TRUE(text_to_number("-1234567890123456789", number));
  EXPECT_DOUBLE_EQ(number, -1234567890123456789.0);
}

}  // namespace
