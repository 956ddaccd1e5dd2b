// The console. Text goes to standard output through one stdio stream: on a
// terminal it is flushed at once; otherwise it is buffered and flushed
// before every read of standard input and at exit. Escape sequences (colours, clearing, the scroll
// region, the size request) are sent only when standard output is a terminal; anything else sees
// plain text. Whatever was changed on the terminal (colour, scroll region, raw keyboard mode) is
// put back when the program ends.
#include "platform/console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/system.h"

namespace {

bool stdout_tty = false;      // standard output is a terminal
bool initialised = false;     // console_init has run
bool colour_changed = false;  // a colour other than the normal one may be set
bool window_set = false;      // a scroll region is in effect
bool raw_mode = false;        // the keyboard is in raw mode for a key read
void (*resize_hook)() = nullptr;  // redraws what depends on the screen's size
struct termios saved_mode;    // keyboard mode to restore after a key read

constexpr int default_width = 80;            // columns when there is no terminal to ask
constexpr int default_height = 25;           // lines when there is no terminal to ask
constexpr std::size_t max_line = 255;        // longest line console_read_line returns
constexpr char normal_colour[] = "\x1b[0m";  // back to the terminal's normal colour
// Removes the scroll region; that moves the cursor, so it is saved before and
// restored after.
constexpr char whole_screen[] =
    "\x1b"
    "7\x1b[r\x1b"
    "8";

// One byte from the terminal, read from the descriptor itself so that
// nothing typed ahead is held back in a stdio buffer. -1 at the end of input
// and when the interrupt key stopped the read.
int terminal_byte() {
  if (!console_wait_input()) return -1;
  unsigned char c = 0;
  ssize_t n = ::read(STDIN_FILENO, &c, 1);
  return n == 1 ? c : -1;
}

// A character of standard input that is no terminal, through stdio.
int pipe_char() {
  for (;;) {
    int c = std::getc(stdin);
    if (c != EOF || !std::ferror(stdin) || errno != EINTR) return c == EOF ? -1 : c;
    std::clearerr(stdin);
  }
}

// A read that gave no character ended because of the interrupt key.
bool interrupted_read(bool tty) {
  return tty && interrupt_pending();
}

// The escape sequence of a colour value; empty when not on a terminal or for 0.
std::string_view colour_code(int colour) {
  if (!stdout_tty || colour == 0) return {};
  switch (colour) {
    case 2:
      return "\x1b[32m";
    case 9:
      return "\x1b[94m";
    case 12:
      return "\x1b[91m";
    case 14:
      return "\x1b[93m";
    default:
      return normal_colour;
  }
}

void flush_before_read();

constexpr int escape = 27;  // the Esc key, and the start of a key's sequence

// Drops what a key's sequence still sends after its first byte.
void drain_typed_sequence() {
  constexpr int sequence_gap_ms = 30;  // bytes of one sequence arrive closer together
  struct pollfd wanted = {STDIN_FILENO, POLLIN, 0};
  unsigned char c = 0;
  while (::poll(&wanted, 1, sequence_gap_ms) > 0 && ::read(STDIN_FILENO, &c, 1) == 1) {
  }
}

// One key from the terminal in raw mode, without echo.
int terminal_key() {
  flush_before_read();
  if (::tcgetattr(STDIN_FILENO, &saved_mode) != 0) return terminal_byte();
  struct termios raw = saved_mode;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw_mode = true;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  int c = terminal_byte();
  // Esc alone, or the first byte of a key's sequence (an arrow): what follows
  // at once belongs to it and must not reach the next line.
  if (c == escape) drain_typed_sequence();
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
  raw_mode = false;
  return c;
}

constexpr std::size_t output_buffer = 1 << 16;  // bytes buffered when no terminal
void (*before_read)() = nullptr;                // called before every read

// The program writes standard output from one thread only: the stream is
// not locked for each piece.
void emit(std::string_view text) {
  fwrite_unlocked(text.data(), 1, text.size(), stdout);
  if (stdout_tty) std::fflush(stdout);
}

// What waits to be written goes out before the program waits for input.
void flush_before_read() {
  if (before_read != nullptr) before_read();
  std::fflush(stdout);
}

// Async-signal-safe reset of the terminal, for an interrupt that ends the
// program at once.
void last_resort_reset() {
  if (raw_mode) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
  if (stdout_tty) {
    ssize_t ignored = ::write(STDOUT_FILENO, normal_colour, sizeof(normal_colour) - 1);
    ignored = ::write(STDOUT_FILENO, whole_screen, sizeof(whole_screen) - 1);
    ignored = ::write(STDOUT_FILENO, "\n", 1);
    (void)ignored;
  }
}

void reset_at_exit() {
  console_reset();
}

}  // namespace

