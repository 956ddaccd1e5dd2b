// What every relational operator shares: result relations (always temporary,
// named by the caller or "L" + random capitals), their attributes derived from
// the operands, the 55-attribute limit, combined tuples, and the services
// beside the operators: DUPLICATE, display of a relation, its first tuple's
// text. Duplicate result tuples are dropped only by tuple_write.
#pragma once

#include <string>
#include <string_view>

#include "storage/records.h"

// Result with rel's attributes (select, union, intersect, difference, duplicate).
// Results belong to db; nil when an operand is nil, or when the result
// cannot be created (relation_Create reports why).
relation* create_result_like(database* db, relation* rel, std::string_view result_name);
// Result with rel1's attributes then rel2's, a taken name becoming REL2.NAME.
relation* create_result_pair(database* db, relation* rel1, relation* rel2,
                             std::string_view result_name);
// Fills target (a tuple of the result) with tuple1's values followed by
// tuple2's.
void combine_into(const tuple* tuple1, const tuple* tuple2, tuple* target);
// Copies values slot by slot while the source slot has a definition.
void copy_values(const tuple* from, tuple* to);
// Writes a copy of every tuple of rel, in file order, through the work tuple
// of a result (duplicates are dropped by the result's hash table).
void write_copies(relation* rel, tuple* work);
// DUPLICATE: a new temporary result holding rel's attributes and tuples.
relation* duplicate_relation(database* db, relation* rel, std::string_view result_name);
// "Relation: " + name, the heading, every tuple; gives rel back (nil: error 12).
relation* display_relation(relation* rel);
// Values of the first tuple up to the first empty one, or "".
void first_tuple_text(relation* rel, std::string& text);
// The result name to use: the given one, or "L" + length - 1 random capitals.
std::string result_name_or_random(std::string_view result_name, int length);
// The lengths of random result names: results like one operand take the
// longer, results of two operands and projections the shorter.
constexpr int long_result_name = 8;
constexpr int short_result_name = 6;
