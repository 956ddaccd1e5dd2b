// The rest of the operating system: command line, environment, clock, pauses,
// the seeded random generator and the program's exit.
#pragma once

#include <string>
#include <vector>

// Keeps the parameters of main (argv[0], the program name, is left out).
void set_command_args(int argc, char** argv);
// The command-line parameters, without the program name.
const std::vector<std::string>& command_args();

// Value of an environment variable, empty when unset.
std::string env_get(const char* name);
// TEMP, else TMPDIR, else /tmp.
std::string temp_directory();
// KOVA in the user's home directory.
std::string default_data_dir();

// One reading of the local clock.
struct clock_reading {
  int year = 0;         // full year
  int month = 0;        // 1..12
  int day = 0;          // 1..31
  int day_of_week = 0;  // 0 = Sunday
  int hour = 0;         // 0..23
  int minute = 0;       // 0..59
  int second = 0;       // 0..60 (60 only in a leap second)
  int hundredths = 0;   // 0..99
};
clock_reading clock_now();  // local time
// Microseconds of a steady clock, for measuring how long work takes.
long long clock_microseconds();
// Pauses for the given time (nothing for zero or less), even when a signal interrupts.
void sleep_ms(int milliseconds);

// Seeds from KOVA_SEED when it holds a number, else from the clock.
void random_seed();
// Uniform in 0 .. n-1; 0 when n is 1 or less.
int random_below(int n);

// The interrupt key (SIGINT). Once interrupt_start has run, a press raises a
// flag that the program polls at safe points (a wait for input polls it
// too). After interrupt_ends_program, a press still only raises the flag, so
// that the program can end in order; a second press while the first is still
// pending calls the last-resort reset (async-signal-safe) and ends the
// process at once with exit code 1.
void interrupt_start(void (*last_resort_reset)());
bool interrupt_pending();
void interrupt_clear();
void interrupt_ends_program();
bool interrupt_ending();  // true after interrupt_ends_program
// Whether a press ends the scans of relations that are running (they then
// end as at the last tuple); off unless set. Returns the previous value.
bool interrupt_set_scan_stop(bool on);
// The interrupt key was pressed and scans may stop.
bool interrupt_stops_scans();

// A change of the terminal's size (SIGWINCH): from resize_start on, the
// signal raises a flag; resize_take reports and clears it.
void resize_start();
bool resize_take();

// Resets the console and ends the process with the code.
[[noreturn]] void program_exit(int code);
