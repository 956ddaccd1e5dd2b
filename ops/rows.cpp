// Relations read into plain values, through the ordinary sequential scan.
// Results are made from an attribute list in one go and filled through one
// work tuple, so duplicates are dropped only by tuple_write, as for every
// other operator.
#include "ops/rows.h"

#include <cstdio>

#include "access/store.h"
#include "ops/datatype.h"
#include "ops/operators.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/errors.h"
#include "support/text.h"

namespace {

// A number in the one form that every way of writing it shares: 1, 1.0 and
// 1E0 give the same text, and so do 0 and -0.
std::string number_text(double number) {
  // Negative zero compares equal to 0, so this assignment turns it into plain 0; otherwise it
  // would print as "-0" and not match "0".
  if (number == 0) number = 0;
  char buffer[40];
  // Seventeen significant digits tell any two different doubles apart, so the texts are equal
  // exactly when the numbers are.
  std::snprintf(buffer, sizeof buffer, "%.17g", number);
  return buffer;
}

}  // namespace

std::vector<attribute_info> relation_attributes(relation* rel) {
  std::vector<attribute_info> out;
  if (rel == nullptr) return out;
  for (const field& f : rel->fields) out.push_back(attribute_info{f.name.str(), f.type});
  return out;
}

std::vector<row> relation_rows(relation* rel, long limit) {
  std::vector<row> out;
  // The limit is tested only after a row has been added, so without this early return a limit of 0
  // would still give one row.
  if (rel == nullptr || limit == 0) return out;
  tuple_scan* scan = scan_open(rel);
  for (tuple* t = scan_next(scan); t != nullptr; t = scan_next(scan)) {
    row values;
    // Slots count from 1 and row positions from 0: slot i lands at i - 1. A missing slot still
    // adds an empty text, which keeps later values in line with relation_attributes.
    for (int i = 1; i <= rel->attribute_count && i <= max_attributes; ++i)
      values.push_back(t->tdatum[i] != nullptr ? t->tdatum[i]->value.str() : std::string());
    out.push_back(std::move(values));
    if (limit > 0 && static_cast<long>(out.size()) >= limit) break;
  }
  scan_close(scan);
  return out;
}

long relation_cardinality(relation* rel) {
  long n = 0;
  if (rel == nullptr) return n;
  tuple_scan* scan = scan_open(rel);
  while (scan_next(scan) != nullptr) ++n;
  scan_close(scan);
  return n;
}

std::string row_text(const row& values) {
  std::string out = "(";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ", ";
    out += values[i];
  }
  return out + ")";
}

int attribute_position(const attribute_list& list, std::string_view name) {
  std::string wanted = upper_case(name);
  // Only the name sought is upper-cased, so a list name holding lower-case letters is never found.
  // The first of several equal names wins.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == wanted) return static_cast<int>(i);
  }
  return -1;
}

relation* create_result_from(database* db, const attribute_list& attributes,
                             std::string_view result_name, int name_length) {
  std::string name = result_name_or_random(result_name, name_length);
  if (static_cast<int>(attributes.size()) > max_attributes) {
    errorproc(16, "Current limit set to: " + std::to_string(max_attributes));
    return nullptr;
  }
  relation* result = relation_Create(db, name, true);
  if (result == nullptr) return nullptr;
  for (const attribute_info& a : attributes) field_write(result, a.name, a.type);
  relation_close_files(result);
  return result;
}

void write_row(tuple* work, const row& values) {
  if (work == nullptr) return;
  // Slots past the end of a short row keep what the previous write left in work, so a row needs
  // one value per attribute of the result.
  for (std::size_t i = 0; i < values.size() && i < static_cast<std::size_t>(max_attributes); ++i) {
    datum* d = work->tdatum[i + 1];
    if (d == nullptr || d->fld == nullptr) break;
    d->value = values[i];
  }
  file_pos position = 0;
  tuple_write(work, position);
}

bool match_key(const row& values, const match_columns& on, std::string& key) {
  key.clear();
  for (std::size_t k = 0; k < on.columns.size(); ++k) {
    const std::string& value = values[static_cast<std::size_t>(on.columns[k])];
    if (value.empty()) {
      // Drops the parts that earlier columns have already added.
      key.clear();
      return false;
    }
    double number = 0;
    std::string part;
    // A value in a numeric column that does not read as a number is keyed as text; the N and T
    // tags keep the two kinds apart.
    if (on.numeric[k] && text_to_number(value, number))
      part = "N" + number_text(number);
    else
      part = "T" + value;
    // The length marks where each part ends. The text values "aTb", "c" give "4:TaTb2:Tc" and "a",
    // "bTc" give "2:Ta4:TbTc"; without lengths both would be "TaTbTc".
    key += std::to_string(part.size()) + ":" + part;
  }
  // With no columns the key is empty yet the result is true, so all rows match one another.
  return true;
}

void shared_attributes(const attribute_list& list1, const attribute_list& list2, match_columns& on1,
                       match_columns& on2) {
  on1 = match_columns();
  on2 = match_columns();
  for (std::size_t i = 0; i < list1.size(); ++i) {
    // For lists A, B, C and C, A the columns become 0, 2 in on1 and 1, 0 in on2; entry k of both
    // names the same attribute, so keys built from either side are comparable.
    int j = attribute_position(list2, list1[i].name);
    if (j < 0) continue;
    bool numeric =
        list1[i].type == type_integer && list2[static_cast<std::size_t>(j)].type == type_integer;
    on1.columns.push_back(static_cast<int>(i));
    on1.numeric.push_back(numeric);
    on2.columns.push_back(j);
    on2.numeric.push_back(numeric);
  }
}

std::vector<tuple*> hold_tuples(relation* rel) {
  std::vector<tuple*> tuples;
  if (rel == nullptr) return tuples;
  tuple_scan* scan = scan_open(rel);
  while (scan_next(scan) != nullptr) tuples.push_back(scan_take(scan));
  scan_close(scan);
  return tuples;
}

void release_tuples(std::vector<tuple*>& tuples) {
  for (tuple*& t : tuples) tuple_dispose(t);
  tuples.clear();
}
