// project: the listed attributes of one operand, in list order, duplicates
// dropped by the result's hash table.
#pragma once

#include <string_view>

#include "storage/records.h"

// A new temporary result with the listed attributes of rel that exist, in
// list order (names the relation lacks are passed over); nil for a nil rel
// or when the result cannot be created.
relation* create_result_project(database* db, relation* rel, std::string_view attributes,
                                std::string_view result_name);
// That result filled with the projection of every tuple of rel. Each listed
// name rel lacks reports error 5, and then nothing is made (nil).
relation* project(database* db, relation* rel, std::string_view attributes,
                  std::string_view result_name);
