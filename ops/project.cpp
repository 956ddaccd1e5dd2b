// Project.
#include "ops/project.h"

relation* create_result_project(database*, relation*, std::string_view, std::string_view) {
  return nullptr;
}
relation* project(database*, relation*, std::string_view, std::string_view) { return nullptr; }
