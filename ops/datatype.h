// Typed comparison of values that are always stored as text: text compares
// by character code, the shorter prefix the smaller; INTEGER values compare
// as numbers. The comparison type comes from the two operand types.
#pragma once

#include <cstdint>
#include <string_view>

constexpr std::uint8_t type_untyped = 2;  // a literal, or an unknown attribute

// The type two operands of these types are compared as: an untyped operand
// takes the other's type, two untyped ones compare as text (type_string),
// and only two INTEGER operands compare as numbers. A STRING attribute
// against an INTEGER one has no common numeric meaning: text.
std::uint8_t comparison_type(std::uint8_t type1, std::uint8_t type2);
// Comparison characters: "<", "L" (<=), "=", "G" (>=), ">", "N" (<>).
bool compare_values(std::string_view value1, std::string_view value2, std::uint8_t type1,
                    std::uint8_t type2, char comparison);
// The value as a number; error 35 naming it when it is none, as
// compare_values reports a numeric operand that is no number.
bool number_of_value(std::string_view value, double& number);
// Two numbers compared as compare_values compares numeric operands.
bool compare_numbers(double number1, double number2, char comparison);
// Exactly one decimal number (sign, digits, fraction, exponent) after leading
// blanks and nothing after it.
bool text_to_number(std::string_view text, double& number);
// -1, 0, 1 by character code, the shorter prefix the smaller.
int text_compare(std::string_view a, std::string_view b);
