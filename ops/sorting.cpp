// SORT reads its operand once into memory, orders the rows with a stable
// sort and writes them in that order, so that the result's tuple file, and
// with it PRINT, shows them sorted.
#include "ops/sorting.h"

#include <algorithm>
#include <string>

#include "ops/datatype.h"
#include "ops/operators.h"
#include "storage/field.h"
#include "storage/tuple.h"
#include "support/errors.h"
#include "support/text.h"

namespace {

// The order class of a value of an INTEGER attribute: empty, number, text.
int integer_class(const std::string& value, double& number) {
  if (value.empty()) return 0;
  return text_to_number(value, number) ? 1 : 2;
}

// The class decides before the value, so ascending order puts empty values first, then numbers by
// size, then text. 9 comes before 10, and both before abc. Only two values of the same class go
// further, and two empty ones or two texts fall to text_compare.
int compare_integer_values(const std::string& a, const std::string& b) {
  double x = 0;
  double y = 0;
  int class_a = integer_class(a, x);
  int class_b = integer_class(b, y);
  if (class_a != class_b) return class_a < class_b ? -1 : 1;
  if (class_a == 1) return x < y ? -1 : (x > y ? 1 : 0);
  return text_compare(a, b);
}

}  // namespace

// Builds the keys in order of priority: NAME DESC AGE gives NAME descending, then AGE ascending.
// On false, keys may still hold those read before the bad word.
bool read_sort_keys(std::string_view text, const attribute_list& attributes,
                    std::vector<sort_key>& keys) {
  keys.clear();
  std::string list(text);
  for (std::string word = cut_word(list, ' '); !word.empty(); word = cut_word(list, ' ')) {
    std::string name = upper_case(word);
    // Tested before the attribute lookup, so an attribute called ASC or DESC cannot be a key.
    if (name == "ASC" || name == "DESC") {
      if (keys.empty()) {
        errorproc(24, "Sort: " + name);
        return false;
      }
      // Changes the latest key only; of several directions in a row the last one counts.
      keys.back().descending = name == "DESC";
      continue;
    }
    int column = attribute_position(attributes, name);
    if (column < 0) {
      errorproc(5, "Sort: " + name);
      return false;
    }
    keys.push_back({column, false});
  }
  if (keys.empty()) {
    errorproc(28, "Sort");
    return false;
  }
  return true;
}

relation* sort_by(database* db, relation* rel, std::string_view key_text,
                  std::string_view result_name) {
  if (rel == nullptr) return nullptr;
  attribute_list attributes = relation_attributes(rel);
  std::vector<sort_key> keys;
  if (!read_sort_keys(key_text, attributes, keys)) return nullptr;
  // Made only once the keys are accepted, so a bad key list leaves no result behind.
  relation* result = create_result_from(db, attributes, result_name, long_result_name);
  if (result == nullptr) return nullptr;

  std::vector<row> rows = relation_rows(rel);
  auto before = [&](const row& a, const row& b) {
    for (const sort_key& k : keys) {
      const std::string& x = a[static_cast<std::size_t>(k.column)];
      const std::string& y = b[static_cast<std::size_t>(k.column)];
      int order = attributes[static_cast<std::size_t>(k.column)].type == type_integer
                      ? compare_integer_values(x, y)
                      : text_compare(x, y);
      // Descending reverses the classes too: text first, empty values last. A tie passes to the
      // next key.
      if (order != 0) return k.descending ? order > 0 : order < 0;
    }
    // Rows equal on every key must give false both ways, as stable_sort requires; they then keep
    // their reading order, under DESC as well.
    return false;
  };
  std::stable_sort(rows.begin(), rows.end(), before);
  tuple* work = tuple_new(result);
  tuple_file_buffer(result);
  for (const row& r : rows) write_row(work, r);
  tuple_file_flush(result);
  tuple_dispose(work);
  return result;
}
