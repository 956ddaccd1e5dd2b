// The sort-merge join and IDXPRINT. (Stubs: being filled in.)
#include "ops/indexed.h"

relation* smjoin(database*, relation*, relation*, std::string_view, std::string_view) {
  return nullptr;
}
void index_display(database*, idx_ref_node*) {}
