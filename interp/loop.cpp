// The program body and the command loop. The body brings the services up in
// a fixed order, greets the user, runs the loop and says goodbye. The loop
// owns the two open databases (MASTER, opened first and closed last, and the
// working database), the relation stack of the recursive evaluators and the
// prompt; it reads one line after another, classifies it as a command or an
// expression, runs it, announces the result relation of an expression, and
// after every line clears the per-line error state.
#include "interp/loop.h"

#include <algorithm>
#include <string>
#include <vector>

#include "eval/operation.h"
#include "eval/parser.h"
#include "interp/commands.h"
#include "interp/exercises.h"
#include "interp/input.h"
#include "interp/line.h"
#include "interp/session.h"
#include "platform/console.h"
#include "platform/heap.h"
#include "platform/system.h"
#include "storage/dbase.h"
#include "storage/relation.h"
#include "support/banners.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/settings.h"
#include "support/startup.h"
#include "support/text.h"

namespace {

// A clean-up of the master database runs after a line when free memory has
// fallen to this many bytes or less.
constexpr long low_memory = 45000;

constexpr int banner_pause_ms = 2500;   // the block banner stays this long at start
constexpr int farewell_pause_ms = 500;  // and this long at the end

const char* const features[] = {
    "+ Support for Relational Structures.",
    "+ Support for the Relational Algebra.",
    "+ Nested expressions.",
    "+ Parse tree review.",
    "+ Query timing.",
    "+ Data dictionary.",
    "+ Extensive documentation.",
    "+ Examples from popular database texts.",
    "+ Online help.",
    "+ Free software under the MIT licence.",
};

const char* const closing_block[] = {
    "Please report problems and suggestions to the KOVA developers",
    "through the issue tracker of the project's repository.",
    "",
    "Distribution:",
    "",
    "  The project's source repository holds the complete system:",
    "  the program's source code and its build files,",
    "  the data directory with the help pages and the error messages,",
    "  the LICENSE file with the terms of the MIT licence.",
    "Every copy of the repository is a complete distribution and may be",
    "passed on, changed and shared under the terms of that licence.",
    "",
    "Source code:",
    "  Get the source from the project's repository;",
    "  report problems through the project's issue tracker.",
    "",
    "KOVA comes with no warranty. The warranty and the conditions of use",
    "are shown by starting KOVA with the INFO parameter, or by typing",
    "INFO at the prompt.",
    "",
};

void open_databases() {
  loop.master_db = database_open("MASTER", database_parts::relations);
  loop.current_db = database_open(user_db_name, database_parts::relations);
}

void close_databases() {
  out_writeln("Closing database [" + db_name(loop.current_db) + "]");
  output_restore();
  database_close(loop.current_db);
  run_state.shutting_down = true;
  database_close(loop.master_db);
  output_enable();
}

void report_brackets(const std::string& line) {
  int opens = 0;
  int closes = 0;
  if (!brackets_match(line, opens, closes)) {
    out_writeln("Mismatch! No. Open Brackets=" + std::to_string(opens) +
                " No. Close Brackets=" + std::to_string(closes));
  }
}

// The line's expression through the evaluator the settings choose. An
// unnamed expression's result gets a name of its own.
relation* evaluate(const line_record& line) {
  const std::string name =
      line.kind == line_kind::named_expression ? line.result_name : std::string();
  if (settings.iterative) return evaluate_iterative(loop.current_db, line.expression_text, name);
  if (settings.infix)
    return evaluate_infix(loop.current_db, line.expression_text, name, loop.relation_stack, 0);
  std::string text = prefix_text(line);
  return evaluate_prefix(loop.current_db, text, name, loop.relation_stack, 0);
}

// The relations of a database, so that one a line makes can be told from
// those it found.
std::vector<const relation*> relations_in(const database* db) {
  std::vector<const relation*> found;
  if (db == nullptr) return found;
  for (const relation* r = db->first_relation; r != nullptr; r = r->next) found.push_back(r);
  return found;
}

// Lines whose scans the interrupt key may cut short: expressions, whose
// unfinished result is taken back, and the listings of tuples.
bool scans_may_stop(const line_record& line) {
  return line.kind != line_kind::command || line.code == code_print;
}

// A result that an interrupted line was building is taken back as a
// relation whose making failed: unlinked and its files erased. Relations
// the line found already, or another database's, stay.
void take_back(database* db, relation* result, const std::vector<const relation*>& before) {
  if (result == nullptr || db != loop.current_db) return;
  if (std::find(before.begin(), before.end(), result) != before.end()) return;
  for (const rtion_stack::cell* c = loop.relation_stack != nullptr ? loop.relation_stack->top
                                                                   : nullptr;
       c != nullptr; c = c->below) {
    if (c->item.rel == result) return;  // the stack will remove it
  }
  relation_discard(db, result);
}

// One line through classification, dispatch or evaluation, and announcement.
void run_line(const std::string& text) {
  report_brackets(text);
  line_record line = classify_line(text);
  database* db = loop.current_db;
  const std::vector<const relation*> before = relations_in(db);
  bool scans_stopped = interrupt_set_scan_stop(scans_may_stop(line));
  relation* result = nullptr;
  bool announce = true;
  if (line.kind == line_kind::command) {
    command_result done = run_command(line.code, line.argument_text);
    result = done.result;
    announce = done.announce;
  } else {
    result = evaluate(line);
  }
  interrupt_set_scan_stop(scans_stopped);
  if (interrupt_pending()) {
    take_back(db, result, before);
    return;
  }
  if (announce) announce_result(result, line.result_name);
  if (line.kind != line_kind::command && result != nullptr)
    note_expression(db, relation_name(result), line.expression_text);
}

// After a line that the interrupt key stopped: the message, a running
// script stops too, and after BREAK the session ends (in order, exit code 1).
void after_interrupt() {
  interrupt_clear();
  out_newline();
  out_writeln("Interrupted.");
  report_write("Interrupted.");
  if (!run_state.keyboard_input) open_script("");
  if (interrupt_ending()) {
    loop.quit_state = quit_requested;
    loop.exit_code = 1;
  }
}

void after_line() {
  if (heap_free() <= low_memory || db_name(loop.current_db) == "MASTER") {
    output_restore();
    p_handler(loop.master_db, loop.current_db);
    output_enable();
  }
  error_state(true);
}

void start_texts() {
  report_write("KOVA Execution Started.");
  report_write(version_text() + " - 22nd May 1996");
  out_newline();
  out_writeln("Starting.");
  if (settings.debug)
    out_writeln("Memory available at start: " + std::to_string(loop.memory_at_start));
  out_newline();
  out_writeln("This is KOVA - " + version_text());
  out_newline();
  out_writeln("KOVA B0.10 offers:");
  out_newline();
  out_colour(12);
  for (const char* feature : features) out_writeln(feature);
  out_newline();
  out_colour(7);
}

void closing_texts(long memory_at_end) {
  if (settings.debug) {
    out_writeln("Memory available at termination: " + std::to_string(memory_at_end));
    out_writeln(" Memory Leakage: " + std::to_string(loop.memory_at_start - memory_at_end));
    out_writeln(" Lowest memory = " + std::to_string(lowest_memory));
  }
  show_title();
  out_newline();
  for (const char* text : closing_block) out_writeln(text);
}

// After the terminal changed its size: the two title lines on top again and
// the scrolling region below them for the new size; the cursor stays where
// it was, and the copy file gets nothing of it.
void redraw_for_new_size() {
  console_save_cursor();
  console_home();
  bool copy = settings.copy;
  settings.copy = false;
  show_title();
  settings.copy = copy;
  set_text_window();
  console_restore_cursor();
}

// The screen from the title to the first prompt: banners, the start texts
// and, when nagging is on, the pauses.
void greet() {
  screen_start();
  show_title();
  set_text_window();
  if (settings.nag) {
    show_block_banner();
    out_newline();
    out_newline();
    out_newline();
    console_pause(banner_pause_ms);
  }
  start_texts();
  if (settings.nag) {
    out_write("Press any key to continue.");
    console_wait_key();
    out_newline();
  }
}

// After the loop: the report's last line, the console back to normal, the
// closing texts and, when nagging is on, the last pause and banner.
void say_goodbye() {
  report_end();
  if (loop.high_mode) console_set_mode(normal_mode_lines);
  console_reset();
  long memory_at_end = heap_free();
  closing_texts(memory_at_end);
  if (settings.nag) {
    out_write("Press <ENTER> to continue");
    console_wait_enter();
    out_newline();
    out_newline();
    show_block_banner();
    console_pause(farewell_pause_ms);
  }
}

}  // namespace

