// Relations read into plain values, through the ordinary sequential scan.
#include "ops/rows.h"

#include "storage/field.h"
#include "storage/tuple.h"

std::vector<attribute_info> relation_attributes(relation* rel) {
  std::vector<attribute_info> out;
  if (rel == nullptr) return out;
  for (field* f = field_findfirst(rel); f != nullptr; f = field_findnext(rel, f, false, true))
    out.push_back(attribute_info{f->name.str(), f->type});
  return out;
}

std::vector<row> relation_rows(relation* rel, long limit) {
  std::vector<row> out;
  if (rel == nullptr || limit == 0) return out;
  text_file file;
  int count = 0;
  tuple* t = tuple_findfirst(rel, file, count);
  while (t != nullptr) {
    row values;
    for (int i = 1; i <= rel->attribute_count && i <= max_attributes; ++i)
      values.push_back(t->tdatum[i] != nullptr ? t->tdatum[i]->value.str() : std::string());
    out.push_back(std::move(values));
    if (limit > 0 && static_cast<long>(out.size()) >= limit) {
      tuple_close(t, file);
      break;
    }
    tuple_findnext(t, file, count);
  }
  return out;
}

long relation_cardinality(relation* rel) {
  long n = 0;
  if (rel == nullptr) return n;
  text_file file;
  int count = 0;
  for (tuple* t = tuple_findfirst(rel, file, count); t != nullptr; tuple_findnext(t, file, count))
    ++n;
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
