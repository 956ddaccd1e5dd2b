// A relation read into plain values: its attributes (name and type, in
// order) and its tuples as rows of texts, for the tools that show, compare
// or translate whole relations rather than stream them, and for the
// operators that look at an operand more than once or in an order of their
// own (natural, semi- and anti-join, division, grouping, sorting): results
// created from an attribute list, rows written through a result's work
// tuple, and the match keys that say when values are equal.
//
// Two values match as the condition "=" finds them, INTEGER against INTEGER
// as numbers and everything else as text, with one difference: an empty
// value is a missing value and matches no value, not even another empty one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/records.h"

// One attribute of a relation as the tools and operators see it.
struct attribute_info {
  std::string name;       // as stored in the definition file
  std::uint8_t type = 0;  // type_string or type_integer
};

using row = std::vector<std::string>;  // one tuple's values, in attribute order
using attribute_list = std::vector<attribute_info>;

// The attributes of rel in order; empty for nil.
std::vector<attribute_info> relation_attributes(relation* rel);
// Up to limit tuples of rel in file order (all of them when limit is
// negative), each with one value per attribute; empty for nil.
std::vector<row> relation_rows(relation* rel, long limit = -1);
// The number of tuples of rel (0 for nil).
long relation_cardinality(relation* rel);
// "(v1, v2, ...)": a row as the tools show it.
std::string row_text(const row& values);

// Position of the attribute named name (upper-cased) in list, or -1.
int attribute_position(const attribute_list& list, std::string_view name);
// A new temporary result with these attributes, named result_name or at
// random with name_length characters. Nil, after error 16, when there are
// more than 55 attributes (nothing is made), or when the relation cannot be
// created (relation_Create reports why).
relation* create_result_from(database* db, const attribute_list& attributes,
                             std::string_view result_name, int name_length);
// Puts values into slots 1.. of work (a tuple of a result) and writes it; a
// tuple stored already is dropped by the result's hash table. Values beyond
// the result's attributes are not written; a nil work writes nothing.
void write_row(tuple* work, const row& values);
// The tuples of rel in file order, held in memory for an operator that goes
// through them once for every tuple of its other operand. The caller owns
// them and frees them with release_tuples, which empties the list.
std::vector<tuple*> hold_tuples(relation* rel);
void release_tuples(std::vector<tuple*>& tuples);

// Which columns of a row a match key is made of, and for each whether it
// compares as a number.
struct match_columns {
  std::vector<int> columns;   // positions in the row
  std::vector<bool> numeric;  // one per column: both sides are INTEGER
};
// The key under which values matches other rows on these columns: equal keys
// for matching values. False (key empty) when one of the values is empty,
// since such a row matches none. Every column of on must be a position in
// values.
bool match_key(const row& values, const match_columns& on, std::string& key);
// The attributes the two lists share by name: their positions in each list,
// in the first list's order, numeric where both are INTEGER.
void shared_attributes(const attribute_list& list1, const attribute_list& list2, match_columns& on1,
                       match_columns& on2);
