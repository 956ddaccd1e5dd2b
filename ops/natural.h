// The operators that match tuples on the attributes their operands share by
// name: natural join, semi-join and anti-join (these two also on a
// condition, as JOIN takes one) and division. Shared values match as the
// rows module says: INTEGER against INTEGER as numbers, else as text, and an
// empty value never. Every result is a new temporary relation.
#pragma once

#include <string_view>

#include "storage/records.h"

// NJOIN: the pairs of tuples that agree on every shared attribute, with
// rel1's attributes and then rel2's that rel1 lacks (each shared one once,
// with rel1's type). No shared attribute: the product. Nil for a nil
// operand or a result that cannot be made.
relation* njoin(database* db, relation* rel1, relation* rel2, std::string_view result_name);
// SEMIJOIN and ANTIJOIN: the tuples of rel1 that have (have no) partner in
// rel2, with rel1's attributes. A blank condition asks for partners on the
// shared attributes (with none shared, every tuple of rel2 is a partner);
// otherwise a partner is a tuple for which the condition holds, named as in
// JOIN. Nil for a nil operand, a condition too long to use or naming an
// attribute neither operand has (error 5), or a result that cannot be made.
relation* semijoin(database* db, relation* rel1, relation* rel2, std::string_view condition,
                   std::string_view result_name);
relation* antijoin(database* db, relation* rel1, relation* rel2, std::string_view condition,
                   std::string_view result_name);
// DIVIDE: the tuples over rel1's attributes that rel2 lacks whose
// combination with every tuple of rel2 is in rel1; the projection of rel1 on
// those attributes when rel2 is empty. Error 9 naming both, and nil, when an
// attribute of rel2 is not rel1's or rel1 has no other attribute.
relation* divide(database* db, relation* rel1, relation* rel2, std::string_view result_name);
