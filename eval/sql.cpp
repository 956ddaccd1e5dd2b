// SQL text. The table statements take the column types from the values
// actually stored, so that every INSERT loads into its column as it stands
// in both of the usual command-line clients.
#include "eval/sql.h"

#include <cstdlib>

#include "eval/operation.h"
#include "eval/parser.h"
#include "ops/datatype.h"
#include "ops/grouping.h"
#include "ops/rows.h"
#include "ops/select.h"
#include "ops/sorting.h"
#include "platform/system.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/command_words.h"
#include "support/errors.h"
#include "support/text.h"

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
  if (!is_whole_number(value)) return false;
  std::string digits(value.substr(value[0] == '+' || value[0] == '-' ? 1 : 0));
  while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
  if (digits.size() > 10) return false;
  long long n = std::atoll(digits.c_str());
  return n <= 2147483647LL;
}

std::string value_literal(const std::string& value, const std::string& column_type) {
  if (column_type == "TEXT") return sql_text_literal(value);
  return value.empty() ? std::string("NULL") : value;
}

constexpr unsigned no_sql_error = 72;

const char* const sql_operators[] = {"<", "<=", "=", ">=", ">", "<>"};

bool is_literal(const std::string& operand) {
  return !operand.empty() && (operand.back() == '\'' || operand.back() == '"');
}

bool no_sql(const std::string& why) {
  errorproc(no_sql_error, why);
  return false;
}

// A comparison operand as KOVA resolves it: a literal's value, or an
// attribute of one of the operands.
struct resolved_operand {
  bool literal = false;              // a literal (value holds it), else an attribute (reference)
  std::string value;                 // the literal's value
  std::string reference;             // the attribute's column in SQL
  std::uint8_t type = type_untyped;  // the attribute's type; untyped for a literal
};

bool resolve(std::string operand, const sql_operand& first, const sql_operand* second,
             resolved_operand& out) {
  if (is_literal(operand)) {
    out.literal = true;
    out.value = operand.substr(0, operand.size() - 1);
    return true;
  }
  const sql_operand* side = &first;
  // An unquoted number is a literal unless the operand has an attribute of
  // that name; its point is no qualifier.
  double number = 0;
  bool numeric = text_to_number(operand, number);
  std::size_t point = operand.find('.');
  if (point != std::string::npos && !numeric) {
    std::string qualifier = operand.substr(0, point);
    operand.erase(0, point + 1);
    if (qualifier != first.relation || first.relation.empty()) side = second;
  }
  std::string wanted = upper_case(operand);
  if (side != nullptr) {
    for (const attribute_info& a : side->columns) {
      if (a.name == wanted) {
        out.reference = side->qualifier.empty() ? sql_identifier(a.name)
                                                : side->qualifier + "." + sql_identifier(a.name);
        out.type = a.type;
        return true;
      }
    }
  }
  if (numeric) {
    out.literal = true;
    out.value = operand;
    return true;
  }
  return no_sql("Attribute " + wanted + " is not an attribute of the operand.");
}

// One operand's SQL text, compared as the given type; false when it cannot
// be compared so (a literal that is no number), which makes the comparison
// one that never holds.
bool operand_sql(const resolved_operand& o, std::uint8_t compared_as, std::string& out) {
  if (o.literal) {
    double number = 0;
    if (compared_as != type_integer) {
      out = sql_text_literal(o.value);
      return true;
    }
    if (!text_to_number(o.value, number) || o.value.empty() || o.value[0] == ' ') return false;
    out = o.value;
    return true;
  }
  // An empty number (NULL) compares as text as the empty text does.
  out = (o.type == type_integer && compared_as != type_integer)
            ? "COALESCE(CAST(" + o.reference + " AS TEXT), '')"
            : o.reference;
  return true;
}

const char* const never = "1 = 0";

// One comparison of a condition, cut apart as the evaluation of conditions
// cuts it.
bool comparison_sql(const std::string& text, const sql_operand& first, const sql_operand* second,
                    std::string& out) {
  std::string operand1, operand2;
  int code = -1;
  split_comparison(text, operand1, code, operand2);
  resolved_operand o1, o2;
  if (!resolve(operand1, first, second, o1) || !resolve(operand2, first, second, o2)) return false;
  std::string s1, s2;
  std::uint8_t as = comparison_type(o1.type, o2.type);
  if (code < 0 || !operand_sql(o1, as, s1) || !operand_sql(o2, as, s2))
    out = never;
  else
    out = s1 + " " + sql_operators[code] + " " + s2;
  return true;
}

