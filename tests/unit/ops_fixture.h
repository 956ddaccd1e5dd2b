// Operands and results for the operator tests: relations written from a
// compact description, and results read back from the files they left.
//
// An operand is its heading and its rows. A heading lists attribute names
// separated by blanks, ":N" after a name making it INTEGER (else STRING). A
// row gives the values separated by "|"; an empty piece is an empty value.
// Results come back the same way: heading() from the .FLD file, tuples_of() from
// the .REL file in file order, sorted_tuples() as a set.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "access/store.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "storage_fixture.h"

struct operand {
  std::string heading;            // "SNO PNO QTY:N"
  std::vector<std::string> rows;  // "S1|P1|300"
};

class OpsFixture : public StorageFixture {
 public:
  // A temporary relation of db holding the operand.
  relation* make(const std::string& name, const operand& o) {
    relation* rel = relation_Create(db, name, true);
    if (rel == nullptr) return nullptr;
    std::istringstream words(o.heading);
    for (std::string word; words >> word;) {
      bool integer = word.size() > 2 && word.substr(word.size() - 2) == ":N";
      field_write(rel, integer ? word.substr(0, word.size() - 2) : word,
                  integer ? type_integer : type_string);
    }
    relation_close_files(rel);
    for (const std::string& r : o.rows) tuple_add_text(rel, r + "|", '|');
    return rel;
  }

  // The result's attributes, written as an operand's heading.
  std::string heading(const relation* rel) const {
    std::istringstream lines(read(rel_dir() + "/" + relation_name(rel) + ".FLD"));
    std::string out;
    for (std::string name, type; std::getline(lines, name) && std::getline(lines, type);) {
      strip_cr(name);
      strip_cr(type);
      if (!out.empty()) out += " ";
      out += name + (type == "INTEGER" ? ":N" : "");
    }
    return out;
  }

  // The result's tuples as rows, in the order of its tuple file.
  std::vector<std::string> tuples_of(const relation* rel) const {
    std::istringstream lines(read(rel_dir() + "/" + relation_name(rel) + ".REL"));
    std::vector<std::string> out;
    for (std::string line; std::getline(lines, line);) {
      strip_cr(line);
      std::string text;
      std::string value;
      for (char c : line) {
        if (c != '\\') {
          value += c;
          continue;
        }
        text += (value == "-" ? std::string() : value) + "|";
        value.clear();
      }
      if (!text.empty()) text.pop_back();
      out.push_back(text);
    }
    return out;
  }

  std::vector<std::string> sorted_tuples(const relation* rel) const {
    std::vector<std::string> out = tuples_of(rel);
    std::sort(out.begin(), out.end());
    return out;
  }

  static std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

 private:
  static void strip_cr(std::string& s) {
    if (!s.empty() && s.back() == '\r') s.pop_back();
  }
};
