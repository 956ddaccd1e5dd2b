// Exercises and CHECK. The exercise file is read anew for every command, so a
// teacher's edit counts at once. CHECK evaluates the exercise's answer in the
// working database, compares, and removes every relation that evaluation
// made, so an attempt leaves only its line in the report behind.
//
// Which operators made a relation is taken from the expressions noted when
// relations were made in this session: the operation words of the
// expression that made it, and those of the expressions that made the
// relations it names, and so on.
#include "interp/exercises.h"

#include <map>
#include <set>
#include <vector>

#include "eval/operation.h"
#include "eval/parser.h"
#include "ops/rows.h"
#include "platform/files.h"
#include "storage/dbase.h"
#include "storage/relation.h"
#include "support/command_words.h"
#include "support/errors.h"
#include "support/output.h"
#include "support/settings.h"
#include "support/text.h"

namespace {

constexpr unsigned exercise_error = 73;
constexpr std::size_t shown_rows = 10;  // tuples listed of the missing and of the extra

struct exercise {
  int number = 0;                     // as written after EXERCISE; above 0 once read
  std::string title;                  // the text after the ":"
  std::vector<std::string> question;  // the lines of the question
  std::string answer;                 // the expression that answers it
  std::vector<command_code> without;  // operators an answer must not use
  std::vector<command_code> needed;   // operators an answer must use
};

// The expressions noted this session, by database and relation name.
std::map<std::string, std::string> made_by;

std::string made_key(const database* db, const std::string& name) {
  return db_name(db) + "/" + upper_case(name);
}

std::string exercise_path(const database* db) {
  return path_join(db_dir(db), "EXERCISES.TXT");
}

// An exercise number as written: up to six digits and nothing else; 0 for
// any other text.
int exercise_number(const std::string& text) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return std::stoi(text);
}

// "EXERCISES.TXT, line n: what", reported as the exercise error.
void file_fault(long line, const std::string& what) {
  errorproc(exercise_error, "EXERCISES.TXT, line " + std::to_string(line) + ": " + what);
}

bool starts_with_word(const std::string& line, const std::string& word, std::string& rest) {
  std::string upper = upper_case(line);
  if (upper.rfind(word, 0) != 0) return false;
  if (upper.size() > word.size() && upper[word.size()] != ' ' && upper[word.size()] != ':')
    return false;
  rest = line.substr(word.size());
  trim_leading(rest);
  return true;
}

// Operator words of a rule line, separated by commas or blanks; false after
// reporting a word that is no operation.
bool rule_codes(std::string list, std::vector<command_code>& codes, long line) {
  for (std::string word = cut_word(list, ' '); !word.empty(); word = cut_word(list, ' ')) {
    command_code code = command_lookup(word);
    if (operation_find(code) == nullptr) {
      file_fault(line, upper_case(word) + " is no operator.");
      return false;
    }
    codes.push_back(code);
  }
  return true;
}

// The exercise that an EXERCISE line starts, from the text after the word:
// "number: title". Its number is 0 when the line has none.
exercise exercise_heading(std::string rest) {
  exercise e;
  std::size_t colon = rest.find(':');
  std::string n = rest.substr(0, colon);
  rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
  trim_leading(n);
  trim_trailing(n);
  e.number = exercise_number(n);
  trim_leading(rest);
  e.title = rest;
  return e;
}

// False after reporting the first exercise without an ANSWER line.
bool every_exercise_answered(const std::vector<exercise>& all) {
  for (const exercise& e : all) {
    if (e.answer.empty()) {
      errorproc(exercise_error,
                "EXERCISES.TXT: exercise " + std::to_string(e.number) + " has no ANSWER line.");
      return false;
    }
  }
  return true;
}

