// Select and the condition language.
#include "ops/select.h"

void build_condition_list(std::string, condition_list& list) { list = condition_list(); }
bool condition_holds(condition_list&, const tuple*, const tuple*) { return true; }
bool evaluate(std::string, const tuple*, const tuple*) { return false; }
void check_fld(std::string& value, const std::string&, const tuple*, std::uint8_t& type) {
  value.clear();
  type = 2;
}
void get_operand(std::string& out, std::string&) { out.clear(); }
int get_comparison(std::string&) { return -1; }
relation* select(database*, relation*, std::string_view, std::string_view) { return nullptr; }
