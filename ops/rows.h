// A relation read into plain values: its attributes (name and type, in
// order) and its tuples as rows of texts, for the tools that show, compare
// or translate whole relations rather than stream them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/records.h"

struct attribute_info {
  std::string name;       // as stored in the definition file
  std::uint8_t type = 0;  // type_string or type_integer
};

using row = std::vector<std::string>;  // one tuple's values, in attribute order

// The attributes of rel in order; empty for nil.
std::vector<attribute_info> relation_attributes(relation* rel);
// Up to limit tuples of rel in file order (all of them when limit is
// negative), each with one value per attribute; empty for nil.
std::vector<row> relation_rows(relation* rel, long limit = -1);
// The number of tuples of rel (0 for nil).
long relation_cardinality(relation* rel);
// "(v1, v2, ...)": a row as the tools show it.
std::string row_text(const row& values);
