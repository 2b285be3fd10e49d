#pragma once
// Getting a save's rows out of a file the store cannot use as it is (damaged,
// read-only, locked, in a folder that cannot be written), and setting a damaged
// file aside. Reading never writes to the file read, or beside it.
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

// Puts rows into an open store's prefs table in one transaction; how many went
// in, nullopt when the transaction did not commit.
std::optional<std::size_t> CarryRows(sqlite3* db, const std::vector<SavedRow>& rows);

// Replaces the damaged file at path by a fresh store holding rows, keeping the
// damaged one (and its companion files) aside as "<path>.damaged-<time>[-n]".
// A kill at any moment leaves either the damaged file or the whole fresh one
// for the next start: the fresh store is built and synced under a name of its
// own ("<path>.rescue"), renamed "<path>.rescued" once whole, and only then
// swapped in. Returns the name set aside and how many rows went in, or nullopt
// (with why) when the damaged file stays where it is.
struct Rescued {
    std::string aside;
    std::size_t carried = 0;
};
std::optional<Rescued> Rescue(const std::string& path, const std::vector<SavedRow>& rows, std::string& why);

// Removes the private folders ("kelvorin-prefs-*" in the temporary folder)
// that runs killed while they read through a copy left behind.
void RemoveLeftCopies();

// For a start, before it opens path: drops a fresh store a kill left half
// built (the damaged file is still in place then), and finishes the swap of
// one left whole. Returns the name the damaged file was set aside as when it
// finished one.
std::optional<std::string> FinishInterruptedRescue(const std::string& path);

}  // namespace kel::platform_internal
