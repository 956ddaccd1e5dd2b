// Exercises: questions a teacher writes for a database, each with the
// expression that answers it and rules on the operators an answer must or
// must not use, kept in the database directory's EXERCISES.TXT. CHECK
// compares a student's relation with the answer's as sets of tuples, checks
// the rules on the expressions that made the relation, and writes every
// attempt into the report file.
//
// EXERCISES.TXT, lines ended by CR LF (LF read too):
//   # a comment                       anywhere
//   EXERCISE 3: Projection            starts exercise 3, its title after ":"
//   The jobs of the employees.        question lines, as many as needed
//   ANSWER (EMP) PROJECT (JOB)        the answer in the iterative parser's language
//   WITHOUT JOIN, PRODUCT             operators an answer must not use (optional)
//   USING DIVIDE                      operators an answer must use (optional)
#pragma once

#include <string>

#include "storage/records.h"

// Notes the expression that made the relation named name in db, so that CHECK
// can see which operators made it (and the relations it was made from). The
// notes last for the run; a later note of the same name replaces the earlier.
// An expression that names the relation itself (it gave an operand back) is
// not noted.
void note_expression(const database* db, const std::string& name, const std::string& expression);

// EXERCISES: lists the exercises of db, number and title.
void exercises_command(const database* db);
// EXERCISE n: shows exercise n of db, its question and its rules.
void exercise_command(const database* db, std::string rest);
// CHECK n name: says whether the relation name of db answers exercise n.
void check_command(database* db, std::string rest);
