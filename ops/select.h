// select and the condition language it shares with the joins: comparisons of
// attributes, quoted literals and numbers joined by AND and OR, taken apart once per
// call into a list of at most 10 comparisons and combined strictly from left
// to right for every tuple or pair.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/records.h"

constexpr int max_comparisons = 10;

// How a comparison joins the next one, as split_condition reports it.
constexpr int connector_none = 0;
constexpr int connector_and = 1;
constexpr int connector_or = 2;

struct condition_entry {
  std::string text;                // the comparison text (at most 255 characters)
  int connector = connector_none;  // connector_*: joins it to the next entry
  bool result = true;              // the comparison's result for the tuple in hand
};

// One operand of a comparison as it is read for every pair: a value of
// tuple1 or tuple2 (by slot), or a fixed value.
struct compiled_operand {
  int side = 0;           // 0 the fixed value, 1 tuple1, 2 tuple2
  int slot = 0;           // the attribute's slot when side is 1 or 2
  std::string value;      // the fixed value when side is 0
  bool numeric = false;   // the fixed value reads as a number,
  double number = 0;      // which is this one
  std::uint8_t type = 0;  // the type compare_values is given
};

struct compiled_comparison {
  compiled_operand first, second;
  char comparison = 0;  // compare_values' character; 0 when the operator is unknown
};

struct condition_list {
  condition_entry entries[max_comparisons];  // entries[0..count-1], in condition order
  int count = 0;                             // entries in use
  bool too_long = false;                     // the condition held more comparisons than fit
  // The entries taken apart for pairs of tuples of these relations (whose
  // tuples are nil or not as given); made at the first pair and kept while
  // the pairs' relations stay the same.
  compiled_comparison compiled[max_comparisons];
  bool compiled_valid = false;
  const relation* compiled_rel1 = nullptr;
  const relation* compiled_rel2 = nullptr;
  bool compiled_nil1 = false;
  bool compiled_nil2 = false;
};

// Builds the list from a condition text; reports a condition that is too long.
void build_condition_list(std::string condition, condition_list& list);
// Reports error 5 ("what: NAME") once for every operand of the list that is
// neither a literal nor an attribute of the relation it names nor a number:
// an unqualified name, or one qualified with rel1's name, names rel1, any
// other qualifier rel2 (nil when there is no second operand). True when
// every operand is known.
bool condition_attributes_known(const condition_list& list, relation* rel1, relation* rel2,
                                std::string_view what);
// Evaluates every entry on (tuple1, tuple2) and combines left to right. The
// entries are taken apart once for a run of pairs of the same relations; with
// TRACE on every comparison is taken apart again, as its trace lines show.
bool condition_holds(condition_list& list, const tuple* tuple1, const tuple* tuple2);
// True when the list is one equality of an attribute of tuple1's relation
// and one of tuple2's (in either order), so that the pairs it holds for can
// be found by value: slot1 and slot2 are the attributes' slots, numeric
// whether the values compare as numbers. Takes the list apart for the pair.
bool condition_single_equality(condition_list& list, const tuple* tuple1, const tuple* tuple2,
                               int& slot1, int& slot2, bool& numeric);
// One comparison "operand operator operand" on the pair. An attribute
// operand names tuple1 unless it is qualified by another relation's name
// (then tuple2). False when the operator is missing or unknown.
bool evaluate(std::string text, const tuple* tuple1, const tuple* tuple2);
// Takes one comparison apart into its operands and operator code (-1 when
// there is none of the table), as evaluate does.
void split_comparison(std::string text, std::string& first, int& code, std::string& second);
// The value and type of an operand: a literal's text without its closing
// quote (untyped), else t's value of the attribute named operand, else an
// operand that reads as a number (untyped); empty and untyped when t is nil
// or has no such attribute.
void check_fld(std::string& value, const std::string& operand, const tuple* t, std::uint8_t& type);
// Takes the first operand (from the first letter or digit, as long as
// operand characters follow) out of text into out; out is empty when text
// holds no letter or digit.
void get_operand(std::string& out, std::string& text);
int get_comparison(std::string& text);  // -1 when no operator of the table

// A new temporary result of the tuples of rel for which condition holds; nil
// when the condition is too long or the result cannot be made.
relation* select(database* db, relation* rel, std::string_view condition,
                 std::string_view result_name);
