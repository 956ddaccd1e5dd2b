// The start-up of the support services: the command-line options that
// change the settings, the usage page, the answers to --help and --version,
// the data directory's lock, and the order in which the services come up.
// Options are read left to right, so a later one wins.
#include "support/startup.h"

#include <cerrno>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/system.h"
#include "support/banners.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/settings.h"
#include "support/text.h"

namespace {

// The lock file of the data directory, held by the program working on it.
constexpr const char* lock_file_name = "KOVA.LCK";

// The Y/N options and the setting each one switches.
struct yes_no_option {
  const char* name;              // option word as typed (upper case)
  bool settings_area::*setting;  // the setting it switches
};

const yes_no_option yes_no_options[] = {
    {"INFIX", &settings_area::infix},
    {"TIMING", &settings_area::timing},
    {"USTIME", &settings_area::ustime},
    {"COPY", &settings_area::copy},
    {"NAG", &settings_area::nag},
    {"COLOUR", &settings_area::colour},
    {"COLOR", &settings_area::colour},
    {"TRACE", &settings_area::trace},
    {"IOON", &settings_area::ioon},
    {"CACHE", &settings_area::cache},
    {"ITERATIVE", &settings_area::iterative},
    {"PARSE", &settings_area::parse},
    {"QUIET", &settings_area::quiet},
    {"BAIL", &settings_area::bail},
};

const char* const usage_lines[] = {
    "",
    "build/kova [ [option1=value1] [option2=value2] ... [optionN=valueN] ]",
    "",
    "Options:",
    "",
    "OPTION default  Description",
    "",
    "DIR    ~/KOVA   Specifies the directory in which the KOVA files are stored.",
    "DEBUG     N     Specifies whether additional debug information should be",
    "                written to the report file.",
    "TIMING    N     Specifies whether operation timing information should be",
    "                produced.",
    "USTIME    N     Specifies whether time information should be displayed in",
    "                US format (mm/dd/yyyy) or European (dd/mm/yyyy).",
    "COPY      Y     Screen output should be duplicated in the temporary directory.",
    "COLOUR    Y     Disable or enable colour output (COLOR can also be used)",
    "NAG       Y     Show the banner, the pauses and the key waits at start and end.",
    "INFO     n/a    Displays warranty and conditions of use.",
    "CACHE     N     Enable KOVA's internal cache.",
    "IOON      N     Display extra info!",
    "TRACE     N     Display program trace information (very noisy!)",
    "ITERATIVE Y     Use the iterative (faster) or recursive (slower) parser",
    "PARSE     N     If using the iterative parser, display the parse tree generated",
    "INFIX     Y     Process infix expressions, as opposed to prefix. N=recursive psr",
    "QUIET     N     Show only what the commands print: no banners, texts, prompts",
    "                or key waits (for scripts and pipes).",
    "BAIL      N     End the session at the first line that reports an error",
    "                (exit code 1).",
    "--help   n/a    Displays this page and ends (also -h); --version shows the",
    "                version and ends.",
    "?        n/a    Displays this page (also /?).",
    "",
    "Exit codes: 0 after EXIT or the end of the input; 1 after a fatal error, after",
    "the error that ends a BAIL=Y session and after Ctrl-C once BREAK was given;",
    "2 for an unknown --option.",
    "",
};

// Takes the data directory's lock, or ends the program when another KOVA
// holds it: two programs writing one relation store tuples twice. A lock
// that cannot be taken for another reason (no such directory) stops
// nothing: the checks of the installation that follow report that.
void data_dir_lock() {
  long holder = 0;
  if (lock_take(path_join(settings.data_dir, lock_file_name), holder) != EWOULDBLOCK) return;
  std::string process = holder > 0 ? "process " + std::to_string(holder) : "another process";
  out_directln("The data directory " + settings.data_dir + " is in use by KOVA (" + process + ").");
  out_directln("Only one KOVA can work on a data directory at a time. Aborting.");
  program_exit(1);
}

}  // namespace

void parse_options(bool& debug) {
  for (const std::string& parameter : command_args()) {
    std::string option = upper_case(parameter);
    if (option == "INFO") {
      show_warranty();
      continue;
    }
    if (option == "/?" || option == "?") {
      show_usage();
      continue;
    }
    std::string name = cut_word(option, '=');
    const std::string& value = option;
    if (name == "DEBUG") {
      debug = value == "Y";
    } else if (name == "DIR") {
      // Looked up ignoring case like every path, but kept with the spelling
      // found on disk, so the paths shown are ones that exist. Not cut: a
      // directory too long for its paths is refused at start.
      settings.data_dir = resolve_path(parameter.substr(parameter.find('=') + 1));
    } else {
      for (const yes_no_option& o : yes_no_options)
        if (name == o.name) settings.*o.setting = value == "Y";
    }
  }
}

void show_usage() {
  show_usage_page();
  out_write("Press any key to continue");
  console_wait_key();
  out_newline();
}

void show_usage_page() {
  for (const char* line : usage_lines) out_writeln(line);
}

bool quiet_requested() {
  bool quiet = false;
  for (const std::string& parameter : command_args()) {
    std::string option = upper_case(parameter);
    if (cut_word(option, '=') == "QUIET") quiet = option == "Y";
  }
  return quiet;
}

int answer_flags() {
  for (const std::string& parameter : command_args()) {
    if (parameter == "--help" || parameter == "-h") {
      show_usage_page();
      return 0;
    }
    if (parameter == "--version") {
      out_writeln("KOVA " + version_text());
      return 0;
    }
    if (parameter.starts_with("--")) {
      out_writeln("Unknown option: " + parameter);
      show_usage_page();
      return 2;
    }
  }
  return -1;
}

void support_start() {
  output_start();
  show_title();
  parse_options(settings.debug);
  if (settings.quiet) settings.nag = false;  // no banner, pauses or key waits
  heap_set_error_hook(heap_error);
  random_seed();
  errors_start();
  data_dir_lock();
  if (!report_open()) {
    screen_start();
    installation_fatal("reports.txt", 2);
  }
}

void screen_start() {
  if (screen_open()) return;
  fatal_error("Standard Output Duplicate file: " + copy_file_path() + "\r\n" +
                  "Check TEMP environment variable is set properly",
              2);
}
