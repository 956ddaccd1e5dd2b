// project: the listed attributes of one operand, in list order, duplicates
// dropped by the result's hash table.
#pragma once

#include <string_view>

#include "storage/records.h"

relation* create_result_project(database* db, relation* rel, std::string_view attributes,
                                std::string_view result_name);
relation* project(database* db, relation* rel, std::string_view attributes,
                  std::string_view result_name);