// Translation of a parse tree, one node at a time.
struct translator {
  database* db = nullptr;  // the database whose relations the leaves name
  int aliases = 0;         // T1, T2, ... given so far
};

// A node's relation in SQL: a query, and for a stored relation its table.
struct sql_source {
  std::string query;                    // a SELECT statement of the node's tuples
  std::string table;                    // a stored relation's table identifier, else ""
  std::string relation;                 // a stored relation's name, else ""
  std::vector<attribute_info> columns;  // the node's attributes
};

std::string new_alias(translator& tr) {
  return "T" + std::to_string(++tr.aliases);
}

// What a FROM clause names for a source, and the qualifier of its columns.
std::string from_item(translator& tr, const sql_source& s, std::string& qualifier,
                      bool alias_tables) {
  if (!s.table.empty() && !alias_tables) {
    qualifier = s.table;
    return s.table;
  }
  qualifier = new_alias(tr);
  if (!s.table.empty()) return s.table + " AS " + qualifier;
  return "(" + s.query + ") AS " + qualifier;
}

std::string from_single(translator& tr, const sql_source& s) {
  if (!s.table.empty()) return s.table;
  return "(" + s.query + ") AS " + new_alias(tr);
}

// The FROM items of a node's two operands, made as from_item makes them.
struct pair_items {
  std::string lq, rq;        // the qualifiers of the first and the second operand's columns
  std::string lfrom, rfrom;  // the FROM items of the first and the second operand
};

// Tables are aliased when alias_tables asks for it, and always when a side
// is a query or both sides are the same table.
pair_items pair_from(translator& tr, const sql_source& left, const sql_source& right,
                     bool alias_tables) {
  bool alias =
      alias_tables || left.table.empty() || right.table.empty() || left.table == right.table;
  pair_items items;
  items.lfrom = from_item(tr, left, items.lq, alias);
  items.rfrom = from_item(tr, right, items.rq, alias);
  return items;
}

// The SQL form of a condition between the two operands (as sql_condition).
bool pair_condition(const std::string& condition, const sql_source& left, const sql_source& right,
                    const pair_items& items, std::string& out) {
  sql_operand first{left.relation, items.lq, left.columns};
  sql_operand second{right.relation, items.rq, right.columns};
  return sql_condition(condition, first, &second, out);
}

// True when columns has an attribute of that name.
bool has_column(const std::vector<attribute_info>& columns, const std::string& name) {
  for (const attribute_info& c : columns)
    if (c.name == name) return true;
  return false;
}

bool translate(translator& tr, const parse_node* node, sql_source& out);

bool translate_leaf(translator& tr, const parse_node* node, sql_source& out) {
  std::string name = leaf_name(node);
  relation* rel = relation_find(tr.db, name);
  if (rel == nullptr) return no_sql("Relation " + upper_case(name) + " is not in the database.");
  out.relation = relation_name(rel);
  out.table = sql_identifier(out.relation);
  out.columns = relation_attributes(rel);
  out.query = "SELECT DISTINCT * FROM " + out.table;
  return true;
}

bool translate_select(translator& tr, const sql_source& child, const std::string& condition,
                      sql_source& out) {
  sql_operand operand{child.relation, "", child.columns};
  std::string where;
  if (!sql_condition(condition, operand, nullptr, where)) return false;
  out.columns = child.columns;
  out.query = "SELECT DISTINCT * FROM " + from_single(tr, child);
  if (!where.empty()) out.query += " WHERE " + where;
  return true;
}

bool translate_project(translator& tr, const sql_source& child, std::string list, sql_source& out) {
  std::string columns;
  for (std::string word = cut_word(list, ' '); !word.empty(); word = cut_word(list, ' ')) {
    std::string wanted = upper_case(word);
    bool found = false;
    for (const attribute_info& a : child.columns) {
      if (a.name == wanted) {
        out.columns.push_back(a);
        columns += (columns.empty() ? "" : ", ") + sql_identifier(a.name);
        found = true;
        break;
      }
    }
    if (!found) return no_sql("Attribute " + wanted + " is not an attribute of the operand.");
  }
  if (out.columns.empty()) return no_sql("PROJECT keeps no attribute.");
  out.query = "SELECT DISTINCT " + columns + " FROM " + from_single(tr, child);
  return true;
}

