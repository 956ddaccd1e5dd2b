// select and the condition language shared with the joins. A condition is
// taken apart once per call into a list of comparisons, each with the
// connector found after it; for every tuple (or pair) every comparison is
// evaluated and the results are combined strictly from left to right, with no
// precedence and no short cut. The split takes the bracket groups in text
// order and finds every AND of the condition before any OR, so the connectors
// are not always those written between two comparisons: that is the
// language's rule, and conditions are written for it.
#include "ops/select.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "access/index.h"
#include "access/store.h"
#include "ops/datatype.h"
#include "ops/operators.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/settings.h"
#include "support/text.h"

namespace {

struct comparison_entry {
  const char* text;  // the operator as written
  char code;         // the character compare_values takes
};

// Searched from the top; the index is the comparison code.
const comparison_entry comparison_table[] = {
    {"<", '<'}, {"<=", 'L'}, {"=", '='}, {">=", 'G'}, {">", '>'}, {"<>", 'N'},
};
constexpr int comparison_count = static_cast<int>(std::size(comparison_table));

bool is_letter_or_digit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool is_operand_char(char c) {
  return is_letter_or_digit(c) || c == ' ' || c == '_' || c == '-' || c == '\'' || c == '"' ||
         c == '.';
}

bool is_quote(char c) {
  return c == '\'' || c == '"';
}

bool is_literal(const std::string& operand) {
  return !operand.empty() && is_quote(operand.back());
}

// An unquoted operand that reads as a number, such as 3000 or 9.99.
bool is_number(const std::string& operand) {
  double number = 0;
  return !operand.empty() && text_to_number(operand, number);
}

bool is_blank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// Name of the relation a tuple belongs to (its first slot's), or "".
std::string tuple_relation_name(const tuple* t) {
  if (t == nullptr || t->tdatum[1] == nullptr || t->tdatum[1]->rel == nullptr) return "";
  return relation_name(t->tdatum[1]->rel);
}

// Whether t (nil: none) has an attribute of the upper-cased name.
bool tuple_has(const tuple* t, const std::string& name) {
  std::string wanted = upper_case(name);
  for (int i = 1; t != nullptr && i <= max_attributes; ++i) {
    const datum* d = t->tdatum[i];
    if (d == nullptr || d->fld == nullptr) break;
    if (d->fld->name == wanted) return true;
  }
  return false;
}

// Whether rel (nil: none) has an attribute of the name.
bool relation_has(relation* rel, const std::string& name) {
  return field_find(rel, name) != nullptr;
}

// Removes a qualifier from an attribute operand and says which tuple it names:
// a qualifier equal to tuple1's relation name, or none, gives tuple1; any
// other qualifier gives tuple2, unless only tuple1 has an attribute of the
// whole name (a product's or join's result has such names, like DEPT.NAME).
// A number's point is no qualifier.
const tuple* operand_tuple(std::string& operand, const tuple* tuple1, const tuple* tuple2,
                           bool traced) {
  std::size_t point = operand.find('.');
  if (is_literal(operand) || point == std::string::npos || is_number(operand)) {
    if (traced) trace("evaluate: rel name");
    return tuple1;
  }
  if (traced) trace("evaluate: dot delimited");
  std::string qualifier = operand.substr(0, point);
  std::string attribute = operand.substr(point + 1);
  if (qualifier != tuple_relation_name(tuple1) && !tuple_has(tuple2, attribute) &&
      tuple_has(tuple1, operand))
    return tuple1;
  operand = attribute;
  return qualifier == tuple_relation_name(tuple1) ? tuple1 : tuple2;
}

// Position of the first letter or digit of text, or its length when none.
std::size_t operand_start(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && !is_letter_or_digit(text[i])) ++i;
  return i;
}

// The relation an attribute operand names, as operand_tuple finds its tuple
// (rel2 is nil in a select); the qualifier is removed from name.
relation* operand_relation(std::string& name, relation* rel1, relation* rel2) {
  std::size_t point = name.find('.');
  if (point == std::string::npos) return rel1;
  std::string qualifier = name.substr(0, point);
  std::string attribute = name.substr(point + 1);
  bool own = rel1 != nullptr && qualifier == relation_name(rel1);
  if (!own && !relation_has(rel2, attribute) && relation_has(rel1, name)) return rel1;
  name = attribute;
  return own ? rel1 : rel2;
}

