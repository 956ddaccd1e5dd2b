// select and the condition language it shares with the joins: comparisons of
// attributes and quoted literals joined by AND and OR, taken apart once per
// call into a list of at most 10 comparisons and combined strictly from left
// to right for every tuple or pair.
#pragma once

#include <string>
#include <string_view>

#include "storage/records.h"

constexpr int max_comparisons = 10;

struct condition_entry {
  std::string text;     // the comparison text (at most 255 characters)
  int connector = 0;    // 0 none, 1 AND, 2 OR: joins it to the next entry
  bool result = true;   // the comparison's result for the tuple in hand
};

struct condition_list {
  condition_entry entries[max_comparisons];
  int count = 0;        // entries in use
  bool too_long = false;  // the condition held more comparisons than fit
};

// Builds the list from a condition text; reports a condition that is too long.
void build_condition_list(std::string condition, condition_list& list);
// Evaluates every entry on (tuple1, tuple2) and combines left to right.
bool condition_holds(condition_list& list, const tuple* tuple1, const tuple* tuple2);
bool evaluate(std::string text, const tuple* tuple1, const tuple* tuple2);
void check_fld(std::string& value, const std::string& operand, const tuple* t, std::uint8_t& type);
void get_operand(std::string& out, std::string& text);
int get_comparison(std::string& text);  // -1 when no operator of the table

relation* select(database* db, relation* rel, std::string_view condition,
                 std::string_view result_name);
