#pragma once
// Small file helpers for the preference store tests: whole-file bytes, a raw
// SQLite connection as another program would use, and the set-aside files.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace kel::testing {

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs SQL on the file through a connection of its own, as another program would.
inline void RawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

inline std::vector<std::string> SetAsideFiles(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with("prefs.db.damaged-") && !companion) names.push_back(name);
    }
    return names;
}

// Every name in the folder with its bytes (folders as "<dir>"): a picture of it to compare.
inline std::vector<std::pair<std::string, std::string>> FolderPicture(const std::string& dir) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        entries.emplace_back(name, entry.is_regular_file() ? ReadFile(entry.path().string()) : "<dir>");
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace kel::testing
