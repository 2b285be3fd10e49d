#pragma once
// Preference store: a durable key-value store of 32-bit integers and UTF-8 texts.
//
// Backed by SQLite: the file "prefs.db" in the data folder, one table
//   prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)
// where type is 'int' or 'text', so the sqlite3 command line tool can read it.
// The file runs in WAL mode with synchronous=NORMAL. A thread of the store's
// own carries the WAL back into the file (checkpoints, with their fsyncs), so
// a write does not wait for them; only writes faster than it can keep up with
// (hundreds in a row) make the writer do one, as SQLite itself would.
//
// Write-through: every Set/Delete is its own committed transaction before it
// returns, so a crash of the app (even a kill) never loses a value whose Set
// returned; a power cut can drop the last writes but never damages the file.
// Reads go to the file each time, so a value written by another store open on
// the same file is seen at once.
//
// A write the file refuses for now (another program holds the lock, the disk is
// full, an I/O error) never blocks and is never dropped: it waits in memory,
// reads see it at once, and it is retried (SaveWaiting, the next write, and
// when the store closes). The first refusal logs one error line and a later
// success one info line.
//
// A key holding the other type reads as the default (GetInt on a text, GetString
// on an int). Safe to call from any thread (one lock per store).
//
// Game code reaches the installed store through kel::Prefs (below).
//
// Its parts: PrefStore.cpp (opening, reads, writes and their retries),
// internal/PrefsRescue (reading what a damaged or refused file still holds,
// setting a damaged one aside) and internal/PrefsCheckpointer (the WAL's thread).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Services.h"

namespace kel {

// One stored value, as Entries lists them.
struct PrefEntry {
    std::string key;
    bool isInt = false;
    int number = 0;
    std::string text;
};

class PrefStore {
public:
    // Opens (or creates) dataDir/prefs.db. Never fails, and never gives up a save
    // that still reads:
    //  - a damaged file (not a database, corrupt, failing its integrity check,
    //    a foreign "prefs" table, not a regular file) is replaced by a fresh
    //    store holding every row that still reads, and kept aside as
    //    "prefs.db.damaged-<time>" with its -wal/-shm files; one error line says
    //    how many values were kept. A kill at any moment of it leaves the next
    //    start either the damaged file or the whole fresh one;
    //  - a file that cannot be written (read-only, a full disk, a companion file
    //    that cannot be made, a lock that outlasts the start, a link) is read as
    //    far as it reads and left exactly as it is: the store lives in memory,
    //    seeded with those values, and one error line says progress is not saved.
    //    Unless the refusal is one that cannot pass (a link), changes wait and
    //    are retried as a write refused later would be: the first retry the file
    //    takes saves them there, and the store goes on with the file;
    //  - when no file can be made at all, the store lives in memory too, and
    //    retries in the same way.
    static std::unique_ptr<PrefStore> Open(const std::string& dataDir);

    // A store that lives in memory only: nothing outlives the process.
    static std::unique_ptr<PrefStore> OpenInMemory();

    ~PrefStore();  // a last try for writes still waiting
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    bool HasKey(std::string_view key);
    int GetInt(std::string_view key, int def);
    std::string GetString(std::string_view key, std::string def);
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    // Every value the store holds, by key, as GetInt and GetString read them
    // (writes still waiting included; a row of neither readable type left out).
    std::vector<PrefEntry> Entries();

    // Retries writes that are waiting, at most a few times a second (`now`:
    // at once, as the app leaves the screen); cheap when none wait. The app
    // calls it once a frame.
    void SaveWaiting(bool now = false);
    bool HasWaitingWrites();

    // Counts, for the whole process, the changes of `key` in any store (set
    // or deleted) and every store opened or closed. A value of `key` read
    // while the count stands is still the one the installed store holds
    // (unless another program wrote the file meanwhile), so a caller that
    // reads a key often may keep it. Keys share a few counters: a change of
    // another key may raise it too, never the other way round.
    static std::uint64_t ChangeCount(std::string_view key);

    bool InMemory() const;            // true when nothing is saved to a file
    const std::string& FilePath() const;  // the file in use; empty in memory

    struct Impl;  // defined in PrefStore.cpp

private:
    explicit PrefStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Tests only: the next read-write open of a prefs file answers this SQLite
// result code, as if the file had refused; 0 clears it.
void FailNextPrefsOpenForTests(int sqliteResultCode);

// The process-wide store that game code uses: kel::Prefs::GetInt("sound", 1).
// The app installs the file store at start-up as Service<PrefStore>
// (engine/core/Services.h). If nothing was installed, the first use installs
// an in-memory store (and says so once in the log). Installing destroys the
// previous store: keep no PrefStore& from Get() across it.
class Prefs {
public:
    static PrefStore& Get();

    static bool HasKey(std::string_view key) { return Get().HasKey(key); }
    static int GetInt(std::string_view key, int def) { return Get().GetInt(key, def); }
    static std::string GetString(std::string_view key, std::string def) {
        return Get().GetString(key, std::move(def));
    }
    static void SetInt(std::string_view key, int value) { Get().SetInt(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Get().SetString(key, value); }
    static void DeleteKey(std::string_view key) { Get().DeleteKey(key); }
    // SaveWaiting of the installed store; nothing when none is installed.
    static void SaveWaiting(bool now = false);
};

}  // namespace kel
