#include "src/data/TGameData.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/PrefStore.h"
#include "src/data/Saturating.h"
#include "src/sdk/SdkHelper.h"

TGameData* TGameData::Instance = nullptr;

namespace {

// The setters that talk to the SDK need the bridge; without one (a test, a
// broken scene) the value is still stored and only the call is dropped.
SdkHelper* Bridge(const char* call) {
    SdkHelper* sdk = kel::InstanceOf<SdkHelper>();
    if (!sdk) kel::log::Info(std::string("TGameData: no SdkHelper, ") + call + " not sent");
    return sdk;
}

// One "playeritem" piece as a decimal 32-bit integer: blanks around it and a
// sign are allowed, anything else (or an empty piece) is no number.
bool ParseId(std::string_view piece, int& id) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!piece.empty() && blank(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && blank(piece.back())) piece.remove_suffix(1);
    if (piece.size() > 1 && piece.front() == '+' && piece[1] != '-') piece.remove_prefix(1);
    if (piece.empty()) return false;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
    return ec == std::errc() && end == piece.data() + piece.size();
}

}  // namespace

void TGameData::OnCreate() { Instance = this; }

void TGameData::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TGameData::Start() {
    LoadStored();
    int n = CalcLogin();
    // The day balls are 1 to 7; a count read from the store may be anything.
    if (n >= 1 && n <= 7) AddBalls(n);
    // Ball 5 belongs to everyone; it reaches the store with the next Save.
    if (std::find(playeritem.begin(), playeritem.end(), 5) == playeritem.end()) playeritem.push_back(5);
}

// Straight into the fields: loading writes nothing back and sends nothing.
void TGameData::LoadStored() {
    tScoreBest = kel::Prefs::GetInt("tScoreBest", 0);
    tSelectBall = kel::Prefs::GetInt("tSelectBall", 0);
    tLevel = kel::Prefs::GetInt("tLevel", 1);
    tStartCount = kel::Prefs::GetInt("tStartCount", tStartCount);
    playeritem = StringTolst(kel::Prefs::GetString("playeritem", "0"));
    loninTime = kel::Prefs::GetString("loninTime", "0");
    loginCount = kel::Prefs::GetInt("loginCount", 1);
}

void TGameData::TLevel(int value) {
    tLevel = value;
    kel::Prefs::SetInt("tLevel", value);
    if (SdkHelper* sdk = Bridge("level event")) sdk->EventStatic("score", "最高Level：", std::to_string(value));
}

void TGameData::TScore(int value) {
    tScore = value;
    if (value <= tScoreBest) return;
    TScoreBest(value);  // stored before the leaderboard hears of it
    if (SdkHelper* sdk = Bridge("score report")) {
        char digits[16];  // a new best comes with every ring passed: its text is made on the stack
        const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        sdk->ReportScore("zolpy_ranking_00", std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
}

void TGameData::TScoreBest(int value) {
    tScoreBest = value;
    kel::Prefs::SetInt("tScoreBest", value);
}

void TGameData::TSelectBall(int value) {
    tSelectBall = value;
    kel::Prefs::SetInt("tSelectBall", value);
}

void TGameData::TStartCount(int value) {
    tStartCount = value;
    kel::Prefs::SetInt("tStartCount", value);
}

void TGameData::LoninTime(std::string value) {
    loninTime = std::move(value);
    kel::Prefs::SetString("loninTime", loninTime);
}

void TGameData::LoginCount(int value) {
    loginCount = value;
    kel::Prefs::SetInt("loginCount", value);
}

void TGameData::AddBalls(int Id) {
    if (std::find(playeritem.begin(), playeritem.end(), Id) != playeritem.end()) return;
    playeritem.push_back(Id);
    Save();
}

void TGameData::Save() { kel::Prefs::SetString("playeritem", lstToString(playeritem)); }

// The run of consecutive days with a start: +1 on the first start of the next
// day, back to 1 after a gap, a clock that went back or a date we can't read.
int TGameData::CalcLogin() {
    kel::Date today = kel::Device::Today();
    if (loninTime == "0") {
        LoginCount(1);
    } else if (std::optional<kel::Date> last = kel::ParseDate(loninTime)) {
        kel::Date yesterday = today.AddDays(-1);
        if (*last == yesterday)
            LoginCount(SaturatingAdd(std::max(loginCount, 0), 1));
        else if (*last < yesterday || *last > today)
            LoginCount(1);
        // Another start on the same day leaves the count as it is.
    } else {
        kel::log::Info("loninTime is not a date: the login count starts again");
        LoginCount(1);
    }
    LoninTime(kel::FormatShortDate(today));
    kel::log::Info("loginCount:" + std::to_string(loginCount));
    return loginCount;
}

std::string TGameData::lstToString(const std::vector<int>& items) {
    std::string text;
    for (int id : items) text += std::to_string(id) + ";";
    return text;
}

std::vector<int> TGameData::StringTolst(const std::string& text) {
    std::vector<int> items;
    std::string_view rest = text;
    while (true) {
        std::size_t cut = rest.find(';');
        int id = 0;
        if (ParseId(rest.substr(0, cut), id)) items.push_back(id);
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return items;
}
