// A fresh folder for each test's database files, and settings for a player database like the one the
// application opens.
#pragma once

#include "data/data_manager.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

namespace tarvik::testing {

class TestFolder {
  public:
    // Works only inside a running test, since gtest has no current test info outside one. Two
    // instances alive in one test would share a path, and the second would empty the first; one
    // after another, as in a loop, each starts with an empty folder.
    TestFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterized tests have a slash in their names, so "Sizes/Load" would otherwise become
        // two nested folders.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        // The process id keeps test runs going on at the same time out of each other's folders.
        path_ = std::filesystem::temp_directory_path() / ("tarvik_data_" + std::to_string(getpid())) / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() {
        // The overload taking an error code reports a failed removal instead of throwing, which
        // inside a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline DataManagerSettings PlayerSettings(const std::string& path, int version = 1,
                                          std::vector<DataVariableInitializer> variables = {
                                              {"id", 0, std::nullopt},
                                              {"username", 0, ""},
                                              {"keys", 5, std::nullopt},
                                          }) {
    DataManagerSettings settings;
    settings.path = path;
    settings.dataTypesNamespace = "MetricsTypes";
    settings.dataBaseVersion = version;
    settings.enableDataCaching = true;
    settings.dataVariablesDeclaration = std::move(variables);
    return settings;
}

// A single value of a raw query, for looking at the file behind the manager's back.
inline std::string Scalar(const std::string& path, const std::string& sql) {
    // Opened read-only, so a missing file throws instead of being created empty.
    SQLite::Database db(path, SQLite::OPEN_READONLY);
    SQLite::Statement query(db, sql);
    // No row and a NULL value give different markers. Numbers come back as text, so a count of two
    // compares equal to "2".
    if (!query.executeStep()) return "<none>";
    return query.getColumn(0).isNull() ? "<null>" : query.getColumn(0).getString();
}

}  // namespace tarvik::testing