// True when the operand is a literal, an empty operand, an attribute of the
// relation it names, or else a number.
bool operand_known(const std::string& operand, relation* rel1, relation* rel2) {
  if (operand.empty() || is_literal(operand)) return true;
  std::string name = operand;
  relation* owner = is_number(operand) ? rel1 : operand_relation(name, rel1, rel2);
  return relation_has(owner, name) || is_number(operand);
}

void take_first_operand(std::string& text, std::string& first) {
  // Whatever stands before the first operand (the opening quote and sign of a
  // literal written first) goes with it, so that the operator follows
  // directly. Skipped text holding an operator character is left alone: there
  // the operand is missing and the operator stands first.
  std::size_t skipped = operand_start(text);
  bool drop_skipped = skipped < text.size() && text.find_first_of("<=>") >= skipped;
  get_operand(first, text);
  if (drop_skipped) text.erase(0, skipped);
  trim_trailing(first);
}

}  // namespace

void get_operand(std::string& out, std::string& text) {
  std::size_t start = operand_start(text);
  if (start == text.size()) {
    out.clear();
    return;
  }
  std::size_t end = start;
  while (end < text.size() && is_operand_char(text[end])) ++end;
  out = text.substr(start, end - start);
  text.erase(start, end - start);
}

int get_comparison(std::string& text) {
  std::size_t end = 0;
  while (end < text.size() && (text[end] == '<' || text[end] == '=' || text[end] == '>')) ++end;
  std::string run = text.substr(0, end);
  text.erase(0, end);
  for (int code = 0; code < comparison_count; ++code) {
    if (run == comparison_table[code].text) return code;
  }
  return -1;
}

void check_fld(std::string& value, const std::string& operand, const tuple* t, std::uint8_t& type) {
  type = type_untyped;
  value.clear();
  if (is_literal(operand)) {
    value = operand.substr(0, operand.size() - 1);
    return;
  }
  trace("check_fld: Find field");
  int slot = t == nullptr ? 0 : tff(t, operand);
  trace("check_fld: done");
  if (slot == 0) {
    trace("check_fld: No field found");
    if (is_number(operand)) value = operand;
    return;
  }
  value = t->tdatum[slot]->value.str();
  type = t->tdatum[slot]->fld->type;
}

void split_comparison(std::string text, std::string& first, int& code, std::string& second) {
  trim_leading(text);
  trim_trailing(text);
  take_first_operand(text, first);
  code = get_comparison(text);
  get_operand(second, text);
  trim_trailing(second);
}

bool evaluate(std::string text, const tuple* tuple1, const tuple* tuple2) {
  trace("evaluate: entered");
  bool result = false;
  trace("evaluate: preparation...");
  trim_leading(text);
  trim_trailing(text);
  trace("evaluate: prep done.");

  std::string first;
  take_first_operand(text, first);
  trace("evaluate: determine field definition");
  const tuple* first_tuple = operand_tuple(first, tuple1, tuple2, true);
  trace("evaluate: done");

  trace("evaluate: get operator");
  int code = get_comparison(text);
  trace("evaluate: done");

  std::string second;
  get_operand(second, text);
  trim_trailing(second);
  trace("Determine 2nd field");
  const tuple* second_tuple = operand_tuple(second, tuple1, tuple2, false);
  trace("evaluate: done");

  std::string value1;
  std::string value2;
  std::uint8_t type1 = type_untyped;
  std::uint8_t type2 = type_untyped;
  check_fld(value1, first, first_tuple, type1);
  check_fld(value2, second, second_tuple, type2);

  trace("evaluate: do operation...");
  if (code >= 0 && code < comparison_count) {
    result = compare_values(value1, value2, type1, type2, comparison_table[code].code);
  }
  trace("evaluate: Done");
  return result;
}

