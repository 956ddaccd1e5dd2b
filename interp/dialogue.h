// The dialogues of the commands that ask the user something: ADD's entry of
// tuple after tuple, the question whether to erase the tuple file of a
// relation without definitions, and the reading of CREATE RELATION's
// attribute list. The files they change are written by storage/.
#pragma once

#include <string>
#include <string_view>

#include "storage/records.h"

// ADD: asks for the values of tuple after tuple and writes each, until the
// user answers N or the input ends; gives rel back (nil for nil). A value of
// an INTEGER attribute must be empty or a whole number (else error 35 and
// the field is asked for again); a tuple the relation holds already is
// reported ("Duplicate entry!") and not written.
relation* tuple_enter(relation* rel);
// Asks "Remove existing files associated with error? (Y/N) : " and echoes
// the key; true when it is Y. The relation retrieval's orphan question.
bool ask_remove_orphan();
// CREATE RELATION name attribute-list: each attribute name may be followed
// by a type word (INTEGER, NUMBER, REAL; STRING, STR, CHAR); any other word
// is error 36, the attribute is a STRING and the word the next name. Nil
// when the relation cannot be created (error 26 or 8), and after error 28
// when the list names no attribute: nothing of the relation stays then.
relation* relation_define(database* db, std::string_view name, std::string attributes);