int kova_main(int argc, char** argv) {
  set_command_args(argc, argv);
  settings_defaults();
  console_init();
  if (int code = answer_flags(); code >= 0) program_exit(code);
  run_state.muted = quiet_requested();  // silent from the first text on
  heap_init();
  support_start();

  loop.memory_at_start = heap_free();
  lowest_memory = heap_free();
  set_error_state(0);

  greet();
  console_set_resize_hook(redraw_for_new_size);
  command_loop();
  say_goodbye();
  screen_close();
  program_exit(loop.exit_code);
}

void command_loop() {
  open_databases();
  loop.relation_stack = rtion_create_stack();
  loop.quit_state = 0;
  loop.loaded = 0;
  loop.prompt = ">";

  out_writeln("Startup sequence initiated.");
  open_script(startup_script_path());

  std::string line;
  while (loop.quit_state != quit_requested) {
    if (run_state.keyboard_input && !settings.quiet) out_newline();
    const int errors_before = errors_reported();
    read_line(line);
    line = text255(line).str();
    run_line(line);
    if (interrupt_pending()) after_interrupt();
    if (settings.bail && errors_reported() > errors_before) {
      // BAIL: the session ends at the first line that reported an error.
      loop.quit_state = quit_requested;
      loop.exit_code = 1;
    }
    after_line();
  }
  if (settings.quiet) run_state.muted = true;  // no closing texts
  close_databases();
  // The operands still noted on the stack have been disposed with their
  // database; only the stack's own cells are left to free.
  rtion_stack_clear(loop.relation_stack);
}
