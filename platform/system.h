// The rest of the operating system: command line, environment, clock, pauses,
// the seeded random generator and the program's exit.
#pragma once

#include <string>
#include <vector>

void set_command_args(int argc, char** argv);
// The command-line parameters, without the program name.
const std::vector<std::string>& command_args();

// Value of an environment variable, empty when unset.
std::string env_get(const char* name);
// TEMP, else TMPDIR, else /tmp.
std::string temp_directory();
// KOVA in the user's home directory.
std::string default_data_dir();

struct clock_reading {
  int year = 0;        // full year
  int month = 0;       // 1..12
  int day = 0;         // 1..31
  int day_of_week = 0; // 0 = Sunday
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};
clock_reading clock_now();  // local time
void sleep_ms(int milliseconds);

// Seeds from KOVA_SEED when it holds a number, else from the clock.
void random_seed();
// Uniform in 0 .. n-1.
int random_below(int n);

// Resets the console and ends the process with the code.
[[noreturn]] void program_exit(int code);