bool translate_set(translator& tr, std::uint8_t code, const sql_source& left,
                   const sql_source& right, sql_source& out) {
  bool fits = left.columns.size() == right.columns.size();
  for (std::size_t i = 0; fits && i < left.columns.size(); ++i) {
    fits = has_column(right.columns, left.columns[i].name);
  }
  const char* word = code == code_union ? "UNION" : code == code_intersect ? "INTERSECT" : "EXCEPT";
  if (!fits) return no_sql(std::string("The operands of ") + word + " have different attributes.");
  // KOVA matches the values of two tuples as text; SQL keeps a number and a
  // text apart, so operands whose types differ at a place have no query.
  for (std::size_t i = 0; i < left.columns.size(); ++i)
    if ((left.columns[i].type == type_integer) != (right.columns[i].type == type_integer))
      return no_sql(std::string("The operands of ") + word + " differ in the type of " +
                    right.columns[i].name + ".");
  // The result takes the second operand's names; values go by position.
  std::string left_list;
  bool same_names = true;
  for (std::size_t i = 0; i < left.columns.size(); ++i) {
    const std::string& from = left.columns[i].name;
    const std::string& to = right.columns[i].name;
    same_names = same_names && from == to;
    left_list += (i > 0 ? ", " : "") + sql_identifier(from);
    if (from != to) left_list += " AS " + sql_identifier(to);
  }
  out.columns = right.columns;
  std::string left_from = from_single(tr, left);
  std::string right_from = from_single(tr, right);
  out.query = "SELECT " + (same_names ? std::string("*") : left_list) + " FROM " + left_from + " " +
              word + " SELECT * FROM " + right_from;
  return true;
}

// The join word of a pair operation.
const char* join_word(std::uint8_t code) {
  switch (code) {
    case code_leftjoin:
      return " LEFT JOIN ";
    case code_rightjoin:
      return " RIGHT JOIN ";
    case code_fulljoin:
      return " FULL JOIN ";
    default:
      return " JOIN ";
  }
}

// A column of a pair's select list; a text column of a padded side as ''
// where the join found no partner.
std::string padded_column(const std::string& q, const attribute_info& a, bool padded) {
  std::string column = q + "." + sql_identifier(a.name);
  if (!padded || a.type == type_integer) return column;
  return "COALESCE(" + column + ", '')";
}

bool translate_pair(translator& tr, std::uint8_t code, const sql_source& left,
                    const sql_source& right, const std::string& condition, sql_source& out) {
  pair_items items = pair_from(tr, left, right, false);
  // An outer join pads the other side's text attributes with NULL; they are
  // made '', the empty text of every other column, so that later
  // comparisons, groups and set operators treat them as KOVA does.
  bool pad_left = code == code_rightjoin || code == code_fulljoin;
  bool pad_right = code == code_leftjoin || code == code_fulljoin;
  std::string list;
  out.columns = left.columns;
  for (const attribute_info& a : left.columns) {
    list += (list.empty() ? "" : ", ") + padded_column(items.lq, a, pad_left);
    if (pad_left && a.type != type_integer) list += " AS " + sql_identifier(a.name);
  }
  std::string right_name = right.relation.empty() ? items.rq : right.relation;
  for (const attribute_info& a : right.columns) {
    attribute_info named = a;
    for (const attribute_info& taken : out.columns)
      if (taken.name == a.name) named.name = bstr<25>(right_name + "." + a.name).str();
    out.columns.push_back(named);
    list += ", " + padded_column(items.rq, a, pad_right);
    if (named.name != a.name || (pad_right && a.type != type_integer))
      list += " AS " + sql_identifier(named.name);
  }
  if (out.columns.size() > static_cast<std::size_t>(max_attributes))
    return no_sql("The result would have more than 55 attributes.");
  // A name taken twice (a renamed attribute meeting one renamed before)
  // would leave SQL no way to tell the two columns apart.
  for (std::size_t i = 0; i < out.columns.size(); ++i)
    for (std::size_t j = i + 1; j < out.columns.size(); ++j)
      if (out.columns[i].name == out.columns[j].name)
        return no_sql("The result would have two attributes named " + out.columns[i].name + ".");
  out.query = "SELECT DISTINCT " + list + " FROM " + items.lfrom;
  if (code == code_product) {
    out.query += " CROSS JOIN " + items.rfrom;
    return true;
  }
  std::string on;
  if (!pair_condition(condition, left, right, items, on)) return false;
  out.query += join_word(code) + items.rfrom + " ON " + (on.empty() ? std::string("1 = 1") : on);
  return true;
}

