// The emergency clean-up handler: throws away every relation of the master
// database but its system tables and reloads the catalogue.
#pragma once

#include "storage/records.h"

void p_handler(database* master_db);
