// The emergency clean-up handler.
#include "support/cleanup.h"

void p_handler(database*, database*) {}
