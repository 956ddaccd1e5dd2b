// The dispatch of command lines. run_command receives the text after the
// command word ("the rest", still starting with the blanks or delimiters that
// followed the word) and does the command's work; the state it changes
// (prompt, quit state, loaded flag, databases, relation stack) is the command
// loop's. Lines starting with an operator word never get here: they are
// expressions.
#include "interp/commands.h"

#include <string>

#include "access/index.h"
#include "access/store.h"
#include "eval/explain.h"
#include "eval/rt_stack.h"
#include "interp/dialogue.h"
#include "interp/exercises.h"
#include "interp/help.h"
#include "interp/input.h"
#include "interp/line.h"
#include "interp/session.h"
#include "interp/state.h"
#include "interp/status.h"
#include "interp/transfer.h"
#include "ops/indexed.h"
#include "ops/operators.h"
#include "ops/project.h"
#include "ops/select.h"
#include "platform/console.h"
#include "platform/heap.h"
#include "storage/dbase.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "storage/tuple.h"
#include "support/banners.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/settings.h"
#include "support/text.h"

namespace {

constexpr std::size_t list_name_width = 16;  // name column of the relation list

// A setting command: the setting it toggles and the label it is shown with
// (USTIME has none: it shows the time format instead).
struct setting_command {
  command_code code;  // the command's code
  bool* setting;      // the setting in settings it toggles
  const char* label;  // how show_setting names it; nil shows the time format
};

const setting_command setting_commands[] = {
    {code_debug, &settings.debug, "Debug setting"},
    {code_infix, &settings.infix, "Infix operators"},
    {code_timing, &settings.timing, "Operation Timing"},
    {code_ustime, &settings.ustime, nullptr},
    {code_ioon, &settings.ioon, "Additional IO"},
    {code_case, &settings.case_sensitive, "Case Sensitivity"},
    {code_cache, &settings.cache, "Internal Cache"},
    {code_iterative, &settings.iterative, "Iterative Parser"},
    {code_parse, &settings.parse, "Display Parse Tree"},
};

const setting_command* find_setting_command(command_code code) {
  for (const setting_command& s : setting_commands) {
    if (s.code == code) return &s;
  }
  return nullptr;
}

void show_toggled(const setting_command& s) {
  if (s.label == nullptr)
    show_time_format();
  else
    show_setting(s.label, *s.setting);
}

// A setting command with a word sets the setting to (word = "Y"); without one
// it shows the setting and asks whether to reverse it.
void toggle_setting(const setting_command& s, const std::string& rest) {
  std::string word = first_word(rest, ' ');
  if (!word.empty()) {
    *s.setting = upper_case(word) == "Y";
  } else {
    show_toggled(s);
    out_write("Reverse setting? (Y/N) : ");
    int key = console_read_key();
    // The end of input counts as a key, and it is not Y.
    std::string answer =
        key < 0 ? std::string() : upper_case(std::string(1, static_cast<char>(key)));
    out_writeln(answer);
    if (answer == "Y") *s.setting = !*s.setting;
  }
  if (s.code == code_timing) out_writeln("Accuracy is affected in multi-tasking environments.");
  show_toggled(s);
}

command_result create_command(std::string& rest) {
  std::string kind = cut_word(rest, ' ');
  if (kind == "DATABASE") {
    std::string name = cut_word(rest, ' ');
    if (name.empty()) {
      errorproc(27, "A database name is necessary in order to create a database!");
      return {};
    }
    out_writeln("Creating a new database: " + visible_text(name));
    database_create(loop.master_db, name, rest);
  } else if (kind == "RELATION") {
    std::string name = cut_word(rest, ' ');
    if (name.empty()) {
      errorproc(27, "A relation name is necessary in order to create the relation!");
      return {};
    }
    trim_leading(rest);
    if (rest.empty()) {
      errorproc(28, "At least one attribute is necessary in a relation.");
      return {};
    }
    return {true, relation_define(loop.current_db, name, rest)};
  }
  return {};
}

// USE: switches the working database to one named in the master database's
// catalogue KOVADATA, or lists the catalogue's names.
void use_command(const std::string& rest) {
  std::string name = rest;
  trim_leading(name);
  name = upper_case(name);
  if (name == db_name(loop.current_db)) {
    errorproc(30, "Database: " + name);
    return;
  }
  relation* catalogue = relation_find(loop.master_db, "KOVADATA");
  if (name.empty()) {
    out_writeln("Available databases:");
    display_relation(project(loop.master_db, catalogue, "NAME", ""));
    return;
  }
  relation* chosen = select(loop.master_db, catalogue, "(NAME=\"" + name + "\")", "");
  relation* names = project(loop.master_db, chosen, "NAME", "");
  if (settings.trace) {
    announce_result(names, "A relation");
    display_relation(names);
  }
  std::string value;
  first_tuple_text(names, value);
  if (value.empty()) {
    errorproc(29, "");
    return;
  }
  // A database made under a shorter data directory: its paths would be cut.
  std::string too_long = db_overlong_path(value);
  if (!too_long.empty()) {
    errorproc(29, "Path longer than " + std::to_string(max_dir_path) + " characters: " + too_long);
    return;
  }
  out_writeln("Closing database [" + db_name(loop.current_db) + "]...");
  output_restore();
  database_close(loop.current_db);
  // The relation stack names relations of the database just closed; they are
  // gone, so the stack starts empty for the new one.
  rtion_stack_clear(loop.relation_stack);
  loop.relation_stack = rtion_create_stack();
  out_writeln("Done.");
  output_enable();
  out_writeln("Opening database [" + value + "]");
  output_restore();
  loop.current_db = database_open(value, database_parts::relations_and_indexes);
  output_enable();
  db_describe(loop.current_db);
  open_script("OPEN");
}

void specidx_command(std::string& rest) {
  bstr<255> relation_name = cut_word(rest, ' ');
  bstr<25> primary[3];
  bstr<25> secondary[3];
  primary[1] = cut_word(rest, ' ');
  primary[2] = cut_word(rest, ' ');
  key_names_clear(secondary);
  if (!index_keys_known(loop.current_db, relation_name, primary)) return;
  idx_ref_node* d =
      index_register(index_list, loop.current_db, relation_name, primary, secondary, nullptr);
  index_build(relation_name, loop.current_db, d);
}

// The relation of the working database that the next word of rest names:
// error 12 when there is no word, error 14 naming it when no relation has it.
relation* named_relation(std::string& rest) {
  std::string name = cut_word(rest, ' ');
  if (name.empty()) {
    errorproc(12, "");
    return nullptr;
  }
  relation* rel = relation_find(loop.current_db, name);
  if (rel == nullptr) errorproc(14, name);
  return rel;
}

void idxprint_command(std::string& rest) {
  relation* rel = named_relation(rest);
  if (rel == nullptr) return;
  std::string attribute = cut_word(rest, ' ');
  index_display(loop.current_db, index_find_key(index_list, rel, attribute));
}

// LIST: the relations of db with their temporary flags.
void list_relations(const database* db) {
  out_writeln("Name        Temporary?");
  for (relation* rel = relation_first(db); rel != nullptr; rel = relation_next(rel)) {
    std::string line = relation_name(rel);
    if (line.size() < list_name_width) line.append(list_name_width - line.size(), ' ');
    out_write(line);
    out_writeln(relation_is_temporary(rel) ? std::string(console_check_mark()) : std::string("X"));
  }
}

void new_relation_stack() {
  rtion_stack_remove_temporaries(loop.current_db, loop.relation_stack);
  loop.relation_stack = rtion_create_stack();
}

// PAUSE: a script's step waits for a key on a terminal; from a pipe, and with
// QUIET, it does nothing.
void pause_command() {
  if (!console_input_is_tty() || settings.quiet) return;
  out_write("Press any key to continue.");
  console_wait_key();
  out_newline();
}

}  // namespace

