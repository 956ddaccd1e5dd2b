// The dispatch of command lines. run_command receives the text after the
// command word ("the rest", still starting with the blanks or delimiters that
// followed the word) and does the command's work; the state it changes
// (prompt, quit state, loaded flag, databases, relation stack) is the command
// loop's. Lines starting with an operator word never get here: they are
// expressions.
#include "interp/commands.h"

#include <string>

#include "access/index.h"
#include "eval/rt_stack.h"
#include "interp/help.h"
#include "interp/input.h"
#include "interp/loop.h"
#include "interp/status.h"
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
#include "support/cleanup.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/settings.h"
#include "support/text.h"

namespace {

// A setting command: the setting it toggles and the label it is shown with
// (USTIME has none: it shows the time format instead).
struct setting_command {
  std::uint8_t code;
  bool* setting;
  const char* label;
};

const setting_command setting_commands[] = {
    {37, &settings.debug, "Debug setting"},      {38, &settings.infix, "Infix operators"},
    {43, &settings.timing, "Operation Timing"},  {44, &settings.ustime, nullptr},
    {49, &settings.ioon, "Additional IO"},       {53, &settings.case_sensitive, "Case Sensitivity"},
    {55, &settings.cache, "Internal Cache"},     {57, &settings.iterative, "Iterative Parser"},
    {58, &settings.parse, "Display Parse Tree"},
};

const setting_command* find_setting_command(std::uint8_t code) {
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
  if (s.code == 43) out_writeln("Accuracy is affected in multi-tasking environments.");
  show_toggled(s);
}

// The text window below the two banner lines, as the console reports its size.
void set_text_window() {
  console_set_window(1, 3, console_width() - 1, console_height() - 1);
}

void create_command(std::string& rest) {
  std::string kind = cut_word(rest, ' ');
  if (kind == "DATABASE") {
    std::string name = cut_word(rest, ' ');
    if (name.empty()) {
      errorproc(27, "A database name is necessary in order to create a database!");
      return;
    }
    out_writeln("Creating a new database: " + name);
    create_database(loop.master_db, name, rest);
  } else if (kind == "RELATION") {
    std::string name = cut_word(rest, ' ');
    if (name.empty()) {
      errorproc(27, "A relation name is necessary in order to create the relation!");
      return;
    }
    trim_leading(rest);
    if (rest.empty()) {
      errorproc(28, "At least one attribute is necessary in a relation.");
      return;
    }
    loop.announce = true;
    loop.command_result = relation_define(loop.current_db, name, rest);
  }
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
    announce_result(names, loop.result_name);
    display_relation(names);
  }
  std::string value;
  first_tuple_text(names, value);
  if (value.empty()) {
    errorproc(29, "");
    return;
  }
  out_writeln("Closing database [" + db_name(loop.current_db) + "]...");
  output_restore();
  indexes_dispose(loop.current_db);
  relations_dispose(loop.current_db);
  dispose_db(loop.current_db);
  // The relation stack names relations of the database just closed; they are
  // gone, so the stack starts empty for the new one.
  rtion_stack_clear(loop.relation_stack);
  loop.relation_stack = rtion_create_stack();
  out_writeln("Done.");
  output_enable();
  out_writeln("Opening database [" + value + "]");
  output_restore();
  loop.current_db = open_db(value);
  relations_retrieve(loop.current_db);
  indexes_retrieve(loop.current_db);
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
  idx_ref_node* d =
      index_register(index_list, loop.current_db, relation_name, primary, secondary, nullptr);
  index_build(relation_name, loop.current_db, d);
}

void idxprint_command(std::string& rest) {
  std::string relation_name = cut_word(rest, ' ');
  std::string attribute = cut_word(rest, ' ');
  relation* rel = relation_find(loop.current_db, relation_name);
  index_display(loop.current_db, index_find_key(index_list, rel, attribute));
}

void new_relation_stack() {
  rtion_stack_remove_temporaries(loop.current_db, loop.relation_stack);
  loop.relation_stack = rtion_create_stack();
}

}  // namespace

void run_command(std::uint8_t code, std::string& rest) {
  if (const setting_command* s = find_setting_command(code)) {
    toggle_setting(*s, rest);
    return;
  }
  switch (code) {
    case 0:
      out_writeln("Unknown command. Type HELP for help pages.");
      break;
    case 1:
      loop.quit_state = 2;
      break;
    case 2:
      show_help(rest);
      break;
    case 3:
      if (loop.loaded == 0) {
        relations_retrieve(loop.current_db);
        indexes_retrieve(loop.current_db);
        loop.loaded = loop.loaded + 1;
      } else {
        errorproc(13, "Use DISPOSE first.");
      }
      break;
    case 4:
      relations_list(loop.current_db);
      break;
    case 5:
      display_relation(relation_find(loop.current_db, cut_word(rest, ' ')));
      break;
    case 7: {
      relation* rel = relation_find(loop.current_db, cut_word(rest, ' '));
      relation_remove(loop.current_db, rel);
      break;
    }
    case 8:
      indexes_print(index_list);
      break;
    case 10:
      indexes_dispose(loop.current_db);
      new_relation_stack();
      relations_dispose(loop.current_db);
      loop.loaded = 0;
      break;
    case 11:
      open_script(rest);
      break;
    case 15:
      out_writeln("Memory Available = " + std::to_string(heap_free()));
      break;
    case 16:
      relation_toggle_temporary(loop.current_db, cut_word(rest, ' '));
      break;
    case 17:
      specidx_command(rest);
      break;
    case 18:
      idxprint_command(rest);
      break;
    case 19:
      indexes_store(index_list, loop.current_db);
      break;
    case 24:
      fields_describe(relation_find(loop.current_db, cut_word(rest, ' ')));
      break;
    case 25:
    case 26:
      loop.high_mode = code == 26;
      console_set_mode(loop.high_mode ? 50 : 25);
      show_title();
      set_text_window();
      break;
    case 28:
      report_flush();
      break;
    case 29:
      create_command(rest);
      break;
    case 30:
      tuple_enter(relation_find(loop.current_db, cut_word(rest, ' ')));
      break;
    case 31:
      list_sources();
      break;
    case 32:
      console_clear_screen();
      show_title();
      break;
    case 33:
      new_relation_stack();
      break;
    case 34: {
      std::string text = rest;
      trim_leading(text);
      trim_trailing(text);
      loop.prompt = text + ">";
      break;
    }
    case 35:
      show_warranty();
      break;
    case 36:
      show_status();
      break;
    case 39:
      out_writeln(version_text());
      break;
    case 40:
      list_source(first_word(rest, ' '));
      break;
    case 41:
      break;
    case 42:
      report_write("User Report:" + rest);
      out_directln("Reported:" + rest);
      break;
    case 46:
      out_writeln("You're using:");
      out_newline();
      out_newline();
      show_block_banner();
      out_newline();
      out_newline();
      out_newline();
      show_title();
      break;
    case 47:
      use_command(rest);
      break;
    case 48:
      out_writeln("This isn't MS-DOS you know!");
      break;
    case 51:
      p_handler(loop.master_db, loop.current_db);
      output_enable();
      break;
    case 52:
      console_break_checking_on();
      break;
    default:
      // Operator words are expressions; the loop evaluates them.
      break;
  }
}
