// product and join by nested loops over the two tuple files.
#pragma once

#include <string_view>

#include "ops/select.h"
#include "storage/records.h"

// New temporary results with rel1's attributes then rel2's: every pair, or
// the pairs for which condition holds. Nil for a nil operand, a condition
// too long to use, or a result that cannot be created.
relation* product(database* db, relation* rel1, relation* rel2, std::string_view result_name);
relation* join(database* db, relation* rel1, relation* rel2, std::string_view condition,
               std::string_view result_name);
// Takes a condition between the tuples of rel1 and rel2 apart into list, as
// the joins on a condition read it. False, with nothing made, for a
// condition too long to use or naming an attribute neither operand has
// (error 5); the attributes are not checked when an operand is nil.
bool join_condition(std::string_view condition, relation* rel1, relation* rel2,
                    condition_list& list);
