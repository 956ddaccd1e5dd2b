// Stub: filled in shortly.
#include "platform/system.h"
#include <cstdlib>
namespace { std::vector<std::string> args; }
void set_command_args(int argc, char** argv) { for (int i = 1; i < argc; i++) args.push_back(argv[i]); }
const std::vector<std::string>& command_args() { return args; }
std::string env_get(const char* name) { const char* v = std::getenv(name); return v ? v : ""; }
std::string temp_directory() { return "/tmp"; }
std::string default_data_dir() { return env_get("HOME") + "/KOVA"; }
clock_reading clock_now() { return {}; }
void sleep_ms(int) {}
void random_seed() {}
int random_below(int) { return 0; }
void program_exit(int code) { std::exit(code); }
