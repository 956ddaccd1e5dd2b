// Result relations and the services beside the operators.
#include "ops/operators.h"

relation* create_result_like(database*, relation*, std::string_view) { return nullptr; }
relation* create_result_pair(database*, relation*, relation*, std::string_view) { return nullptr; }
tuple* combine_tuples(const tuple*, const tuple*, relation*) { return nullptr; }
void copy_values(const tuple*, tuple*) {}
relation* duplicate_relation(database*, relation*, std::string_view) { return nullptr; }
relation* display_relation(relation*) { return nullptr; }
void first_tuple_text(relation*, std::string& text) { text.clear(); }
std::string result_name_or_random(std::string_view result_name, int) {
  return std::string(result_name);
}
