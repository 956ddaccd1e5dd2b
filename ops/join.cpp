// Product and join.
#include "ops/join.h"

relation* product(database*, relation*, relation*, std::string_view) { return nullptr; }
relation* join(database*, relation*, relation*, std::string_view, std::string_view) {
  return nullptr;
}
