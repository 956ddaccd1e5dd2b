// The console: one output stream, colours and a text window only when
// standard output is a terminal, one-key and one-line reads from standard
// input, and the interrupt key.
//
// All console text goes to standard output through console_write, so direct
// writes and channelled output stay in order. On a terminal every write is
// flushed at once; otherwise output is buffered and flushed before every
// read of standard input and at exit.
#pragma once

#include <string>
#include <string_view>

#include "platform/line_edit.h"

// Detects whether standard output is a terminal, lets the interrupt key
// raise its flag (see interrupt_start) and arranges that window and colours are reset however the
// program ends.
void console_init();
bool console_is_tty();

// Writes the text to standard output (flushed at once on a terminal).
void console_write(std::string_view text);
// The same followed by a line end.
void console_writeln(std::string_view text);
// hook is called before every read of standard input (after what it writes,
// standard output is flushed); nil for none.
void console_set_before_read(void (*hook)());

// Colour values 2, 7, 9, 12 and 14; nothing happens when not on a terminal.
void console_colour(int colour);
void console_clear_screen();
void console_clear_eol();
// Scroll region of 1-based rows top..bottom (columns are the full width).
void console_set_window(int left, int top, int right, int bottom);
int console_width();   // the terminal's, else 80
int console_height();  // the terminal's, else 25
// Asks the terminal for 80 columns and the given number of lines, and clears
// the screen as a mode switch does.
void console_set_mode(int lines);
// Resets window and colours (safe to call more than once).
void console_reset();

bool console_input_is_tty();  // standard input is a terminal

// A key that answers a question (Y/N). On a terminal one key is read without
// echo; otherwise a whole line is read and its first character is the answer
// ('\n' for an empty line). -1 at the end of standard input (callers count
// that as a key).
int console_read_key();
// A wait for any key. On a terminal one key is read without echo and returned
// (-1 at the end of input); when standard input is not a terminal nothing is
// taken from it, nothing waits, and the result is -1.
int console_wait_key();
// Waits until Enter (CR or LF) or the end of input on a terminal; takes
// nothing and does not wait when standard input is not a terminal.
void console_wait_enter();
// A pause the user watches (a banner that stays a while): a real sleep on a
// terminal, skipped when standard input is not a terminal.
void console_pause(int milliseconds);
// Reads one line of standard input without its line end, cut at 255
// characters (the rest of the line is dropped). False at the end of input.
bool console_read_line(std::string& line);

// The longest line the prompt takes; a longer one is refused, not cut.
constexpr std::size_t console_max_line = 255;
// True when lines at the prompt are read with editing and history: a
// line-editing library is built in and standard input and output are terminals.
bool console_line_editing();
// Shows the prompt in the colour (0: as it is) and reads one line with
// editing; requires console_line_editing(). The line is whole.
edited_line console_edit_line(std::string_view prompt, int colour, std::string& line);
// Reads one line of standard input plainly (the prompt is already shown),
// without its line end. Up to console_max_line + 1 characters are kept, so
// a longer line shows as longer; the rest is dropped. On a terminal, the
// interrupt key cancels the line.
edited_line console_read_input_line(std::string& line);

// Waits until standard input has something to read; false when the
// interrupt key was pressed first. A change of the terminal's size meanwhile
// calls the resize hook.
bool console_wait_input();
// What a change of the terminal's size calls, at the next wait for input and
// through console_check_resize (nil: nothing).
void console_set_resize_hook(void (*hook)());
// Calls the resize hook when the terminal's size has changed since the last look.
void console_check_resize();
// Saves and restores the cursor position around drawing elsewhere on the screen.
void console_save_cursor();
void console_restore_cursor();
void console_home();  // the cursor to the top left corner
// From the first call on, the interrupt key ends the program (in order: the
// command loop sees it and ends the session).
void console_break_checking_on();

// The check mark of the console's character set, as UTF-8.
std::string_view console_check_mark();