bool condition_attributes_known(const condition_list& list, relation* rel1, relation* rel2,
                                std::string_view what) {
  std::vector<std::string> unknown;
  for (int i = 0; i < list.count; ++i) {
    std::string operands[2];
    int code = -1;
    split_comparison(list.entries[i].text, operands[0], code, operands[1]);
    for (const std::string& operand : operands) {
      if (operand_known(operand, rel1, rel2)) continue;
      if (std::find(unknown.begin(), unknown.end(), operand) != unknown.end()) continue;
      unknown.push_back(operand);
      errorproc(5, std::string(what) + ": " + operand);
    }
  }
  return unknown.empty();
}

void build_condition_list(std::string condition, condition_list& list) {
  list = condition_list();
  for (;;) {
    int code = 0;
    std::string part = split_condition(condition, code);
    if (is_blank(part)) break;
    if (list.count == max_comparisons) {
      list.too_long = true;
      errorproc(16, "Current limit set to: 10 comparisons in a condition");
      break;
    }
    condition_entry& entry = list.entries[list.count++];
    entry.text = text255(part).str();
    entry.connector = code;
    entry.result = true;
  }
}

namespace {

// What check_fld finds for the operand on the pair, as a compiled operand.
compiled_operand compile_operand(const std::string& operand, const tuple* t, const tuple* tuple1) {
  compiled_operand c;
  c.type = type_untyped;
  if (is_literal(operand)) {
    c.value = operand.substr(0, operand.size() - 1);
    c.numeric = text_to_number(c.value, c.number);
    return c;
  }
  int slot = t == nullptr ? 0 : tff(t, operand);
  if (slot == 0) {
    if (is_number(operand)) c.value = operand;
    c.numeric = text_to_number(c.value, c.number);
    return c;
  }
  c.side = t == tuple1 ? 1 : 2;
  c.slot = slot;
  c.type = t->tdatum[slot]->fld->type;
  return c;
}

// Takes one comparison apart as evaluate does, for pairs like this one.
compiled_comparison compile_comparison(const std::string& text, const tuple* tuple1,
                                       const tuple* tuple2) {
  std::string first, second;
  int code = -1;
  split_comparison(text, first, code, second);
  const tuple* first_tuple = operand_tuple(first, tuple1, tuple2, false);
  const tuple* second_tuple = operand_tuple(second, tuple1, tuple2, false);
  compiled_comparison c;
  c.first = compile_operand(first, first_tuple, tuple1);
  c.second = compile_operand(second, second_tuple, tuple1);
  if (code >= 0 && code < comparison_count) c.comparison = comparison_table[code].code;
  return c;
}

void compile_list(condition_list& list, const tuple* tuple1, const tuple* tuple2) {
  const relation* rel1 = relation_of(tuple1);
  const relation* rel2 = relation_of(tuple2);
  if (list.compiled_valid && list.compiled_rel1 == rel1 && list.compiled_rel2 == rel2 &&
      list.compiled_nil1 == (tuple1 == nullptr) && list.compiled_nil2 == (tuple2 == nullptr))
    return;
  for (int i = 0; i < list.count; ++i)
    list.compiled[i] = compile_comparison(list.entries[i].text, tuple1, tuple2);
  list.compiled_valid = true;
  list.compiled_rel1 = rel1;
  list.compiled_rel2 = rel2;
  list.compiled_nil1 = tuple1 == nullptr;
  list.compiled_nil2 = tuple2 == nullptr;
}

std::string_view operand_value(const compiled_operand& c, const tuple* tuple1,
                               const tuple* tuple2) {
  if (c.side == 0) return c.value;
  const tuple* t = c.side == 1 ? tuple1 : tuple2;
  return t->tdatum[c.slot]->value.str();
}

// An operand compared as a number: its value read as one (error 35 when it
// is none), a fixed value's read once at compile time.
bool operand_number(const compiled_operand& c, const tuple* tuple1, const tuple* tuple2,
                    double& number) {
  if (c.side == 0) {
    number = c.number;
    return true;
  }
  return number_of_value(operand_value(c, tuple1, tuple2), number);
}

bool compiled_holds(const compiled_comparison& c, const tuple* tuple1, const tuple* tuple2) {
  if (c.comparison == 0) return false;
  // A fixed operand that is a number met by a numeric one: only the tuple's
  // value is read as a number for each pair.
  bool fixed_number =
      (c.first.side == 0 && c.first.numeric) || (c.second.side == 0 && c.second.numeric);
  if (fixed_number && (c.first.side != 0 || c.first.numeric) &&
      (c.second.side != 0 || c.second.numeric) &&
      comparison_type(c.first.type, c.second.type) == type_integer) {
    double number1 = 0;
    double number2 = 0;
    if (!operand_number(c.first, tuple1, tuple2, number1)) return false;
    if (!operand_number(c.second, tuple1, tuple2, number2)) return false;
    return compare_numbers(number1, number2, c.comparison);
  }
  return compare_values(operand_value(c.first, tuple1, tuple2),
                        operand_value(c.second, tuple1, tuple2), c.first.type, c.second.type,
                        c.comparison);
}

}  // namespace

