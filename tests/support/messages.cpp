/*
 * Builds a numbered error file and switches the global settings to its directory before
 * errors_start runs. The change outlasts the call, so a caller that wants the old directory must
 * put back the returned one.
 */
#include "support/messages.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "support/e2e.h"
#include "support/errors.h"
#include "support/settings.h"

std::string use_test_messages(const std::string& data_dir, int count) {
  namespace fs = std::filesystem;
  fs::create_directories(fs::path(data_dir) / "ERRORS");
  std::ofstream f(fs::path(data_dir) / "ERRORS" / "ERRORS.TXT", std::ios::binary | std::ios::trunc);
  // The first four characters of a message line (its number field) are not shown.
  for (int n = 1; n <= count; ++n) {
    std::string number = std::to_string(n);
    // Padding to three digits plus the blank makes the four-character prefix: 7 gives "007 message
    // 7".
    f << std::string(number.size() < 3 ? 3 - number.size() : 0, '0') << number << " message " << n
      << "\r\n";
  }
  f.close();
  std::string replaced = settings.data_dir;
  settings.data_dir = data_dir;
  errors_start();
  return replaced;
}

void use_test_messages_once() {
  static kova_env env;
  static bool bound = false;
  if (bound) return;
  bound = true;
  use_test_messages(env.data());
}
