// product and join by nested loops over the two tuple files.
#pragma once

#include <string_view>

#include "storage/records.h"

relation* product(database* db, relation* rel1, relation* rel2, std::string_view result_name);
relation* join(database* db, relation* rel1, relation* rel2, std::string_view condition,
               std::string_view result_name);
