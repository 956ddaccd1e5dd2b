// A stand-in error file for unit tests that need errorproc: message n reads
// "message n", so a test can tell which number was reported.
#pragma once

#include <string>

// Writes data_dir/ERRORS/ERRORS.TXT with count messages, makes data_dir the
// data directory and binds the file. Returns the data directory it replaced.
std::string use_test_messages(const std::string& data_dir, int count = 999);

// The same, once per process, in a data directory that lives as long as the
// process; later calls only keep it bound.
void use_test_messages_once();
