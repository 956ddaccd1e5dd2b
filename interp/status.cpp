// Status display (being filled in).
#include "interp/status.h"

void show_setting(std::string_view, bool) {}
void show_time_format() {}
void show_current_database() {}
void show_status() {}
