// The rest of the operating system: the command line, the environment, the
// clock, pauses, the random generator behind generated names, and the exit.
// The generator is seeded once; KOVA_SEED makes a run repeatable.
#include "platform/system.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

#include "platform/console.h"

namespace {

std::vector<std::string> args;  // the command-line parameters
volatile std::sig_atomic_t interrupted = 0;  // the interrupt key was pressed
volatile std::sig_atomic_t ending = 0;       // a press ends the program
void (*last_resort)() = nullptr;             // async-signal-safe console reset
bool scans_may_stop = false;                 // a press ends the running scans
volatile std::sig_atomic_t resized = 0;      // the terminal changed its size

void on_resize(int) {
  resized = 1;
}

void on_interrupt(int) {
  if (ending != 0 && interrupted != 0) {
    if (last_resort != nullptr) last_resort();
    ::_exit(1);
  }
  interrupted = 1;
}
std::mt19937 generator;         // seeded by random_seed

// The value as a number when the whole text is one, else false.
bool whole_number(const std::string& text, unsigned long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoul(text.c_str(), &end, 10);
  return errno == 0 && end != nullptr && *end == '\0';
}

}  // namespace

void set_command_args(int argc, char** argv) {
  args.clear();
  for (int i = 1; i < argc; i++) args.emplace_back(argv[i]);
}

const std::vector<std::string>& command_args() {
  return args;
}

std::string env_get(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string temp_directory() {
  std::string dir = env_get("TEMP");
  if (dir.empty()) dir = env_get("TMPDIR");
  if (dir.empty()) dir = "/tmp";
  return dir;
}

std::string default_data_dir() {
  std::string home = env_get("HOME");
  return home.empty() ? "KOVA" : home + "/KOVA";
}

clock_reading clock_now() {
  struct timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  struct tm local;
  ::localtime_r(&ts.tv_sec, &local);
  clock_reading r;
  r.year = local.tm_year + 1900;
  r.month = local.tm_mon + 1;
  r.day = local.tm_mday;
  r.day_of_week = local.tm_wday;
  r.hour = local.tm_hour;
  r.minute = local.tm_min;
  r.second = local.tm_sec;
  r.hundredths = static_cast<int>(ts.tv_nsec / 10000000L);
  return r;
}

long long clock_microseconds() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000LL + ts.tv_nsec / 1000;
}

void sleep_ms(int milliseconds) {
  if (milliseconds <= 0) return;
  struct timespec ts;
  ts.tv_sec = milliseconds / 1000;
  ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

void random_seed() {
  unsigned long seed = 0;
  if (!whole_number(env_get("KOVA_SEED"), seed)) {
    struct timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    seed =
        static_cast<unsigned long>(ts.tv_sec) * 1000003UL + static_cast<unsigned long>(ts.tv_nsec);
  }
  generator.seed(static_cast<std::mt19937::result_type>(seed));
}

int random_below(int n) {
  if (n <= 1) return 0;
  // Rejection keeps every value equally likely, and the sequence depends only
  // on the seed, not on the library's distribution code.
  const std::uint32_t range = static_cast<std::uint32_t>(n);
  const std::uint32_t limit = 0xffffffffu - (0xffffffffu % range);
  std::uint32_t v;
  do {
    v = static_cast<std::uint32_t>(generator());
  } while (v >= limit);
  return static_cast<int>(v % range);
}

void interrupt_start(void (*last_resort_reset)()) {
  last_resort = last_resort_reset;
  struct sigaction action = {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  // Interrupted reads and writes restart; the waits for input poll, and a
  // poll is never restarted, so they see the press.
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, nullptr);
}

bool interrupt_pending() {
  return interrupted != 0;
}

void interrupt_clear() {
  interrupted = 0;
}

void interrupt_ends_program() {
  ending = 1;
}

bool interrupt_ending() {
  return ending != 0;
}

bool interrupt_set_scan_stop(bool on) {
  bool was = scans_may_stop;
  scans_may_stop = on;
  return was;
}

bool interrupt_stops_scans() {
  return scans_may_stop && interrupted != 0;
}

void resize_start() {
  struct sigaction action = {};
  action.sa_handler = on_resize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &action, nullptr);
}

bool resize_take() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}

void program_exit(int code) {
  console_reset();
  std::fflush(stdout);
  std::exit(code);
}