void console_init() {
  stdout_tty = ::isatty(STDOUT_FILENO) != 0;
  if (!stdout_tty && !initialised) {
    static char buffer[output_buffer];
    std::fflush(stdout);
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  }
  interrupt_start(last_resort_reset);
  if (stdout_tty) resize_start();
  if (!initialised) std::atexit(reset_at_exit);
  initialised = true;
}

bool console_is_tty() {
  return stdout_tty;
}

void console_writeln(std::string_view text) {
  // A CR at the end makes a CR LF pair with the line end.
  if (!text.empty() && text.back() == '\r') {
    std::string line(text);
    line.push_back('\n');
    console_write(line);
    return;
  }
  console_write(text);
  putc_unlocked('\n', stdout);
  if (stdout_tty) std::fflush(stdout);
}

void console_write(std::string_view text) {
  // Byte 251 is the check mark of the DOS character set; it never occurs in
  // valid UTF-8, so it can be replaced safely. A CR LF pair inside a text is
  // the DOS line end: the console's line end is LF alone.
  // Two scans for one character each: find_first_of would look the set up
  // again for every character of the text.
  if (text.find('\xfb') == std::string_view::npos && text.find('\r') == std::string_view::npos) {
    emit(text);
    return;
  }
  std::string out;
  for (std::size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (c == '\xfb')
      out.append(console_check_mark());
    else if (c != '\r' || i + 1 >= text.size() || text[i + 1] != '\n')
      out.push_back(c);
  }
  emit(out);
}

void console_colour(int colour) {
  if (!stdout_tty) return;
  std::string_view code = colour_code(colour);
  if (code.empty()) return;
  emit(code);
  colour_changed = code != normal_colour;
}

void console_clear_screen() {
  if (stdout_tty) emit("\x1b[2J\x1b[H");
}

void console_clear_eol() {
  if (stdout_tty) emit("\x1b[K");
}

void console_set_window(int /*left*/, int top, int /*right*/, int bottom) {
  if (!stdout_tty) return;
  if (top < 1) top = 1;
  if (bottom < top) bottom = top;
  emit("\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r\x1b[" +
       std::to_string(top) + ";1H");
  window_set = true;
}

