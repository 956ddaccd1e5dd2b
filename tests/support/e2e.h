// End-to-end harness: a fresh copy of the installation data in a temporary
// directory, the real program run on it with options and standard input, and
// what it printed, its exit code and the files it left behind.
#pragma once

#include <map>
#include <string>
#include <vector>

struct run_result {
  std::string out;  // everything written to standard output
  int code = -1;    // exit code
};

class kova_env {
 public:
  // Copies data/ into a new temporary directory (removed again at the end).
  kova_env();
  ~kova_env();
  kova_env(const kova_env&) = delete;
  kova_env& operator=(const kova_env&) = delete;

  // Runs build/kova DIR=<data> NAG=N COLOUR=N plus args, with input on
  // standard input, TEMP=<temp dir> and KOVA_SEED=1 unless env overrides.
  run_result run(const std::string& input, const std::vector<std::string>& args = {},
                 const std::map<std::string, std::string>& env = {});

  std::string root() const { return root_; }            // the temporary directory
  std::string data() const { return root_ + "/data"; }  // the data directory
  std::string temp() const { return root_ + "/tmp"; }   // TEMP of the runs
  std::string db(const std::string& name) const { return data() + "/DATABASE/" + name; }
  std::string rel_dir(const std::string& db_name) const { return db(db_name) + "/RELATION"; }
  std::string report_file() const { return data() + "/REPORTS/REPORT.TXT"; }  // the report
  std::string copy_file() const { return temp() + "/KOVA.TXT"; }  // copy of the screen output

  std::string read(const std::string& path) const;  // whole file, "" if missing
  void write(const std::string& path, const std::string& content) const;
  bool exists(const std::string& path) const;
  long size(const std::string& path) const;  // -1 when missing
  void remove(const std::string& path) const;
  void make_dir(const std::string& path) const;  // with its missing parents
  // The tuple lines of relation name of database db_name, in file order;
  // {"<missing>"} when it has no tuple file.
  std::vector<std::string> tuple_lines(const std::string& db_name, const std::string& name) const;

 private:
  std::string root_;
};

// The prompt's output from the first command on: from the line with which the
// start-up script hands over to standard input; all of it without that line.
std::string session(const run_result& r);
// Lines of a text, without their CR LF or LF ends.
std::vector<std::string> lines_of(const std::string& text);
// The lines, each followed by "\n": a run's input.
std::string join_lines(const std::vector<std::string>& lines);
// How often needle occurs in text (occurrences do not overlap).
int count_of(const std::string& text, const std::string& needle);
// True when needle occurs in text.
bool contains(const std::string& text, const std::string& needle);
// Position of the first line equal to line at or after from, or -1.
int find_line(const std::vector<std::string>& lines, const std::string& line, int from = 0);
// True when the given lines occur in this order (not necessarily adjacent).
bool in_order(const std::string& text, const std::vector<std::string>& needles);
