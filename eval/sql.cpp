// SQL text. The table statements take the column types from the values
// actually stored, so that every INSERT loads into its column as it stands
// in both of the usual command-line clients.
#include "eval/sql.h"

#include <cstdlib>

#include "ops/datatype.h"
#include "ops/rows.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "storage/tuple.h"

namespace {

// Words that cannot stand unquoted as a table or column name.
const char* const reserved_words[] = {
    "ALL",          "AND",          "ANY",          "AS",      "ASC",        "BETWEEN", "BY",
    "CASE",         "CAST",         "CHECK",        "COLUMN",  "CONSTRAINT", "CREATE",  "CROSS",
    "CURRENT_DATE", "CURRENT_TIME", "CURRENT_USER", "DEFAULT", "DELETE",     "DESC",    "DISTINCT",
    "DROP",         "ELSE",         "END",          "EXCEPT",  "EXISTS",     "FALSE",   "FOR",
    "FOREIGN",      "FROM",         "FULL",         "GROUP",   "HAVING",     "IN",      "INNER",
    "INSERT",       "INTERSECT",    "INTO",         "IS",      "JOIN",       "KEY",     "LEFT",
    "LIKE",         "LIMIT",        "NATURAL",      "NOT",     "NULL",       "OFFSET",  "ON",
    "OR",           "ORDER",        "OUTER",        "PRIMARY", "REFERENCES", "RIGHT",   "SELECT",
    "SET",          "TABLE",        "THEN",         "TO",      "TRUE",       "UNION",   "UNIQUE",
    "UPDATE",       "USER",         "USING",        "VALUES",  "WHEN",       "WHERE",   "WITH",
};

bool is_plain_word(std::string_view name) {
  if (name.empty() || !((name[0] >= 'A' && name[0] <= 'Z') || name[0] == '_')) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  for (const char* w : reserved_words)
    if (name == w) return false;
  return true;
}

bool is_int32(std::string_view value) {
  std::size_t i = (!value.empty() && (value[0] == '+' || value[0] == '-')) ? 1 : 0;
  if (i == value.size()) return false;
  for (std::size_t j = i; j < value.size(); ++j)
    if (value[j] < '0' || value[j] > '9') return false;
  std::string digits(value.substr(i));
  while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
  if (digits.size() > 10) return false;
  long long n = std::atoll(digits.c_str());
  return n <= 2147483647LL;
}

std::string value_literal(const std::string& value, const std::string& column_type) {
  if (column_type == "TEXT") return sql_text_literal(value);
  return value.empty() ? std::string("NULL") : value;
}

}  // namespace

std::string sql_identifier(std::string_view name) {
  if (is_plain_word(name)) return std::string(name);
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string sql_text_literal(std::string_view value) {
  std::string out = "'";
  for (char c : value) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

std::vector<std::string> sql_column_types(relation* rel) {
  std::vector<attribute_info> attributes = relation_attributes(rel);
  std::vector<std::string> types;
  for (const attribute_info& a : attributes)
    types.push_back(a.type == type_integer ? "INTEGER" : "TEXT");
  text_file file;
  int count = 0;
  for (tuple* t = tuple_findfirst(rel, file, count); t != nullptr; tuple_findnext(t, file, count)) {
    for (std::size_t i = 0; i < types.size() && i < static_cast<std::size_t>(max_attributes); ++i) {
      const std::string& v = t->tdatum[i + 1]->value.str();
      if (v.empty() || types[i] == "TEXT") continue;
      double number = 0;
      if (!text_to_number(v, number) || v[0] == ' ')
        types[i] = "TEXT";
      else if (!is_int32(v))
        types[i] = "NUMERIC";
    }
  }
  return types;
}

long sql_write_table(relation* rel, text_file& file) {
  std::vector<std::string> types = sql_column_types(rel);
  std::vector<attribute_info> attributes = relation_attributes(rel);
  std::string table = sql_identifier(relation_name(rel));
  std::string create = "CREATE TABLE " + table + " (";
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    if (i > 0) create += ", ";
    create += sql_identifier(attributes[i].name) + " " + types[i];
  }
  text_writeln(file, "BEGIN;");
  text_writeln(file, create + ");");
  long written = 0;
  text_file scan;
  int count = 0;
  for (tuple* t = tuple_findfirst(rel, scan, count); t != nullptr; tuple_findnext(t, scan, count)) {
    std::string insert = "INSERT INTO " + table + " VALUES (";
    for (std::size_t i = 0; i < types.size() && i < static_cast<std::size_t>(max_attributes); ++i) {
      if (i > 0) insert += ", ";
      insert += value_literal(t->tdatum[i + 1]->value.str(), types[i]);
    }
    text_writeln(file, insert + ");");
    ++written;
  }
  text_writeln(file, "COMMIT;");
  return written;
}
