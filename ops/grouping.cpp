// GROUP. The parameter is read completely, and every name checked, before
// anything is made. The operand is then read once: each tuple goes to its
// group, found by the exact texts of its grouping values (as the result's
// set semantics tell tuples apart), and adds to that group's accumulators.
// Sums are kept exactly in 64 bits while every value is a whole number and
// nothing overflows, and as floating point numbers from then on.
#include "ops/grouping.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "ops/datatype.h"
#include "ops/operators.h"
#include "storage/field.h"
#include "storage/tuple.h"
#include "support/errors.h"
#include "support/text.h"

namespace {

bool is_separator(char c) {
  return c == ' ' || c == '(' || c == ')' || c == ',' || c == ';';
}

// The words and brackets of one aggregate: "SUM(SAL) AS T" gives SUM, (,
// SAL, ), AS, T.
std::vector<std::string> tokens_of(std::string_view text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '(' || c == ')') {
      tokens.emplace_back(1, c);
      ++i;
    } else if (is_separator(c)) {
      ++i;
    } else {
      std::size_t start = i;
      while (i < text.size() && !is_separator(text[i])) ++i;
      tokens.push_back(upper_case(text.substr(start, i - start)));
    }
  }
  return tokens;
}

// The pieces of text between separators (blanks and commas for the
// grouping list); empty pieces are dropped.
std::vector<std::string> split(std::string_view text, std::string_view separators) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) end = text.size();
    std::string piece(text.substr(start, end - start));
    trim_leading(piece);
    trim_trailing(piece);
    if (!piece.empty()) pieces.push_back(piece);
    start = end + 1;
  }
  return pieces;
}

// Aggregates are separated by commas outside brackets.
std::vector<std::string> split_aggregates(std::string_view text) {
  std::vector<std::string> pieces;
  std::string piece;
  int depth = 0;
  for (char c : text) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth <= 0) {
      pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  pieces.push_back(piece);
  std::vector<std::string> kept;
  for (std::string& p : pieces) {
    trim_leading(p);
    trim_trailing(p);
    if (!p.empty()) kept.push_back(p);
  }
  return kept;
}

bool function_named(const std::string& word, aggregate_function& function) {
  static const struct {
    const char* word;
    aggregate_function function;
  } functions[] = {
      {"COUNT", aggregate_function::count}, {"SUM", aggregate_function::sum},
      {"MIN", aggregate_function::min},     {"MAX", aggregate_function::max},
      {"AVG", aggregate_function::avg},
  };
  for (const auto& f : functions) {
    if (word == f.word) {
      function = f.function;
      return true;
    }
  }
  return false;
}

bool unreadable(const std::string& item) {
  errorproc(24, "Group: " + item + " is no aggregate such as SUM(A) AS T");
  return false;
}

// One aggregate: FUNCTION [ ( ATTRIBUTE ) ] AS NAME.
bool read_aggregate(const std::string& item, const attribute_list& attributes,
                    aggregate_item& aggregate) {
  std::vector<std::string> t = tokens_of(item);
  if (t.empty() || !function_named(t[0], aggregate.function)) return unreadable(item);
  std::size_t next = 1;
  aggregate.column = -1;
  if (next < t.size() && t[next] == "(") {
    if (next + 2 >= t.size() || t[next + 2] != ")" || t[next + 1] == ")") return unreadable(item);
    aggregate.column = attribute_position(attributes, t[next + 1]);
    if (aggregate.column < 0) {
      errorproc(5, "Group: " + t[next + 1]);
      return false;
    }
    next += 3;
  }
  if (next + 2 != t.size() || t[next] != "AS" || t[next + 1] == "(" || t[next + 1] == ")")
    return unreadable(item);
  aggregate.name = bstr<25>(t[next + 1]).str();
  if (aggregate.column < 0 && aggregate.function != aggregate_function::count)
    return unreadable(item);
  bool summed = aggregate.function == aggregate_function::sum ||
                aggregate.function == aggregate_function::avg;
  if (summed && attributes[static_cast<std::size_t>(aggregate.column)].type != type_integer) {
    errorproc(9, "Group: " + item + " needs an INTEGER attribute");
    return false;
  }
  return true;
}

// What one aggregate has gathered for one group.
struct accumulator {
  long count = 0;          // values taken (tuples, for COUNT alone)
  bool exact = true;       // the sum is held in whole
  long long whole = 0;     // the sum while exact
  double real = 0;         // the sum once no longer exact
  std::string best;        // MIN or MAX so far, as written
  double best_number = 0;  // its number, for an INTEGER attribute
};

// A whole number (after leading blanks) of at most 18 digits, which a long
// long sums exactly.
bool is_exact_whole(const std::string& value) {
  std::size_t i = value.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  if (value[i] == '+' || value[i] == '-') ++i;
  if (i == value.size() || value.size() - i > 18) return false;
  for (; i < value.size(); ++i)
    if (value[i] < '0' || value[i] > '9') return false;
  return true;
}

void add_to_sum(accumulator& a, const std::string& value, double number) {
  long long term = 0;
  if (a.exact && is_exact_whole(value)) {
    term = std::stoll(value);
    long long sum = 0;
    if (!__builtin_add_overflow(a.whole, term, &sum)) {
      a.whole = sum;
      return;
    }
  }
  if (a.exact) {
    a.real = static_cast<double>(a.whole);
    a.exact = false;
  }
  a.real += number;
}

