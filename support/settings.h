// The process-wide settings (the user's options) and run state (the
// program's own flags and counters), and their defaults. The command-line
// options that change them are read by the start-up (support/startup.h).
#pragma once

#include <cstdint>
#include <string>

struct settings_area {
  bool debug = false;          // debug lines, mostly into the report file
  bool infix = true;           // expressions are infix, else prefix
  bool timing = false;         // operation timing lines and tuple counts
  bool ustime = false;         // dates month first
  bool copy = true;            // screen output duplicated into the copy file
  bool nag = true;             // block banner, pauses and key waits
  bool colour = true;          // coloured console text
  bool trace = false;          // program trace lines
  bool ioon = false;           // show the progress output of internal work
  bool cache = false;          // use the tuple cache
  bool iterative = true;       // use the iterative parser
  bool parse = false;          // display the parse tree
  bool case_sensitive = false; // keep the case of input lines
  bool quiet = false;          // only what the commands print: no texts, prompts or waits
  bool bail = false;           // the first line that reports an error ends the session
  std::string data_dir;        // root of all data files (at most 255 characters)
  std::string temp_dir;        // directory of the copy file
};

// The program's own state while it runs, apart from the user's settings.
struct run_state_area {
  bool output_on = true;            // screen output enabled
  bool muted = false;               // QUIET's silence outside the commands (over output_on)
  bool keyboard_input = true;       // input comes from the keyboard
  bool shutting_down = false;       // set before the master database is disposed at the end
  std::int16_t tuples_read = 0;     // tuples read since the last reset (wraps)
  std::int16_t tuples_written = 0;  // tuples written since the last reset (wraps)
};

extern settings_area settings;
extern run_state_area run_state;

// Gives every setting and the run state its start value and reads the
// temporary directory.
void settings_defaults();
// Raise a 16-bit counter, wrapping as the stored figures do.
void count_tuple(std::int16_t& counter);
