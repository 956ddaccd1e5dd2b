// The outer joins: the pairs of a join with a condition, plus the tuples of
// one or both operands that have no partner, with empty values for the
// other operand's attributes. Results are new temporary relations whose
// attributes are named as the product's.
#pragma once

#include <string_view>

#include "storage/records.h"

// LEFTJOIN keeps rel1's unmatched tuples, RIGHTJOIN rel2's, FULLJOIN both.
// The condition is read as JOIN reads it; a blank one holds for every pair.
// Nil for a nil operand, a condition too long to use or naming an attribute
// neither operand has (error 5), or a result that cannot be made.
relation* leftjoin(database* db, relation* rel1, relation* rel2, std::string_view condition,
                   std::string_view result_name);
relation* rightjoin(database* db, relation* rel1, relation* rel2, std::string_view condition,
                    std::string_view result_name);
relation* fulljoin(database* db, relation* rel1, relation* rel2, std::string_view condition,
                   std::string_view result_name);
