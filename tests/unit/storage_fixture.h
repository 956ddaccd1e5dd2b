// A fresh data directory for tests that call the storage modules directly:
// an error file whose message n reads "message n", the databases MASTER and
// USER with empty relation directories, and helpers to read what the
// modules leave on disk. Everything printed is captured per step.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "access/store.h"
#include "interp/dialogue.h"
#include "platform/heap.h"
#include "storage/dbase.h"
#include "storage/field.h"
#include "storage/relation.h"
#include "support/errors.h"
#include "support/settings.h"

class StorageFixture : public ::testing::Test {
 public:
  void SetUp() override {
    namespace fs = std::filesystem;
    static int serial = 0;
    root = (fs::temp_directory_path() /
            ("storage-test-" + std::to_string(getpid()) + "-" + std::to_string(++serial)))
               .string();
    fs::create_directories(root + "/ERRORS");
    std::ofstream f(root + "/ERRORS/ERRORS.TXT", std::ios::binary);
    for (int n = 1; n <= 40; ++n) f << (n < 10 ? "00" : "0") << n << " message " << n << "\r\n";
    f.close();
    fs::create_directories(root + "/DATABASE/MASTER/RELATION");
    fs::create_directories(root + "/DATABASE/USER/RELATION");
    settings.data_dir = root;
    settings.trace = false;
    settings.cache = false;
    settings.case_sensitive = false;
    run_state.output_on = true;
    run_state.shutting_down = false;
    errors_start();
    heap_before = heap_allocated();
    testing::internal::CaptureStdout();
    db = open_db(user_db_name);
    printed();
  }

  void TearDown() override {
    if (db != nullptr) {
      relations_close(db);
      dispose_db(db);
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(heap_allocated(), heap_before) << "records leaked";
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // What was printed since the last call.
  std::string printed() {
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    return out;
  }

  std::string rel_dir(const std::string& db_dir_name = "USER") const {
    return root + "/DATABASE/" + db_dir_name + "/RELATION";
  }

  std::string read(const std::string& path) const {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  void write(const std::string& path, const std::string& content) const {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << content;
  }

  void append(const std::string& path, const std::string& content) const {
    std::ofstream f(path, std::ios::binary | std::ios::app);
    f << content;
  }

  bool exists(const std::string& path) const { return std::filesystem::exists(path); }

  long size(const std::string& path) const {
    std::error_code ec;
    auto s = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<long>(s);
  }

  // Names of the entries of a directory, sorted.
  std::vector<std::string> files(const std::string& dir) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Names of db's relations in list order, checking the back links.
  std::vector<std::string> names(const database* d) const {
    std::vector<std::string> out;
    const relation* prev = nullptr;
    for (const relation* r = relation_first(d); r != nullptr; r = relation_next(r)) {
      EXPECT_EQ(r->prev, prev) << "back link of " << r->name.str();
      out.push_back(r->name.str());
      prev = r;
    }
    return out;
  }

  // A permanent relation of string attributes, its files closed.
  relation* define(database* d, const std::string& name, const std::string& attributes) {
    return relation_define(d, name, attributes);
  }

  std::string root;
  database* db = nullptr;
  long heap_before = 0;
};