void set_text_window() {
  console_set_window(1, 3, console_width() - 1, console_height() - 1);
}

command_result run_command(command_code code, std::string& rest) {
  if (const setting_command* s = find_setting_command(code)) {
    toggle_setting(*s, rest);
    return {};
  }
  switch (code) {
    case code_none:
      out_writeln("Unknown command. Type HELP for help pages.");
      break;
    case code_exit:
      loop.quit_state = quit_requested;
      break;
    case code_help:
      show_help(rest);
      break;
    case code_load:
      if (loop.loaded == 0) {
        database_load(loop.current_db);
        ++loop.loaded;
      } else {
        errorproc(13, "Use DISPOSE first.");
      }
      break;
    case code_list:
      list_relations(loop.current_db);
      break;
    case code_print:
      if (relation* rel = named_relation(rest)) display_relation(rel);
      break;
    case code_delete: {
      relation* rel = relation_find(loop.current_db, cut_word(rest, ' '));
      relation_remove(loop.current_db, rel);
      break;
    }
    case code_indexes:
      indexes_print(index_list);
      break;
    case code_dispose:
      // The stack's temporary operands go first, while their records are alive.
      new_relation_stack();
      database_unload(loop.current_db);
      loop.loaded = 0;
      break;
    case code_script:
      open_script(rest);
      break;
    case code_mem:
      out_writeln("Memory Available = " + std::to_string(heap_free()));
      break;
    case code_change:
      relation_toggle_temporary(loop.current_db, cut_word(rest, ' '));
      break;
    case code_specidx:
      specidx_command(rest);
      break;
    case code_idxprint:
      idxprint_command(rest);
      break;
    case code_idxstore:
      indexes_store(index_list, loop.current_db);
      break;
    case code_describe:
      if (relation* rel = named_relation(rest)) fields_describe(rel);
      break;
    case code_normal:
    case code_high:
      loop.high_mode = code == code_high;
      console_set_mode(loop.high_mode ? high_mode_lines : normal_mode_lines);
      show_title();
      set_text_window();
      break;
    case code_flush:
      report_flush();
      break;
    case code_create:
      return create_command(rest);
    case code_add:
      if (relation* rel = named_relation(rest)) tuple_enter(rel);
      break;
    case code_sources:
      list_sources();
      break;
    case code_clear:
      console_clear_screen();
      show_title();
      break;
    case code_rmvtmp:
      new_relation_stack();
      break;
    case code_prompt: {
      std::string text = rest;
      trim_leading(text);
      trim_trailing(text);
      loop.prompt = text + ">";
      break;
    }
    case code_info:
      show_warranty();
      break;
    case code_status:
      show_status();
      break;
    case code_version:
      out_writeln(version_text());
      break;
    case code_list_source:
      list_source(first_word(rest, ' '));
      break;
    case code_comment:
      break;
    case code_report:
      report_write("User Report:" + rest);
      out_directln("Reported:" + rest);
      break;
    case code_what:
      out_writeln("You're using:");
      out_newline();
      out_newline();
      show_block_banner();
      out_newline();
      out_newline();
      out_newline();
      show_title();
      break;
    case code_use:
      use_command(rest);
      break;
    case code_dir:
      out_writeln("This isn't MS-DOS you know!");
      break;
    case code_panic:
      p_handler(loop.master_db, loop.current_db);
      output_enable();
      break;
    case code_break:
      console_break_checking_on();
      break;
    case code_pause:
      pause_command();
      break;
    case code_import:
      import_command(loop.current_db, rest);
      break;
    case code_export:
      export_command(loop.current_db, loop.master_db, rest);
      break;
    case code_sql:
      sql_command(loop.current_db, rest);
      break;
    case code_explain:
      explain_command(loop.current_db, rest);
      break;
    case code_exercises:
      exercises_command(loop.current_db);
      break;
    case code_exercise:
      exercise_command(loop.current_db, rest);
      break;
    case code_check:
      check_command(loop.current_db, rest);
      break;
    default:
      // Operator words are expressions; the loop evaluates them.
      break;
  }
  return {};
}
