// The process-wide settings and state and their start values.
#include "support/settings.h"

#include "platform/system.h"

settings_area settings;
run_state_area run_state;

void settings_defaults() {
  settings = settings_area{};
  run_state = run_state_area{};
  settings.data_dir = default_data_dir();
  settings.temp_dir = temp_directory();
}

void count_tuple(std::int16_t& counter) {
  counter = static_cast<std::int16_t>(static_cast<std::uint16_t>(counter) + 1u);
}
