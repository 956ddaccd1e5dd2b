// The output channels: the console, the copy file that duplicates screen
// output, and the time-stamped report file kept across runs. All user-visible
// text goes through these routines; while output_on is false the console and
// the copy file receive nothing, but the report still does.
#pragma once

#include <string>
#include <string_view>

void out_write(std::string_view text);    // no line end, appears at once
void out_writeln(std::string_view text);  // text and a line end
void out_newline();
// Sets a console colour when colour is on (7 is the normal text).
void out_colour(int colour);
// Straight to standard output, outside the channels: not copied, not
// silenced by output_on.
void out_direct(std::string_view text);
void out_directln(std::string_view text);

// Into the copy file only, while copying is on, output_on holds and the
// screen channel is open; otherwise nothing.
void copy_write(std::string_view text);
void copy_writeln(std::string_view text);

void report_write(std::string_view text);  // one time-stamped report line
std::string time_stamp();
void trace(std::string_view text);  // only when the trace setting is on

void output_enable();   // output_on := true
void output_restore();  // output_on := the ioon setting

// Clears the screen and, when copying is on, creates the copy file in the
// temporary directory. False when the copy file cannot be created (the copy
// channel stays closed); the caller ends the program.
bool screen_open();
// Where the copy file is made.
std::string copy_file_path();
void screen_close();  // closes the copy file
bool screen_is_open();
// Opens the report file of the data directory: created when missing, else
// appended to after a separator banner. False when it cannot be appended
// to; the report stays suppressed and the caller ends the program.
bool report_open();
// Writes the closing report line and closes the report file.
void report_end();
// Ends the report, erases it and starts it again empty.
void report_flush();
// True while the report file is not open for writing.
bool report_suppressed();
// Marks the screen and copy channels closed, so output goes to plain
// standard output (the first step of the support start-up).
void output_start();
// Closes the report file without a closing line (for the fatal exit).
void report_close();
