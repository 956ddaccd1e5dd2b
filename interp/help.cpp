// Help pages and script listings (being filled in).
#include "interp/help.h"

void show_help(std::string) {}
void list_source(const std::string&) {}
void list_sources() {}
