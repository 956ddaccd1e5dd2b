// The start-up of the support services: the command-line options, the usage
// page, the flags that answer without a session, and the order in which the
// services come up.
#pragma once

// Reads the command-line parameters left to right: INFO shows the warranty
// page, ? and /? the usage page, DEBUG=Y/N sets debug, DIR= the data
// directory, and the other option=Y/N pairs their settings. Unknown options
// are ignored.
void parse_options(bool& debug);
// The usage page of the command-line options, then a key wait.
void show_usage();
// The usage page alone.
void show_usage_page();
// The flags that answer at once instead of starting a session: --help and
// -h show the usage page (exit code 0), --version the version line (0), and
// any other parameter starting with "--" is reported with the usage page (2).
// The exit code of the first such flag, or -1 when there is none.
int answer_flags();
// True when the command line asks for QUIET=Y (the last QUIET option
// counts), known before the options are read, so that nothing is shown.
bool quiet_requested();
// Title banner, options, heap hook, random seed, error file check, the data
// directory's lock (the program ends, exit code 1, when another KOVA holds
// it), report file.
void support_start();
// Clears the screen and opens the copy file (screen_open); a copy file that
// cannot be created is fatal error 2.
void screen_start();
