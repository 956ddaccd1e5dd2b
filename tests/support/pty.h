// Pseudo-terminal harness: the real program started on a new pseudo-terminal,
// so that it sees a terminal on standard input and output, with keys sent to
// it as a user types them and everything it writes (escape sequences
// included) read back. Reads wait for a text with a time limit, so a test
// never hangs on a program that does not answer.
#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class kova_env;

class pty_session {
 public:
  // Starts the program on a pseudo-terminal of the given size with the
  // arguments as given (no options are added) and the environment of the
  // tests plus env (TERM is xterm unless env sets it).
  pty_session(const std::string& program, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& env = {}, int columns = 80, int lines = 25);
  // Kills the program when it is still running.
  ~pty_session();
  pty_session(const pty_session&) = delete;
  pty_session& operator=(const pty_session&) = delete;

  // Types the keys (bytes as a terminal sends them: "\r" for Enter,
  // "\x1b[D" for the left arrow, "\x03" for Ctrl-C).
  void send(const std::string& keys);
  // Reads until text appears after the end of the previous match (or after
  // the start) and moves that point past it. False when the time runs out or
  // the program ends first.
  bool wait_for(const std::string& text, int timeout_ms = 10000);
  // Reads whatever the program writes for the given time.
  void read_for(int ms);
  // Waits until the terminal no longer collects whole lines (a line editor
  // or a key read has taken it into raw mode), reading output meanwhile.
  // Keys sent before that are seen by the terminal's own line discipline,
  // which takes Ctrl-R and the like for itself. False when the time runs out.
  bool wait_for_raw_mode(int timeout_ms = 10000);
  // Sets a new terminal size (the program receives SIGWINCH).
  void resize(int columns, int lines);
  // Waits for the program's end and reads what is left; the exit code, 128 +
  // the signal number when a signal ended it, -1 when the time ran out (the
  // program is then killed).
  int wait_exit(int timeout_ms = 10000);

  const std::string& output() const { return output_; }  // all read so far
  // What was read after the end of the last match.
  std::string rest() const { return output_.substr(matched_); }
  pid_t pid() const { return pid_; }

 private:
  // Reads what is there within timeout_ms; false at the end of output.
  bool read_some(int timeout_ms);

  int master_ = -1;          // our side of the pseudo-terminal
  pid_t pid_ = -1;           // the program, -1 once it has been reaped
  int status_ = -1;          // its exit code once reaped
  std::string output_;       // everything read from the terminal
  std::size_t matched_ = 0;  // end of the last match in output_
};

// Starts build/kova on a pseudo-terminal with the environment's data and
// temporary directories, NAG=N COLOUR=N and KOVA_SEED=1 as the pipe harness
// uses, then args; HOME is the environment's root directory, so no history
// file outside it is touched; env adds to or overrides the variables.
std::unique_ptr<pty_session> start_on_pty(const kova_env& kova,
                                          const std::vector<std::string>& args = {},
                                          const std::map<std::string, std::string>& env = {});