void add_value(accumulator& a, const aggregate_item& aggregate, std::uint8_t type,
               const std::string& value) {
  if (aggregate.column < 0) {
    ++a.count;
    return;
  }
  if (value.empty()) return;
  double number = 0;
  if (type == type_integer && aggregate.function != aggregate_function::count &&
      !text_to_number(value, number)) {
    errorproc(35, "Group: " + value);
    return;
  }
  switch (aggregate.function) {
    case aggregate_function::count:
      break;
    case aggregate_function::sum:
    case aggregate_function::avg:
      add_to_sum(a, value, number);
      break;
    case aggregate_function::min:
    case aggregate_function::max: {
      bool wanted_below = aggregate.function == aggregate_function::min;
      int order = type == type_integer
                      ? (number < a.best_number ? -1 : (number > a.best_number ? 1 : 0))
                      : text_compare(value, a.best);
      if (a.count == 0 || (wanted_below ? order < 0 : order > 0)) {
        a.best = value;
        a.best_number = number;
      }
      break;
    }
  }
  ++a.count;
}

std::string real_text(double number) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", number);
  return buffer;
}

// The whole number nearest to sum / count, halves away from zero.
long long rounded_quotient(long long sum, long count) {
  long long quotient = sum / count;
  long long remainder = sum % count;
  long long twice = remainder < 0 ? -2 * remainder : 2 * remainder;
  if (twice >= count) quotient += sum < 0 ? -1 : 1;
  return quotient;
}

std::string result_value(const accumulator& a, const aggregate_item& aggregate) {
  if (aggregate.function == aggregate_function::count) return std::to_string(a.count);
  if (a.count == 0) return "";
  switch (aggregate.function) {
    case aggregate_function::sum:
      return a.exact ? std::to_string(a.whole) : real_text(a.real);
    case aggregate_function::avg:
      if (a.exact) return std::to_string(rounded_quotient(a.whole, a.count));
      return real_text(std::round(a.real / static_cast<double>(a.count)));
    default:
      return a.best;
  }
}

// One group: its grouping values and an accumulator per aggregate.
struct group_entry {
  row values;  // the grouping attributes' values, in the order they were asked for
  std::vector<accumulator> totals;  // one per aggregate, in the order they were asked for
};

std::string group_key(const row& values) {
  std::string key;
  for (const std::string& v : values) key += std::to_string(v.size()) + ":" + v;
  return key;
}

}  // namespace

bool read_grouping(std::string_view text, const attribute_list& attributes,
                   grouping_request& request) {
  request = grouping_request();
  std::size_t semicolon = text.find(';');
  std::string_view grouping = semicolon == std::string_view::npos ? "" : text.substr(0, semicolon);
  std::string_view aggregates =
      semicolon == std::string_view::npos ? text : text.substr(semicolon + 1);
  std::vector<std::string> names;
  for (const std::string& word : split(grouping, " ,")) {
    int column = attribute_position(attributes, word);
    if (column < 0) {
      errorproc(5, "Group: " + upper_case(word));
      return false;
    }
    request.grouping.push_back(column);
    names.push_back(attributes[static_cast<std::size_t>(column)].name);
  }
  for (const std::string& item : split_aggregates(aggregates)) {
    aggregate_item a;
    if (!read_aggregate(item, attributes, a)) return false;
    request.aggregates.push_back(a);
    names.push_back(a.name);
  }
  if (names.empty()) {
    errorproc(28, "Group: " + std::string(text));
    return false;
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (names[i] == names[j]) {
        errorproc(24, "Group: attribute " + names[i] + " given twice");
        return false;
      }
    }
  }
  return true;
}

attribute_list group_attributes(const grouping_request& request, const attribute_list& attributes) {
  attribute_list out;
  for (int column : request.grouping) out.push_back(attributes[static_cast<std::size_t>(column)]);
  for (const aggregate_item& a : request.aggregates) {
    bool own_type = a.function == aggregate_function::min || a.function == aggregate_function::max;
    std::uint8_t type =
        own_type ? attributes[static_cast<std::size_t>(a.column)].type : type_integer;
    out.push_back({a.name, type});
  }
  return out;
}

relation* group_by(database* db, relation* rel, std::string_view parameter_text,
                   std::string_view result_name) {
  if (rel == nullptr) return nullptr;
  attribute_list attributes = relation_attributes(rel);
  grouping_request request;
  if (!read_grouping(parameter_text, attributes, request)) return nullptr;
  relation* result =
      create_result_from(db, group_attributes(request, attributes), result_name, short_result_name);
  if (result == nullptr) return nullptr;

  std::vector<group_entry> groups;
  std::unordered_map<std::string, std::size_t> known;
  for (const row& r : relation_rows(rel)) {
    row values;
    for (int column : request.grouping) values.push_back(r[static_cast<std::size_t>(column)]);
    auto [at, added] = known.emplace(group_key(values), groups.size());
    if (added) groups.push_back({values, std::vector<accumulator>(request.aggregates.size())});
    group_entry& g = groups[at->second];
    for (std::size_t k = 0; k < request.aggregates.size(); ++k) {
      const aggregate_item& a = request.aggregates[k];
      std::uint8_t type =
          a.column < 0 ? type_string : attributes[static_cast<std::size_t>(a.column)].type;
      add_value(g.totals[k], a, type, a.column < 0 ? std::string() : r[a.column]);
    }
  }
  // Without grouping attributes the whole relation is one group, even empty.
  if (request.grouping.empty() && groups.empty())
    groups.push_back({row(), std::vector<accumulator>(request.aggregates.size())});

  tuple* work = tuple_new(result);
  tuple_file_buffer(result);
  for (const group_entry& g : groups) {
    row out = g.values;
    for (std::size_t k = 0; k < request.aggregates.size(); ++k)
      out.push_back(result_value(g.totals[k], request.aggregates[k]));
    write_row(work, out);
  }
  tuple_file_flush(result);
  tuple_dispose(work);
  return result;
}
