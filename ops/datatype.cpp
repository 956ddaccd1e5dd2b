// Typed comparison of text values.
#include "ops/datatype.h"

bool compare_values(std::string_view, std::string_view, std::uint8_t, std::uint8_t, char) {
  return false;
}
bool text_to_number(std::string_view, double& number) {
  number = 0;
  return false;
}
int text_compare(std::string_view, std::string_view) { return 0; }