int console_width() {
  struct winsize ws;
  if (stdout_tty && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  return default_width;
}

int console_height() {
  struct winsize ws;
  if (stdout_tty && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0) return ws.ws_row;
  return default_height;
}

void console_set_mode(int lines) {
  if (!stdout_tty) return;
  // A switch of the text mode starts on a clear screen, so text written next
  // (the title banner) lands on the top lines and nothing old is overwritten.
  emit("\x1b[8;" + std::to_string(lines) + ";80t\x1b[2J\x1b[H");
}

void console_reset() {
  if (!stdout_tty) return;
  if (colour_changed) emit(normal_colour);
  if (window_set) emit(whole_screen);
  colour_changed = false;
  window_set = false;
}

void console_set_before_read(void (*hook)()) {
  before_read = hook;
}

bool console_input_is_tty() {
  return ::isatty(STDIN_FILENO) != 0;
}

int console_read_key() {
  if (console_input_is_tty()) return terminal_key();
  flush_before_read();
  int first = pipe_char();
  if (first < 0) return -1;
  // The answer is the line's first character; the rest of the line goes with it.
  int c = first;
  while (c >= 0 && c != '\n') c = pipe_char();
  return first == '\r' ? '\n' : static_cast<unsigned char>(first);
}

int console_wait_key() {
  flush_before_read();
  if (!console_input_is_tty()) return -1;
  return terminal_key();
}

void console_wait_enter() {
  flush_before_read();
  if (!console_input_is_tty()) return;
  for (;;) {
    int c = terminal_byte();
    if (c < 0 || c == '\n' || c == '\r') return;
  }
}

void console_pause(int milliseconds) {
  std::fflush(stdout);
  if (console_input_is_tty()) sleep_ms(milliseconds);
}

bool console_read_line(std::string& line) {
  flush_before_read();
  line.clear();
  const bool tty = console_input_is_tty();
  int c = tty ? terminal_byte() : pipe_char();
  if (c < 0) return false;
  while (c >= 0 && c != '\n') {
    // One character more than is kept, so a CR just before the line end is
    // still seen and dropped.
    if (line.size() <= max_line) line.push_back(static_cast<char>(c));
    c = tty ? terminal_byte() : pipe_char();
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > max_line) line.resize(max_line);
  return true;
}

bool console_line_editing() {
  return line_edit_built_in() && stdout_tty && console_input_is_tty();
}

edited_line console_edit_line(std::string_view prompt, int colour, std::string& line) {
  std::string shown;
  std::string_view code = colour_code(colour);
  // The bytes 1 and 2 tell the line editor that what they enclose takes no column.
  if (!code.empty()) shown += "\x01" + std::string(code) + "\x02";
  shown += prompt;
  if (!code.empty()) shown += "\x01" + std::string(normal_colour) + "\x02";
  flush_before_read();
  return line_edit_read(shown, line);
}

edited_line console_read_input_line(std::string& line) {
  flush_before_read();
  line.clear();
  const bool tty = console_input_is_tty();
  auto next = [tty]() { return tty ? terminal_byte() : pipe_char(); };
  int c = next();
  if (c < 0) return interrupted_read(tty) ? edited_line::cancelled : edited_line::ended;
  while (c >= 0 && c != '\n') {
    if (line.size() <= console_max_line + 1) line.push_back(static_cast<char>(c));
    c = next();
  }
  if (c < 0 && interrupted_read(tty)) {
    line.clear();
    return edited_line::cancelled;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > console_max_line + 1) line.resize(console_max_line + 1);
  return edited_line::read;
}

void console_set_resize_hook(void (*hook)()) {
  resize_hook = hook;
}

void console_check_resize() {
  if (!resize_take()) return;
  line_edit_resized();
  if (resize_hook != nullptr) resize_hook();
}

void console_save_cursor() {
  if (stdout_tty)
    emit(
        "\x1b"
        "7");
}

void console_restore_cursor() {
  if (stdout_tty)
    emit(
        "\x1b"
        "8");
}

void console_home() {
  if (stdout_tty) emit("\x1b[H");
}

bool console_wait_input() {
  // The interrupt key and a new terminal size are held back between the
  // look at their flags and the wait, so one that comes in between still
  // ends the wait instead of waiting for the next key.
  sigset_t held;
  sigset_t before;
  sigemptyset(&held);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGWINCH);
  ::sigprocmask(SIG_BLOCK, &held, &before);
  bool input = true;
  for (;;) {
    console_check_resize();
    if (interrupt_pending()) {
      input = false;
      break;
    }
    struct pollfd wanted = {STDIN_FILENO, POLLIN, 0};
    int ready = ::ppoll(&wanted, 1, nullptr, &before);
    if (ready > 0 || (ready < 0 && errno != EINTR)) break;  // a failure shows in the read
  }
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  return input;
}

void console_break_checking_on() {
  interrupt_ends_program();
}

std::string_view console_check_mark() {
  return "\u221a";
}