// Reads every exercise of db's file; false after reporting a file that is
// missing or a line that cannot be read.
bool read_exercises(const database* db, std::vector<exercise>& out) {
  text_file file;
  std::string path = exercise_path(db);
  int code = text_open_read(file, path);
  if (code != 0) {
    errorproc(exercise_error, "This database has no exercises: " + path);
    return false;
  }
  std::string line;
  long number = 0;
  bool ok = true;
  while (ok && text_read_line(file, line)) {
    ++number;
    std::string text = line;
    trim_leading(text);
    std::string rest;
    if (text.empty() || text[0] == '#') continue;
    if (starts_with_word(text, "EXERCISE", rest)) {
      out.push_back(exercise_heading(rest));
      if (out.back().number <= 0) {
        file_fault(number, "an exercise needs a number.");
        ok = false;
      }
    } else if (out.empty()) {
      file_fault(number, "text before the first EXERCISE.");
      ok = false;
    } else if (starts_with_word(text, "ANSWER", rest)) {
      out.back().answer = settings.case_sensitive ? rest : upper_case(rest);
    } else if (starts_with_word(text, "WITHOUT", rest)) {
      ok = rule_codes(rest, out.back().without, number);
    } else if (starts_with_word(text, "USING", rest)) {
      ok = rule_codes(rest, out.back().needed, number);
    } else {
      out.back().question.push_back(line);
    }
  }
  text_close(file);
  return ok && every_exercise_answered(out);
}

// Reads db's exercises into all and finds exercise number among them; nil
// after reporting a file that cannot be read or an exercise it lacks. The
// result points into all.
const exercise* load_exercise(const database* db, int number, std::vector<exercise>& all) {
  if (!read_exercises(db, all)) return nullptr;
  for (const exercise& e : all)
    if (e.number == number) return &e;
  errorproc(exercise_error, "Exercise: " + std::to_string(number));
  return nullptr;
}

// Takes the exercise number off the front of rest; 0 when there is none.
int take_number(std::string& rest) {
  return exercise_number(cut_word(rest, ' '));
}

// The words of an expression outside its quoted literals.
std::vector<std::string> expression_words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  char quote = 0;
  for (char c : text + " ") {
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    bool part =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (part) {
      word += c;
      continue;
    }
    if (!word.empty()) words.push_back(upper_case(word));
    word.clear();
    if (c == '\'' || c == '"') quote = c;
  }
  return words;
}

// The operators that made the relation named name: those of its noted
// expression and, through the relations that expression names, theirs.
// False when no expression of it is known.
bool operators_used(const database* db, const std::string& name, std::set<command_code>& codes) {
  std::set<std::string> seen;
  std::vector<std::string> todo{upper_case(name)};
  bool known = made_by.count(made_key(db, name)) > 0;
  while (!todo.empty()) {
    std::string next = todo.back();
    todo.pop_back();
    if (!seen.insert(next).second) continue;
    auto it = made_by.find(made_key(db, next));
    if (it == made_by.end()) continue;
    for (const std::string& w : expression_words(it->second)) {
      command_code code = command_lookup(w);
      if (operation_find(code) != nullptr)
        codes.insert(code);
      else
        todo.push_back(w);
    }
  }
  return known;
}

// The rows of rel with their values in the order of the attribute names
// wanted (every one of which rel has).
std::vector<row> rows_in_order(relation* rel, const std::vector<attribute_info>& wanted) {
  std::vector<attribute_info> have = relation_attributes(rel);
  std::vector<std::size_t> from;
  for (const attribute_info& w : wanted) {
    for (std::size_t j = 0; j < have.size(); ++j) {
      if (have[j].name == w.name) {
        from.push_back(j);
        break;
      }
    }
  }
  std::vector<row> out;
  for (const row& r : relation_rows(rel)) {
    row ordered;
    for (std::size_t j : from) ordered.push_back(j < r.size() ? r[j] : std::string());
    out.push_back(ordered);
  }
  return out;
}

