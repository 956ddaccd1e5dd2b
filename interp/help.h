// Help pages from the master database's HELP/HELPPG.TXT, and the listings of
// the working database's scripts.
#pragma once

#include <string>

void show_help(std::string argument);
void list_source(const std::string& name);
void list_sources();
