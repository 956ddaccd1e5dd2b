// Union, intersection and difference.
#include "ops/setops.h"

bool union_compatible(relation*, relation*) { return false; }
relation* union_(database*, relation*, relation*, std::string_view) { return nullptr; }
relation* intersect(database*, relation*, relation*, std::string_view) { return nullptr; }
relation* difference(database*, relation*, relation*, std::string_view) { return nullptr; }
