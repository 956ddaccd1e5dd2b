// The status page and the display of single settings.
#pragma once

#include <string_view>

void show_setting(std::string_view label, bool value);
void show_time_format();
void show_current_database();
void show_status();
