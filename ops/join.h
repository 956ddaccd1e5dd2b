// product and join by nested loops over the two tuple files.
#pragma once

#include <string_view>

#include "storage/records.h"

// New temporary results with rel1's attributes then rel2's: every pair, or
// the pairs for which condition holds. Nil for a nil operand, a condition
// too long to use, or a result that cannot be created.
relation* product(database* db, relation* rel1, relation* rel2, std::string_view result_name);
relation* join(database* db, relation* rel1, relation* rel2, std::string_view condition,
               std::string_view result_name);
