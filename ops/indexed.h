// The operators that work through indexes: the sort-merge join and the
// printing of a relation in the order of an index (IDXPRINT).
#pragma once

#include <string_view>

#include "access/index.h"
#include "storage/records.h"

relation* smjoin(database* db, relation* rel1, relation* rel2, std::string_view condition,
                 std::string_view result_name);
void index_display(database* db, idx_ref_node* index);
