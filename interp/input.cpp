// Input sources. There is one source at a time: the keyboard (standard input,
// with a prompt) or one script file of the working database's SOURCE
// directory. Starting a script replaces the current source; when a script
// ends, input returns to the keyboard, never to a script that was running
// before. Lines of a named script are echoed with ">>"; comment lines ("#")
// and display lines (">") arrive at the command loop as the command "#".
//
// When standard input ends at the prompt, the next line is "EXIT", so the
// program ends as after that command instead of reading empty lines forever.
#include "interp/input.h"

#include <string>
#include <vector>

#include "interp/state.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/line_edit.h"
#include "platform/system.h"
#include "storage/dbase.h"
#include "storage/relation.h"
#include "support/command_words.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/settings.h"
#include "support/text.h"

namespace {

text_file script_file;        // the open script; closed while reading the keyboard
bool echo_input = false;      // a named script is being read: lines echo with ">>"
bool keyboard_ended = false;  // standard input has reached its end

const char* const line_too_long =
    "Line too long: a line holds at most 255 characters. Nothing was run.";

// A script name that starts with "/" or with the data directory is a path of
// its own (the start-up script); any other is looked up in the SOURCE
// directory.
bool is_full_path(const std::string& name) {
  if (!name.empty() && name[0] == '/') return true;
  const std::string& base = settings.data_dir;
  if (base.empty() || name.size() <= base.size() || name.compare(0, base.size(), base) != 0)
    return false;
  return base.back() == '/' || name[base.size()] == '/';
}

// The prompt text in its colour.
void show_prompt() {
  out_colour(14);
  out_write(loop.prompt);
  out_colour(7);
}

// The words Tab completes: the command words and the names of the working
// database's relations.
std::vector<std::string> completion_words() {
  std::vector<std::string> words;
  for (int i = 1; i <= command_count; ++i) {
    const command_entry& entry = command_table[i];
    if (entry.word != nullptr && entry.word[0] != '\0') words.emplace_back(entry.word);
  }
  if (loop.current_db != nullptr) {
    for (relation* r = loop.current_db->first_relation; r != nullptr; r = r->next)
      words.push_back(relation_name(r));
  }
  return words;
}

// One line of the keyboard after the prompt: with editing and history on a
// terminal, plainly otherwise. The prompt goes into the copy file either way.
edited_line read_keyboard_line(std::string& line) {
  // QUIET shows what the commands print, from the first line typed on.
  run_state.muted = false;
  const std::string prompt = settings.quiet ? std::string() : loop.prompt;
  if (!console_line_editing()) {
    if (!settings.quiet) show_prompt();
    edited_line got = console_read_input_line(line);
    if (got == edited_line::cancelled) out_newline();  // below the cancelled line
    // The copy file gets the line once, as for a typed line.
    if (got == edited_line::read) echo_piped_line(line);
    return got;
  }
  line_edit_set_words(completion_words);
  copy_write(prompt);
  edited_line got = console_edit_line(prompt, settings.colour ? 14 : 0, line);
  if (got == edited_line::read) line_edit_remember(line);
  if (got == edited_line::cancelled) copy_writeln("");  // the editor has ended the line
  return got;
}

}  // namespace

void echo_piped_line(const std::string& line) {
  if (!settings.quiet && !console_input_is_tty()) out_directln(line);
}

std::string startup_script_path() {
  return db_dir(loop.master_db) + "/SOURCE/STARTUP";
}

std::string source_dir() {
  return path_join(db_dir(loop.current_db), "SOURCE");
}

void open_script(std::string_view script_name) {
  std::string name(script_name);
  run_state.keyboard_input = false;
  if (!first_word(name, ' ').empty())
    name += ".SRC";
  else
    run_state.keyboard_input = true;

  if (loop.current_db != nullptr && !dir_exists(source_dir()))
    fatal_error(source_dir() + " - Directory structure correct?", 37);

  trim_leading(name);
  text_close(script_file);

  int code = 0;
  if (!run_state.keyboard_input) {
    std::string path = is_full_path(name) ? name : path_join(source_dir(), name);
    code = text_open_read(script_file, path);
  }
  if (code != 0) {
    std::string extra = "File: " + name + " - DE#" + std::to_string(code) + ".";
    // The master database's start-up script belongs to the installation.
    if (name == startup_script_path() + ".SRC")
      installation_error(2, extra);
    else if (name != "OPEN.SRC")
      errorproc(2, extra);
    open_script("");
    return;
  }
  echo_input = !run_state.keyboard_input;
}

void read_line(std::string& line) {
  for (;;) {
    line.clear();
    if (run_state.keyboard_input) {
      console_check_resize();  // a size change during the last command
      edited_line got = keyboard_ended ? edited_line::ended : read_keyboard_line(line);
      if (got == edited_line::ended) {
        // The end of standard input ends the program like EXIT.
        keyboard_ended = true;
        if (!settings.quiet) out_newline();
        line = "EXIT";
        return;
      }
      if (got == edited_line::cancelled) {
        // At the prompt the interrupt key clears the line; after BREAK the
        // loop sees it still pending and ends the session.
        if (!interrupt_ending()) {
          interrupt_clear();
          continue;
        }
        line = "#";
        return;
      }
    } else if (!text_read_line(script_file, line)) {
      // QUIET shows no end-of-script notice.
      bool muted = run_state.muted;
      run_state.muted = muted || settings.quiet;
      errorproc(6, "Reassigning input to <stdin>.");
      run_state.muted = muted;
      open_script("");
      line.clear();
    }
    if (line.size() > console_max_line) {
      // A cut line could run another query than the one written: none runs.
      line.resize(console_max_line);
      if (echo_input)
        out_writeln(">>" + line);
      else
        copy_writeln(line);
      out_colour(12);  // an error line
      out_writeln(line_too_long);
      out_colour(7);
      report_write(line_too_long);
      count_refused_line();
      if (settings.bail) {
        line = "#";  // the loop sees the refusal as the line's error and ends
        return;
      }
      continue;
    }

    trim_leading(line);
    if (line.empty() || (line[0] != '#' && line[0] != '>')) {
      if (echo_input)
        out_writeln(">>" + line);
      else
        copy_writeln(line);
    } else if (line[0] == '>') {
      out_colour(9);
      out_writeln(line.substr(1));
      out_colour(7);
      line = "#";
    }
    if (line.empty()) continue;

    if (!settings.case_sensitive) line = upper_case(line);
    if (line[0] == '#') line = "#";
    return;
  }
}