bool condition_single_equality(condition_list& list, const tuple* tuple1, const tuple* tuple2,
                               int& slot1, int& slot2, bool& numeric) {
  if (list.count != 1 || tuple1 == nullptr || tuple2 == nullptr) return false;
  compile_list(list, tuple1, tuple2);
  const compiled_comparison& c = list.compiled[0];
  if (c.comparison != '=' || c.first.side == 0 || c.second.side == 0 ||
      c.first.side == c.second.side)
    return false;
  const compiled_operand& one = c.first.side == 1 ? c.first : c.second;
  const compiled_operand& two = c.first.side == 1 ? c.second : c.first;
  slot1 = one.slot;
  slot2 = two.slot;
  numeric = one.type == type_integer && two.type == type_integer;
  return true;
}

bool condition_holds(condition_list& list, const tuple* tuple1, const tuple* tuple2) {
  if (settings.trace) {
    for (int i = 0; i < list.count; ++i)
      list.entries[i].result = evaluate(list.entries[i].text, tuple1, tuple2);
  } else {
    compile_list(list, tuple1, tuple2);
    for (int i = 0; i < list.count; ++i)
      list.entries[i].result = compiled_holds(list.compiled[i], tuple1, tuple2);
  }
  if (list.count == 0) return true;
  bool acc = list.entries[0].result;
  for (int i = 1; i < list.count; ++i) {
    int connector = list.entries[i - 1].connector;
    if (connector == connector_and) acc = acc && list.entries[i].result;
    if (connector == connector_or) acc = acc || list.entries[i].result;
  }
  return acc;
}

relation* select(database* db, relation* rel, std::string_view condition,
                 std::string_view result_name) {
  trace("Select.");
  // The condition is checked before anything is created, so that a condition
  // that cannot be used leaves no result behind.
  condition_list list;
  build_condition_list(std::string(condition), list);
  if (list.too_long) return nullptr;
  if (rel != nullptr && !condition_attributes_known(list, rel, nullptr, "Select")) return nullptr;

  relation* result = create_result_like(db, rel, result_name);
  if (result == nullptr) return nullptr;

  trace("Select: starting...");
  tuple_file_buffer(result);
  tuple_scan* scan = scan_open(rel);
  tuple* t = scan_next(scan);
  tuple* work = tuple_new(result);
  bool indexed = index_find(index_list, result->name.str()) != nullptr;
  trace("select: Resetting values.");
  trace("select: get expressions.");
  trace("Done getting expressions");

  while (t != nullptr) {
    trace("select: tuple is valid");
    trace("select: evaluate expression");
    bool passes = condition_holds(list, t, nullptr);
    trace("select: done evaluation");
    if (passes) {
      trace("select: Output tuple");
      std::string_view stored;
      bool as_read = scan_stored_line_for(scan, work, stored);
      // Written as read, the tuple's values are wanted only by an index.
      if (!as_read || indexed) copy_values(t, work);
      trace("select: write tuple");
      file_pos position = 0;
      if (as_read)
        tuple_write_stored(work, stored, position);
      else
        tuple_write(work, position);
      trace("select: done write tuple");
    }
    trace("select: reading next tuple...");
    t = scan_next(scan);
    trace("select: read next tuple.");
  }
  trace("select: Tidying up...");
  scan_close(scan);
  tuple_dispose(work);
  tuple_file_flush(result);
  return result;
}