std::string names_text(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// The names of the attributes of first that second lacks, in first's order.
std::vector<std::string> names_lacking(const std::vector<attribute_info>& first,
                                       const std::vector<attribute_info>& second) {
  std::vector<std::string> out;
  for (const attribute_info& a : first) {
    bool found = false;
    for (const attribute_info& b : second) found = found || a.name == b.name;
    if (!found) out.push_back(a.name);
  }
  return out;
}

// "WORD1, WORD2": the operator words of a rule.
std::string rule_text(const std::vector<command_code>& codes) {
  std::vector<std::string> words;
  for (command_code c : codes) words.push_back(command_word(c));
  return names_text(words);
}

// The rows of first that second lacks, in first's order, each once.
std::vector<row> lacking(const std::vector<row>& first, const std::vector<row>& second) {
  std::set<row> in_second(second.begin(), second.end());
  std::set<row> listed;
  std::vector<row> out;
  for (const row& r : first)
    if (in_second.count(r) == 0 && listed.insert(r).second) out.push_back(r);
  return out;
}

void list_rows(const std::string& heading, const std::vector<row>& rows,
               std::vector<std::string>& details) {
  if (rows.empty()) return;
  details.push_back(heading + " (" + std::to_string(rows.size()) + "):");
  for (std::size_t i = 0; i < rows.size() && i < shown_rows; ++i)
    details.push_back("  " + row_text(rows[i]));
  if (rows.size() > shown_rows)
    details.push_back("  ... and " + std::to_string(rows.size() - shown_rows) + " more");
}

// Compares answer and attempt: the verdict on their tuples, and the lines
// that show the difference.
std::string compare_relations(relation* answer, relation* attempt,
                              std::vector<std::string>& details) {
  std::vector<attribute_info> want = relation_attributes(answer);
  std::vector<attribute_info> got = relation_attributes(attempt);
  std::vector<std::string> missing_names = names_lacking(want, got);
  std::vector<std::string> extra_names = names_lacking(got, want);
  if (!missing_names.empty() || !extra_names.empty() || want.size() != got.size()) {
    if (!missing_names.empty())
      details.push_back("Attributes missing: " + names_text(missing_names));
    if (!extra_names.empty()) details.push_back("Attributes extra: " + names_text(extra_names));
    return "not correct: the attributes differ";
  }
  std::vector<row> expected = relation_rows(answer);
  std::vector<row> given = rows_in_order(attempt, want);
  std::vector<row> missing = lacking(expected, given);
  std::vector<row> extra = lacking(given, expected);
  if (missing.empty() && extra.empty()) return "correct";
  list_rows("Tuples missing", missing, details);
  list_rows("Tuples extra", extra, details);
  return "not correct: " + std::to_string(missing.size()) + " tuples missing, " +
         std::to_string(extra.size()) + " extra";
}

// The broken operator rules, one text each.
std::vector<std::string> broken_rules(const database* db, const exercise& e,
                                      const std::string& name) {
  std::vector<std::string> broken;
  if (e.without.empty() && e.needed.empty()) return broken;
  std::set<command_code> used;
  if (!operators_used(db, name, used)) {
    broken.push_back("the expression that made " + upper_case(name) +
                     " is not known in this session");
    return broken;
  }
  for (command_code c : e.without)
    if (used.count(c) > 0) broken.push_back("the answer must not use " + command_word(c));
  for (command_code c : e.needed)
    if (used.count(c) == 0) broken.push_back("the answer must use " + command_word(c));
  return broken;
}

// Evaluates the exercise's answer in db; the relations made on the way are
// listed in made (the answer's own result among them unless it is stored).
relation* evaluate_answer(database* db, const exercise& e, std::vector<relation*>& made) {
  std::set<relation*> before;
  for (relation* r = relation_first(db); r != nullptr; r = relation_next(r)) before.insert(r);
  parse_node* root = parse_tree_build(e.answer, "");
  relation* result = parse_tree_execute(db, root);
  for (relation* r = relation_first(db); r != nullptr; r = relation_next(r))
    if (before.count(r) == 0) made.push_back(r);
  return result;
}

// Shows CHECK's verdict on attempt against the exercise's answer, with the
// lines that show what differs and the rules broken, and writes the attempt
// into the report.
void judge_attempt(database* db, const exercise& e, relation* answer, relation* attempt) {
  std::vector<std::string> details;
  std::string verdict = compare_relations(answer, attempt, details);
  std::vector<std::string> broken = broken_rules(db, e, relation_name(attempt));
  for (const std::string& b : broken) details.push_back("Rule broken: " + b + ".");
  if (verdict == "correct" && !broken.empty()) verdict = "not accepted: " + broken.front();
  std::string number = std::to_string(e.number);
  out_writeln("Exercise " + number + ", " + relation_name(attempt) + ": " + verdict + ".");
  for (const std::string& d : details) out_writeln(d);
  auto it = made_by.find(made_key(db, relation_name(attempt)));
  std::string how = it != made_by.end() ? it->second : std::string("not known");
  report_write("CHECK " + number + " " + relation_name(attempt) + ": " + verdict +
               "; made by: " + how);
}

// Removes the temporary relations the answer's evaluation made, newest
// first. Only the answer's own results: the attempt and a stored relation
// the answer renamed stay.
void remove_answer_results(database* db, const std::vector<relation*>& made,
                           const relation* attempt) {
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    relation* r = *it;
    if (r != attempt && relation_is_member(db, r) && relation_is_temporary(r))
      relation_remove(db, r);
  }
}

}  // namespace