// Two values of attributes that the operators matching on shared names
// find equal: as numbers when both are INTEGER, else as text; an empty
// value matches none (an empty number is NULL already, an empty text is '').
std::string match_term(const std::string& lq, const attribute_info& a, const std::string& rq,
                       const attribute_info& b) {
  std::string l = lq + "." + sql_identifier(a.name);
  std::string r = rq + "." + sql_identifier(b.name);
  if (a.type == type_integer && b.type == type_integer) return l + " = " + r;
  std::string term = (a.type == type_integer ? "CAST(" + l + " AS TEXT)" : l) + " = " +
                     (b.type == type_integer ? "CAST(" + r + " AS TEXT)" : r);
  if (a.type != type_integer) term += " AND " + l + " <> ''";
  return term;
}

// The match of every attribute the two share by name, "" when none.
std::string shared_match(const std::string& lq, const std::vector<attribute_info>& left,
                         const std::string& rq, const std::vector<attribute_info>& right) {
  std::string out;
  for (const attribute_info& a : left)
    for (const attribute_info& b : right)
      if (a.name == b.name) out += (out.empty() ? "" : " AND ") + match_term(lq, a, rq, b);
  return out;
}

bool translate_natural(translator& tr, const sql_source& left, const sql_source& right,
                       sql_source& out) {
  pair_items items = pair_from(tr, left, right, false);
  std::string list;
  out.columns = left.columns;
  for (const attribute_info& a : left.columns)
    list += (list.empty() ? "" : ", ") + items.lq + "." + sql_identifier(a.name);
  for (const attribute_info& b : right.columns) {
    if (has_column(left.columns, b.name)) continue;
    out.columns.push_back(b);
    list += ", " + items.rq + "." + sql_identifier(b.name);
  }
  std::string on = shared_match(items.lq, left.columns, items.rq, right.columns);
  out.query = "SELECT DISTINCT " + list + " FROM " + items.lfrom +
              (on.empty() ? " CROSS JOIN " + items.rfrom : " JOIN " + items.rfrom + " ON " + on);
  return true;
}

bool translate_semi(translator& tr, std::uint8_t code, const sql_source& left,
                    const sql_source& right, std::string condition, sql_source& out) {
  pair_items items = pair_from(tr, left, right, true);
  trim_leading(condition);
  std::string where;
  if (condition.empty()) {
    where = shared_match(items.lq, left.columns, items.rq, right.columns);
  } else {
    if (!pair_condition(condition, left, right, items, where)) return false;
  }
  out.columns = left.columns;
  out.query = "SELECT DISTINCT " + items.lq + ".* FROM " + items.lfrom + " WHERE " +
              (code == code_antijoin ? "NOT " : "") + "EXISTS (SELECT * FROM " + items.rfrom +
              (where.empty() ? std::string() : " WHERE " + where) + ")";
  return true;
}

bool translate_divide(translator& tr, const sql_source& left, const sql_source& right,
                      sql_source& out) {
  std::vector<attribute_info> kept;
  for (const attribute_info& a : left.columns) {
    if (!has_column(right.columns, a.name)) kept.push_back(a);
  }
  bool fits = !kept.empty() && kept.size() + right.columns.size() == left.columns.size();
  if (!fits) return no_sql("The operands of DIVIDE do not fit.");
  std::string q1, q2, q3;
  std::string from1 = from_item(tr, left, q1, true);
  std::string from2 = from_item(tr, right, q2, true);
  std::string from3 = from_item(tr, left, q3, true);
  std::string list;
  for (const attribute_info& a : kept)
    list += (list.empty() ? "" : ", ") + q1 + "." + sql_identifier(a.name);
  std::string inner = shared_match(q3, left.columns, q1, kept) + " AND " +
                      shared_match(q3, left.columns, q2, right.columns);
  if (right.columns.empty()) inner = shared_match(q3, left.columns, q1, kept);
  out.columns = kept;
  out.query = "SELECT DISTINCT " + list + " FROM " + from1 + " WHERE NOT EXISTS (SELECT * FROM " +
              from2 + " WHERE NOT EXISTS (SELECT * FROM " + from3 + " WHERE " + inner + "))";
  return true;
}

