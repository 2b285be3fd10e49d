#pragma once
// Getting a save's rows out of a file the store cannot use as it is (damaged,
// read-only, locked, in a folder that cannot be written), and setting a damaged
// file aside. None of these writes to the file they read, or beside it, except
// SetAside, which only renames.
#include "engine/platform/internal/PrefsSql.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kel::platform_internal {

struct SavedRow {
    std::string key;
    std::string type;
    SqlValue value;
};

// Every prefs row the file at path still gives (the rows on either side of a
// damaged page included); empty when it gives none.
std::vector<SavedRow> ReadSavedRows(const std::string& path);

// Puts rows into an open store's prefs table in one transaction; how many went in.
std::size_t CarryRows(sqlite3* db, const std::vector<SavedRow>& rows);

// Renames path and its companion files to "<path>.damaged-<time>[-n]".
// Returns the new name of the main file, or nullopt (with why) if it stayed.
std::optional<std::string> SetAside(const std::string& path, std::string& why);

}  // namespace kel::platform_internal