void note_expression(const database* db, const std::string& name, const std::string& expression) {
  for (const std::string& w : expression_words(expression))
    if (w == upper_case(name)) return;  // the expression gave one of its operands back
  std::string text = expression;
  trim_leading(text);
  trim_trailing(text);
  made_by[made_key(db, name)] = text;
}

void exercises_command(const database* db) {
  std::vector<exercise> all;
  if (!read_exercises(db, all)) return;
  out_writeln("Exercises of " + db_name(db) + ":");
  for (const exercise& e : all) {
    std::string n = std::to_string(e.number);
    out_writeln(std::string(n.size() < 3 ? 3 - n.size() : 0, ' ') + n + "  " + e.title);
  }
  out_writeln("EXERCISE n shows one; CHECK n name checks your answer.");
}

void exercise_command(const database* db, std::string rest) {
  int number = take_number(rest);
  if (number == 0) {
    errorproc(27, "Use: EXERCISE n");
    return;
  }
  std::vector<exercise> all;
  const exercise* e = load_exercise(db, number, all);
  if (e == nullptr) return;
  out_writeln("Exercise " + std::to_string(e->number) + ": " + e->title);
  for (const std::string& l : e->question) out_writeln(l);
  if (!e->without.empty()) out_writeln("Without " + rule_text(e->without) + ".");
  if (!e->needed.empty()) out_writeln("Using " + rule_text(e->needed) + ".");
  out_writeln("Name your answer, then: CHECK " + std::to_string(e->number) + " name");
}

void check_command(database* db, std::string rest) {
  int number = take_number(rest);
  std::string name = cut_word(rest, ' ');
  if (number == 0 || name.empty()) {
    errorproc(27, "Use: CHECK n name");
    return;
  }
  std::vector<exercise> all;
  const exercise* e = load_exercise(db, number, all);
  if (e == nullptr) return;
  relation* attempt = relation_find(db, name);
  if (attempt == nullptr) {
    errorproc(14, upper_case(name));
    return;
  }
  std::vector<relation*> made;
  relation* answer = evaluate_answer(db, *e, made);
  if (answer == nullptr)
    errorproc(exercise_error, "The answer of exercise " + std::to_string(number) +
                                  " cannot be evaluated in this database.");
  else
    judge_attempt(db, *e, answer, attempt);
  remove_answer_results(db, made, attempt);
}
