// GROUP: one tuple per distinct combination of values of the grouping
// attributes (one tuple for the whole relation when there are none), with
// aggregates over each group. The parameter reads
//     grouping attributes ; aggregate, aggregate, ...
// each aggregate "COUNT AS name", "COUNT(A) AS name" or "F(A) AS name" with F
// one of SUM, MIN, MAX, AVG. Without ";" the whole parameter is the
// aggregate list, so "(R) GROUP (A)" is refused: "(R) GROUP (A;)" groups
// without aggregates. Empty values are missing values: aggregates pass them
// over, and an aggregate with no value left is empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ops/rows.h"
#include "storage/records.h"

enum class aggregate_function { count, sum, min, max, avg };

// One aggregate of a GROUP parameter.
struct aggregate_item {
  aggregate_function function = aggregate_function::count;  // what it computes
  int column = -1;   // the attribute's position in the operand; -1 for COUNT alone
  std::string name;  // the result attribute's name
};

// A GROUP parameter as read against the operand's attributes.
struct grouping_request {
  std::vector<int> grouping;               // positions of the grouping attributes
  std::vector<aggregate_item> aggregates;  // in the order written
};

// Reads the parameter against the operand's attributes. False after an
// error: 5 for an unknown attribute, 9 for SUM or AVG of a STRING
// attribute, 24 for an aggregate that cannot be read or a result name given
// twice, 28 when the result would have no attribute.
bool read_grouping(std::string_view text, const attribute_list& attributes,
                   grouping_request& request);
// The result's attributes: the grouping attributes with their types, then
// one per aggregate: INTEGER for COUNT, SUM and AVG, the attribute's own
// type for MIN and MAX.
attribute_list group_attributes(const grouping_request& request, const attribute_list& attributes);

// A new temporary result of the groups of rel in the order of their first
// tuples. COUNT counts the tuples (COUNT(A) those with a value of A); SUM
// is exact for whole numbers; AVG is rounded to a whole number, halves away
// from zero; MIN and MAX compare INTEGER values as numbers and STRING
// values as text. A value of an INTEGER attribute that is no number gives
// error 35 and is passed over. Nil after an error in the parameter (nothing
// is made), for a nil rel, or when the result cannot be made.
relation* group_by(database* db, relation* rel, std::string_view parameter_text,
                   std::string_view result_name);