// One aggregate of a GROUP as an SQL term over the operand's columns.
std::string aggregate_sql(const aggregate_item& a, const std::vector<attribute_info>& columns) {
  std::string value;
  bool text_value = false;
  if (a.column >= 0) {
    const attribute_info& c = columns[static_cast<std::size_t>(a.column)];
    value = sql_identifier(c.name);
    text_value = c.type != type_integer;
    if (text_value) value = "NULLIF(" + value + ", '')";  // empty is missing
  }
  std::string term;
  switch (a.function) {
    case aggregate_function::count:
      term = "COUNT(" + (a.column < 0 ? std::string("*") : value) + ")";
      break;
    case aggregate_function::sum:
      term = "SUM(" + value + ")";
      break;
    case aggregate_function::min:
      term = "MIN(" + value + ")";
      break;
    case aggregate_function::max:
      term = "MAX(" + value + ")";
      break;
    case aggregate_function::avg:
      term = "CAST(ROUND(AVG(" + value + ")) AS INTEGER)";
      break;
  }
  // The smallest or largest of no text is the empty text, as in KOVA.
  if (text_value &&
      (a.function == aggregate_function::min || a.function == aggregate_function::max))
    term = "COALESCE(" + term + ", '')";
  return term;
}

bool translate_group(translator& tr, const sql_source& child, const std::string& text,
                     sql_source& out) {
  grouping_request request;
  if (!read_grouping(text, child.columns, request)) return false;  // it has said why
  std::string list, groups;
  for (int g : request.grouping) {
    std::string column = sql_identifier(child.columns[static_cast<std::size_t>(g)].name);
    list += (list.empty() ? "" : ", ") + column;
    groups += (groups.empty() ? "" : ", ") + column;
  }
  for (const aggregate_item& a : request.aggregates)
    list += (list.empty() ? "" : ", ") + aggregate_sql(a, child.columns) + " AS " +
            sql_identifier(a.name);
  out.columns = group_attributes(request, child.columns);
  out.query = "SELECT " + list + " FROM " + from_single(tr, child);
  if (!groups.empty()) out.query += " GROUP BY " + groups;
  return true;
}

bool translate_sort(translator& tr, const sql_source& child, const std::string& text,
                    sql_source& out) {
  std::vector<sort_key> keys;
  if (!read_sort_keys(text, child.columns, keys)) return false;  // it has said why
  std::string order;
  for (const sort_key& k : keys) {
    const attribute_info& c = child.columns[static_cast<std::size_t>(k.column)];
    order += (order.empty() ? "" : ", ") + sql_identifier(c.name);
    // An empty number comes first, and last when descending.
    if (c.type == type_integer)
      order += k.descending ? " DESC NULLS LAST" : " NULLS FIRST";
    else if (k.descending)
      order += " DESC";
  }
  out.columns = child.columns;
  out.query = "SELECT DISTINCT * FROM " + from_single(tr, child) + " ORDER BY " + order;
  return true;
}

// A node of one operand: the operand translated, then the node's operation.
bool translate_one(translator& tr, const parse_node* node, sql_source& out) {
  sql_source child;
  if (node->left == nullptr || !translate(tr, node->left, child)) return false;
  const std::string text = node->g2.str();
  switch (node->operation) {
    case code_display:  // the operand itself
      out = child;
      return true;
    case code_duplicate:
      out.columns = child.columns;
      out.query = child.query;
      return true;
    case code_select:
      return translate_select(tr, child, text, out);
    case code_project:
      return translate_project(tr, child, text, out);
    case code_group:
      return translate_group(tr, child, text, out);
    default:
      return translate_sort(tr, child, text, out);
  }
}

