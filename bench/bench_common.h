// What the benchmark programs share: a stopwatch, and a scratch database
// directory of their own under the temporary directory, removed at the end.
#pragma once

#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/files.h"
#include "platform/system.h"
#include "support/settings.h"

namespace bench {

using clock_type = std::chrono::steady_clock;

inline double seconds_since(clock_type::time_point start) {
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

inline void remove_tree(const std::string& dir) {
  for (const std::string& name : list_matching(dir, "*")) {
    std::string path = path_join(dir, name);
    if (dir_exists(path)) {
      remove_tree(path);
    } else {
      erase_file(path);
    }
  }
  ::rmdir(dir.c_str());
}

// Makes TEMP (or TMPDIR, or /tmp)/<tag>-<pid> with a RELATION directory, and
// makes it the data directory; the caller removes it with remove_tree.
inline std::string scratch_database(const std::string& tag) {
  std::string root = path_join(temp_directory(), tag + "-" + std::to_string(::getpid()));
  make_dir(root);
  make_dir(path_join(root, "RELATION"));
  settings.data_dir = root;
  return root;
}

}  // namespace bench
