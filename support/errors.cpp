// Stub: filled in shortly.
#include "support/errors.h"
#include "platform/system.h"
long lowest_memory = 0;
void errors_start() {}
void errorproc(unsigned, std::string_view) {}
void fatal_error(std::string_view, unsigned) { program_exit(1); }
void dir_hint() {}
void check_alloc(const void*, std::string_view) {}
void heap_error(long) {}
void set_error_state(int) {}
int error_state(bool) { return 0; }
int error_message_lookup(const std::string&, unsigned, std::string&) { return 1; }
