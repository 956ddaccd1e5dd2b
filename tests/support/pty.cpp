/*
 * Runs the program on a pseudo-terminal so tests can type keys and watch the screen output.
 * read_some is the one place that reads the terminal; the waiting methods call it until their
 * condition or deadline is met, and whatever arrives is kept in output_ for later searches. pid_
 * becomes -1 once the child is reaped, so no later call signals or waits for it again.
 */
#include "support/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "support/e2e.h"

extern char** environ;

namespace {

using steady = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as waiting without limit.
int ms_left(steady::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The environment of the tests with the additions; each entry "NAME=value".
std::vector<std::string> child_environment(const std::map<std::string, std::string>& env) {
  std::map<std::string, std::string> vars = {{"TERM", "xterm"}};
  for (char** e = environ; *e != nullptr; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq == nullptr) continue;
    std::string name(*e, static_cast<std::size_t>(eq - *e));
    // The inherited TERM is skipped so that tests do not depend on the terminal they are started
    // from; env can still set another.
    if (name != "TERM") vars[name] = eq + 1;
  }
  // Variables that would make the program wrap or size itself differently.
  vars.erase("COLUMNS");
  vars.erase("LINES");
  for (const auto& [k, v] : env) vars[k] = v;
  std::vector<std::string> entries;
  for (const auto& [k, v] : vars) entries.push_back(k + "=" + v);
  return entries;
}

}  // namespace

pty_session::pty_session(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env, int columns, int lines) {
  std::vector<std::string> argv_text = {program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<std::string> env_text = child_environment(env);
  // Everything the child needs is built before the fork.
  std::vector<char*> argv;
  // These pointers lead into the strings themselves, so argv_text and env_text must stay unchanged
  // until execve.
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  struct winsize size = {};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(lines);
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  // In the child, SIGINT is reset because an ignored signal stays ignored across execve. _exit is
  // reached only if execve fails, and skips the exit handlers copied from the test process.
  if (pid_ == 0) {
    ::signal(SIGINT, SIG_DFL);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

pty_session::~pty_session() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

void pty_session::send(const std::string& keys) {
  std::size_t done = 0;
  while (done < keys.size()) {
    ssize_t n = ::write(master_, keys.data() + done, keys.size() - done);
    if (n > 0) {
      // A write may take only part of the keys. When the terminal has no room, the loop waits up
      // to 100 ms and tries again; other errors drop the rest.
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      return;
    } else {
      struct pollfd p = {master_, POLLOUT, 0};
      ::poll(&p, 1, 100);
    }
  }
}

// True means the terminal is still usable, not that text came: a timeout or an interrupted call
// also gives true. False ends the callers' loops.
bool pty_session::read_some(int timeout_ms) {
  struct pollfd p = {master_, POLLIN, 0};
  int ready = ::poll(&p, 1, timeout_ms);
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return true;
  char buffer[4096];
  ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n > 0) {
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  // EIO: every descriptor of the terminal's other side is closed.
  return n < 0 && (errno == EAGAIN || errno == EINTR);
}

bool pty_session::wait_for(const std::string& text, int timeout_ms) {
  auto deadline = steady::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    std::size_t at = output_.find(text, matched_);
    if (at != std::string::npos) {
      // Each match is used up, so waiting twice for the same prompt needs it to appear twice.
      // After a timeout matched_ stays, and text that comes later can still be found.
      matched_ = at + text.size();
      return true;
    }
    int left = ms_left(deadline);
    if (left == 0 || !read_some(left)) return false;
  }
}

void pty_session::read_for(int ms) {
  auto deadline = steady::now() + std::chrono::milliseconds(ms);
  for (int left = ms; left > 0 && read_some(left); left = ms_left(deadline)) {
  }
}

bool pty_session::wait_for_raw_mode(int timeout_ms) {
  auto deadline = steady::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // The master side reports the settings of the program's side.
    struct termios settings = {};
    if (::tcgetattr(master_, &settings) == 0 && (settings.c_lflag & ICANON) == 0) return true;
    int left = ms_left(deadline);
    // A change of mode sends no output that would wake poll, so the settings are checked again at
    // least every 10 ms or so.
    if (left == 0 || !read_some(left < 10 ? left : 10)) return false;
  }
}

// When the size really changes, the kernel sends SIGWINCH to the terminal's foreground process
// group.
void pty_session::resize(int columns, int lines) {
  struct winsize size = {};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(lines);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

int pty_session::wait_exit(int timeout_ms) {
  auto deadline = steady::now() + std::chrono::milliseconds(timeout_ms);
  while (pid_ > 0) {
    int status = 0;
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      // Death by a signal is reported as shells do: SIGKILL, number 9, gives 137.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    int left = ms_left(deadline);
    if (left == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return -1;
    }
    // Reading goes on during the wait because a child blocked on a full terminal would never exit.
    // Once the other side is closed read_some returns at once, and the short sleep keeps the loop
    // from spinning.
    if (!read_some(left < 50 ? left : 50)) ::usleep(10000);
  }
  while (read_some(0) && ms_left(deadline) > 0) {
    struct pollfd p = {master_, POLLIN, 0};
    // read_some also returns true when nothing came, so this poll decides whether output written
    // before the exit is still waiting.
    if (::poll(&p, 1, 0) <= 0) break;
  }
  return status_;
}

// The program gets paths inside kova's directory, HOME included, so kova must outlive the session.
// Entries of env replace the defaults, and args follow the fixed options.
std::unique_ptr<pty_session> start_on_pty(const kova_env& kova,
                                          const std::vector<std::string>& args,
                                          const std::map<std::string, std::string>& env) {
  std::map<std::string, std::string> vars = {
      {"TEMP", kova.temp()}, {"KOVA_SEED", "1"}, {"HOME", kova.root()}};
  for (const auto& [k, v] : env) vars[k] = v;
  std::vector<std::string> all = {"DIR=" + kova.data(), "NAG=N", "COLOUR=N"};
  all.insert(all.end(), args.begin(), args.end());
  return std::make_unique<pty_session>(KOVA_BINARY, all, vars);
}
