// The status page and the display of single settings.
#pragma once

#include <string_view>

// "<label> is on." (or off.) on the screen, "<label>: ON" (or OFF) in the report.
void show_setting(std::string_view label, bool value);
// Whether dates show US (month first) or European, on the screen and in the report.
void show_time_format();
// The name of the working database.
void show_current_database();
// The STATUS page: every setting, the working database and its data directory.
void show_status();
