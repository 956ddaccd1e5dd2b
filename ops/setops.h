// union, intersect and difference of two compatible relations (same number of
// attributes, every name of the first among the second's). Results take the
// second operand's attributes; tuples are matched by their keys.
#pragma once

#include <string_view>

#include "storage/records.h"

bool union_compatible(relation* rel1, relation* rel2);
relation* union_(database* db, relation* rel1, relation* rel2, std::string_view result_name);
relation* intersect(database* db, relation* rel1, relation* rel2, std::string_view result_name);
relation* difference(database* db, relation* rel1, relation* rel2, std::string_view result_name);
