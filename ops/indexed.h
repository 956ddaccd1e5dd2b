// The operators that work through indexes: the sort-merge join and the
// printing of a relation in the order of an index (IDXPRINT).
#pragma once

#include <string_view>

#include "access/index.h"
#include "storage/records.h"

// The join of rel1 and rel2 in the order of their indexes on the attributes
// of the first comparison, which must read REL1.A = REL2.B; the whole
// condition, tested with a group's first tuple, decides which tuples of rel2
// join the group. An operand
// without an index on its join attribute alone gets one, registered and
// built. A new temporary result (empty when an index cannot be had), or nil
// after an error in the condition or for a nil operand.
relation* smjoin(database* db, relation* rel1, relation* rel2, std::string_view condition,
                 std::string_view result_name);
// Whether an index of the relation named name on the key attributes
// keys[1..2] (an empty name is no key) can be made: a relation db does not
// have is error 14, a key attribute it does not have error 5, each naming it.
bool index_keys_known(database* db, std::string_view name, const bstr<25> keys[3]);
// IDXPRINT: every tuple of the index's relation, in the index's key order.
void index_display(database* db, idx_ref_node* index);
