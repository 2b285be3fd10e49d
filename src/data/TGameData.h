#pragma once
// TGameData: everything about the player that outlives a game — level, best
// score, ball in use, balls owned, games started and the run of days played —
// plus the running score and revives used, which live in memory only.
//
// Order: OnCreate registers Instance; Start loads every stored value (writing
// nothing back, sending nothing to the SDK), then counts the login day, which
// may give a ball. Every setter except TScore writes through to kel::Prefs.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

class TGameData final : public kel::Behaviour {
public:
    static TGameData* Instance;

    int TLevel() const { return tLevel; }
    void TLevel(int value);  // stored, then the "score" event
    int TScore() const { return tScore; }
    void TScore(int value);  // not stored; a new best is stored, then reported
    int TScoreBest() const { return tScoreBest; }
    void TScoreBest(int value);
    int TSelectBall() const { return tSelectBall; }
    void TSelectBall(int value);
    int TStartCount() const { return tStartCount; }
    void TStartCount(int value);

    std::vector<int> playeritem;  // ids of owned balls, in the order they were gained
    int RelifeCount = 0;

    const std::string& LoninTime() const { return loninTime; }
    void LoninTime(std::string value);
    int LoginCount() const { return loginCount; }
    void LoginCount(int value);

    void AddBalls(int Id);
    void Save();
    int CalcLogin();

    // The "playeritem" text form, for tests and fuzzers.
    static std::string EncodePlayerItems(const std::vector<int>& items) { return lstToString(items); }
    static std::vector<int> DecodePlayerItems(const std::string& text) { return StringTolst(text); }

private:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    static std::string lstToString(const std::vector<int>& items);
    static std::vector<int> StringTolst(const std::string& text);
    void LoadStored();

    int tLevel = 1;
    int tScore = 0;
    int tScoreBest = 0;
    int tSelectBall = 0;
    int tStartCount = 0;
    std::string loninTime = "0";
    int loginCount = 0;
};
