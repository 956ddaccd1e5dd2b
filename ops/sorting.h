// SORT: a new relation with the tuples of its operand stored in the order
// of a list of attributes, each ascending or, followed by DESC, descending
// (ASC may be written). INTEGER attributes order as numbers, STRING ones as
// text by character code. Within an INTEGER attribute an empty value comes
// first and a value that is no number after all numbers, in text order; DESC
// reverses all of it. Tuples that agree on every listed attribute keep their
// operand's order.
#pragma once

#include <string_view>
#include <vector>

#include "ops/rows.h"
#include "storage/records.h"

struct sort_key {
  int column = 0;           // position of the attribute in the operand
  bool descending = false;  // DESC was given
};

// Reads the attribute list. False after error 5 (unknown attribute), 24 (a
// direction word with no attribute before it) or 28 (no attribute).
bool read_sort_keys(std::string_view text, const attribute_list& attributes,
                    std::vector<sort_key>& keys);
// The new temporary result; nil after an error in the list (nothing is
// made), for a nil rel, or when the result cannot be made.
relation* sort_by(database* db, relation* rel, std::string_view keys, std::string_view result_name);
