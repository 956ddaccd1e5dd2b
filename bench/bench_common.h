// What the benchmark programs share: a scratch database directory of their
// own under the temporary directory, made for a benchmark and removed with
// everything in it afterwards. Timing, repetitions and statistics are Google
// Benchmark's.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/system.h"
#include "support/settings.h"

namespace bench {

// TEMP (or TMPDIR, or /tmp)/<tag>-<pid> with a RELATION directory, made the
// data directory; removed with all it holds when the record goes.
struct scratch_database {
  std::string root;
  explicit scratch_database(const std::string& tag)
      : root(path_join(temp_directory(), tag + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(root);
    make_dir(root);
    make_dir(path_join(root, "RELATION"));
    settings.data_dir = root;
  }
  ~scratch_database() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  scratch_database(const scratch_database&) = delete;
  scratch_database& operator=(const scratch_database&) = delete;
};

}  // namespace bench
