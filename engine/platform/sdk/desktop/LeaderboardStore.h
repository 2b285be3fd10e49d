#pragma once
// Leaderboard scores of the desktop SDK, kept in an SQLite file of the data
// folder: table scores(board TEXT, score INTEGER, at INTEGER), one row per
// reported score (at = unix seconds). Board and score are always bound
// parameters. The file (WAL, synchronous=NORMAL) opens on first use and stays
// open while the store lives; one that cannot be opened, or is a link, is said
// once and not tried again.
#include <optional>
#include <string>

struct sqlite3;

namespace kel {

class LeaderboardStore {
public:
    explicit LeaderboardStore(std::string fileName);
    ~LeaderboardStore();
    LeaderboardStore(const LeaderboardStore&) = delete;
    LeaderboardStore& operator=(const LeaderboardStore&) = delete;

    // score is decimal text; anything else is refused with an error line.
    void Record(const std::string& board, const std::string& score);
    std::optional<long long> Best(const std::string& board);

private:
    bool Open();

    std::string fileName_;
    sqlite3* db_ = nullptr;
    bool refused_ = false;
    bool recordFailing_ = false;
};

}  // namespace kel
