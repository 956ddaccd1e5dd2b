// Field definition files.
#include "storage/field.h"

void field_write(relation*, std::string_view, std::uint8_t) {}
void field_read(relation*, field*) {}
field* field_findfirst(relation*) { return nullptr; }
field* field_findnext(relation*, field*& fld, bool, bool) { return fld = nullptr; }
void field_dispose(field*& fld) { fld = nullptr; }
std::string field_name(const field*) { return {}; }
std::uint8_t field_type(const field*) { return 0; }
field* field_find(relation*, std::string_view) { return nullptr; }
relation* relation_define(database*, std::string_view, std::string) { return nullptr; }
void fields_describe(relation*) {}
void fields_heading(relation*) {}
void field_display(const field*) {}
