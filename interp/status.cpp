// The status page and the display of single settings. Every setting shown
// also leaves a line in the report file, so the report records how the
// settings changed during a run.
#include "interp/status.h"

#include <string>

#include "interp/state.h"
#include "storage/dbase.h"
#include "support/banners.h"
#include "support/output.h"
#include "support/settings.h"

void show_setting(std::string_view label, bool value) {
  std::string l(label);
  out_write(l + " is ");
  out_writeln(value ? "on." : "off.");
  report_write(l + ": " + (value ? "ON" : "OFF"));
}

void show_time_format() {
  out_write("Time format is ");
  const char* format = settings.ustime ? "US" : "European";
  out_writeln(format);
  report_write(std::string("Time format status:") + format);
}

void show_current_database() {
  out_writeln("Current database is " + db_name(loop.current_db));
}

void show_status() {
  out_writeln("KOVA Status");
  out_writeln("===========");
  out_newline();
  show_setting("Debug Information", settings.debug);
  show_setting("Infix operators", settings.infix);
  show_setting("Operation Timing", settings.timing);
  show_time_format();
  show_setting("File copy", settings.copy);
  show_setting("Colour", settings.colour);
  show_setting("Additional IO", settings.ioon);
  show_setting("Case sensitivity", settings.case_sensitive);
  show_setting("Internal Cache", settings.cache);
  show_setting("Display Parse Tree", settings.parse);
  show_setting("Iterative Parser", settings.iterative);
  out_newline();
  show_current_database();
  out_write("Data directory is set to ");
  out_writeln(db_dir(loop.current_db) + "/RELATION");
  out_writeln(version_text());
}