// A node of two operands: both translated, the first first, then the node's
// operation.
bool translate_two(translator& tr, const parse_node* node, sql_source& out) {
  sql_source left, right;
  if (node->left == nullptr || node->right == nullptr || !translate(tr, node->left, left) ||
      !translate(tr, node->right, right))
    return false;
  switch (node->operation) {
    case code_union:
    case code_intersect:
    case code_difference:
      return translate_set(tr, node->operation, left, right, out);
    case code_njoin:
      return translate_natural(tr, left, right, out);
    case code_divide:
      return translate_divide(tr, left, right, out);
    case code_semijoin:
    case code_antijoin:
      return translate_semi(tr, node->operation, left, right,
                            node->rest.empty() ? std::string() : node->g3.str(), out);
    default:  // PRODUCT and the joins on a condition
      return translate_pair(tr, node->operation, left, right, node->g3.str(), out);
  }
}

bool translate(translator& tr, const parse_node* node, sql_source& out) {
  if (node->refused) return false;  // the parse has said why
  switch (node->operation) {
    case code_relation:
      return translate_leaf(tr, node, out);
    case code_select:
    case code_project:
    case code_duplicate:
    case code_display:
    case code_group:
    case code_sort:
      return translate_one(tr, node, out);
    case code_union:
    case code_intersect:
    case code_difference:
    case code_product:
    case code_join:
    case code_njoin:
    case code_divide:
    case code_semijoin:
    case code_antijoin:
    case code_leftjoin:
    case code_rightjoin:
    case code_fulljoin:
      return translate_two(tr, node, out);
    case code_smjoin:
      return no_sql("SMJOIN has no SQL form; JOIN with the same condition has.");
    case code_rename:
      return no_sql("RENAME changes the database; it is no query.");
    default:
      return no_sql("Not an operation of an expression: " + node->expression.str());
  }
}

}  // namespace

std::string sql_identifier(std::string_view name) {
  if (is_plain_word(name)) return std::string(name);
  return quoted_text(name, '"');
}

std::string sql_text_literal(std::string_view value) {
  return quoted_text(value, '\'');
}

std::vector<std::string> sql_column_types(relation* rel) {
  std::vector<attribute_info> attributes = relation_attributes(rel);
  std::vector<std::string> types;
  for (const attribute_info& a : attributes)
    types.push_back(a.type == type_integer ? "INTEGER" : "TEXT");
  tuple_scan* scan = scan_open(rel);
  for (tuple* t = scan_next(scan); t != nullptr; t = scan_next(scan)) {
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
  scan_close(scan);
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
  tuple_scan* scan = scan_open(rel);
  // After the interrupt key the caller throws the file away.
  for (tuple* t = scan_next(scan); t != nullptr && !interrupt_pending(); t = scan_next(scan)) {
    std::string insert = "INSERT INTO " + table + " VALUES (";
    for (std::size_t i = 0; i < types.size() && i < static_cast<std::size_t>(max_attributes); ++i) {
      if (i > 0) insert += ", ";
      insert += value_literal(t->tdatum[i + 1]->value.str(), types[i]);
    }
    text_writeln(file, insert + ");");
    ++written;
  }
  scan_close(scan);
  text_writeln(file, "COMMIT;");
  return written;
}

bool sql_condition(std::string_view condition, const sql_operand& first, const sql_operand* second,
                   std::string& out) {
  out.clear();
  condition_list list;
  build_condition_list(std::string(condition), list);
  if (list.too_long) return false;
  int previous = connector_none;
  for (int i = 0; i < list.count; ++i) {
    std::string comparison;
    if (!comparison_sql(list.entries[i].text, first, second, comparison)) return false;
    if (i == 0) {
      out = comparison;
      continue;
    }
    int connector = list.entries[i - 1].connector;
    if (connector == connector_none) continue;  // KOVA ignores that comparison
    if (previous != connector_none && previous != connector) out = "(" + out + ")";
    out += (connector == connector_and ? " AND " : " OR ") + comparison;
    previous = connector;
  }
  return true;
}

std::string sql_query(database* db, std::string_view expression) {
  parse_node* root = parse_tree_build(expression, "");
  translator tr;
  tr.db = db;
  sql_source result;
  bool ok = translate(tr, root, result);
  parse_tree_dispose(root);
  return ok ? result.query : std::string();
}
