// Stub: filled in shortly.
#include "support/settings.h"
settings_area settings;
void settings_defaults() {}
void parse_options(bool&) {}
void show_usage() {}
void support_start() {}
void count_tuple(std::int16_t& c) { c = static_cast<std::int16_t>(c + 1); }
