// The in-memory data model: a database holds a list of relations sorted by
// name; a relation owns its attribute definitions, read once from its
// definition file (or written at its creation); a tuple carries one row of
// values, one slot per attribute of its relation, each slot pointing at the
// relation's definition. Every record is made by one creating function and
// freed by one freeing function of its module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/text.h"

constexpr int max_attributes = 55;  // attributes per relation, slots per tuple at most

// Byte offset of a tuple's line in its tuple file. Wide enough for any file;
// the stored index format keeps 16 bits of it.
using file_pos = std::int64_t;

struct relation;
struct tuple_cache;
struct hash_table;

struct database {
  relation* first_relation = nullptr;  // head of the list, ascending by name
  relation* last_relation = nullptr;   // set when a relation is appended at the end
  bstr<25> name;                       // as passed to open_db ("master" for MASTER)
  bstr<127> directory;                 // data dir + "/DATABASE/" + directory name
};

struct field {
  bstr<25> name;          // attribute name as in the definition file
  std::uint8_t type = 0;  // 0 string, 1 integer (numeric)
};

struct relation {
  bstr<8> name;                       // upper-case relation name, base name of its files
  bstr<127> directory;                // the database's directory + "/RELATION"
  bstr<13> rel_file;                  // "/" + name + ".REL"
  bstr<13> fld_file;                  // "/" + name + ".FLD"
  std::string tuple_path;             // directory + rel_file, resolved once
  std::string field_path;             // directory + fld_file, resolved once
  text_file data_text;                // tuple file, open only while the relation is created
  text_file field_text;               // definition file, open only while it is written
  text_file append_text;              // tuple file open for appending while tuples are written
  file_pos tuple_size = -1;           // size of the tuple file while append_text is open
  bool append_buffered = false;       // tuples may wait in append_text's buffer
  relation* next = nullptr;           // next relation of the database's list
  relation* prev = nullptr;           // previous relation of the list
  std::uint16_t attribute_count = 0;  // number of attributes, 0..55
  std::vector<field> fields;          // the attribute definitions, attribute_count of them
  int cache_position = 0;             // ordinal of the next tuple of the scan that moved last
  tuple_cache* line_cache = nullptr;  // ring of the lines read last; owned
  bool temporary = false;             // a .TMP indicator file exists while true
  // Keys of all stored tuples, owned by the access layer, which attaches the
  // table and gives the function that frees it with the relation.
  struct hash_table* hash_table = nullptr;
  void (*hash_release)(struct hash_table*& table) = nullptr;
};

struct datum {
  relation* rel = nullptr;  // relation of the value; nil beyond the attributes
  field* fld = nullptr;     // definition of the value; nil beyond the attributes
  bstr<255> value;          // the value as text; empty is a missing value
};

struct tuple {
  datum* tdatum[max_attributes + 1] = {};  // slots 1..slot_count, nil after; index 0 unused
  datum* slots = nullptr;                  // the slot_count datums, one allocation
  int slot_count = 0;                      // slots the tuple holds
};
