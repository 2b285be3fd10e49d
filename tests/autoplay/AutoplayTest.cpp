// The autoplay player on the real game: whole levels at full skill without a
// death, misjudged play with deaths and revives, and the executable's flags.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <atomic>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>
#include <regex>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "app/Autoplay.h"
#include "content/ui/SdkOverlay.h"
#include "engine/platform/Device.h"
#include "engine/platform/PrefStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Contact.h"
#include "src/game/TBall.h"
#include "src/game/TMap.h"
#include "src/game/TiaoRoad.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "src/push/XPush.h"
#include "tests/support/GameCommand.h"
#include "tests/support/RunProgram.h"
#include "tests/ui_game/UiGameWorld.h"

namespace {

using uitest::Sdk;
using uitest::UiGameWorld;

constexpr int kFramesPerMinute = 60 * 60;

struct Outcome {
    AutoplayStats seen;
    bool done = false;  // reached the level-ups asked for
};

// Runs the player until it is finished or `maxFrames` have run; `before`, if
// given, runs ahead of the player each frame.
Outcome Play(UiGameWorld& world, AutoplaySettings settings, int maxFrames, std::function<void()> before = {}) {
    Autoplay player(settings);
    world.runner->beforeFrame = [&player, &before] {
        if (before) before();
        player.BeforeFrame();
    };
    world.runner->StepUntil([&player] { return player.Finished(); }, maxFrames);
    world.runner->beforeFrame = nullptr;
    return {player.Stats(), player.Done()};
}

// What the store says agrees with what the player saw, starting from fresh data.
void ExpectStoreAgrees(const AutoplayStats& seen) {
    EXPECT_EQ(kel::Prefs::GetInt("tLevel", 1), 1 + seen.levelUps);
    EXPECT_EQ(kel::Prefs::GetInt("tScoreBest", 0), seen.maxScore);
    EXPECT_EQ(kel::Prefs::GetInt("tStartCount", 0), seen.gamesStarted);
}

TEST(Autoplay, FiveLevelsAtFullSkillWithoutAGameOver) {
    UiGameWorld world(Sdk::Desktop);
    ASSERT_TRUE(world.Boot());
    auto [seen, done] = Play(world, {1.0f, 5, 11}, 10 * kFramesPerMinute);
    EXPECT_TRUE(done);
    EXPECT_EQ(seen.levelUps, 5);
    EXPECT_EQ(seen.gameOvers, 0);
    EXPECT_EQ(seen.gamesStarted, 5);
    EXPECT_GT(seen.ringsPassed, 5 * 10);
    ExpectStoreAgrees(seen);
    EXPECT_TRUE(world.log.ContainsPrefix("[")) << "events are logged";
}

// Misjudged play dies; with ads a death offers one revive until home, without
// them every game over goes home.
class MisjudgedPlay : public ::testing::TestWithParam<Sdk> {};

TEST_P(MisjudgedPlay, DiesAndRevivesWhileVideosAreReady) {
    bool videos = GetParam() == Sdk::Desktop;
    UiGameWorld world(GetParam());
    ASSERT_TRUE(world.Boot());
    AutoplayStats seen = Play(world, {0.4f, 6, 3}, 10 * kFramesPerMinute).seen;
    EXPECT_GE(seen.gameOvers, 2);
    if (videos) {
        EXPECT_GE(seen.revives, 1);
        EXPECT_GE(seen.homes, 1);
        EXPECT_LE(seen.revives, seen.homes + 1) << "one revive between two visits home";
    } else {
        EXPECT_EQ(seen.revives, 0);
        EXPECT_EQ(seen.homes, seen.gameOvers);
    }
    ExpectStoreAgrees(seen);
    EXPECT_TRUE(world.log.ContainsPrefix("[")) << "events are logged";
}

INSTANTIATE_TEST_SUITE_P(Sdks, MisjudgedPlay, ::testing::Values(Sdk::Desktop, Sdk::None),
                         [](const auto& info) { return uitest::SdkName(info.param); });

// In a window the desktop SDK draws its interstitial over the game over panel and
// it takes the press meant for home: the player closes it first, and a press that
// did not go through is neither counted nor taken for a new game.
TEST(Autoplay, ClosesAnInterstitialOnScreenBeforeGoingHome) {
    UiGameWorld world(Sdk::Desktop);
    content::UseAdViewsOf(*world.desktop);
    ASSERT_TRUE(world.Boot());
    AutoplayStats seen = Play(world, {0.4f, 6, 3}, 4 * kFramesPerMinute).seen;
    content::UseAdViews({});
    EXPECT_GE(seen.homes, 2);
    EXPECT_LE(seen.homes, seen.gameOvers) << "each visit home follows a game over";
    EXPECT_GE(seen.gamesStarted, seen.homes + seen.levelUps) << "each press counted started a game";
    ExpectStoreAgrees(seen);
}

// The promotion comes up when its download is done, over play or over a panel,
// and takes every press but its close control's: the player closes it and
// plays on, and a press it took is neither a visit home nor a new game.
TEST(Autoplay, ClosesThePromotionWheneverItComesUp) {
    struct Case {
        const char* when;
        std::function<bool()> now;
    };
    const Case cases[] = {
        {"before the first drag", [] { return true; }},
        {"at a game over", [] { return TiaoTiaoGameManager::IsGameOver && UiGameWorld::Shown("GameOverPanel"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        UiGameWorld world(Sdk::DesktopNoFill);  // no revive: every game over goes home
        ASSERT_TRUE(world.Boot());
        ASSERT_NE(XPush::Instance, nullptr);
        bool shown = false;
        AutoplayStats seen = Play(world, {0.4f, 6, 3}, 2 * kFramesPerMinute, [&] {
                                 if (shown || !c.now()) return;
                                 XPush::Instance->pushgo->SetActive(true);
                                 shown = true;
                             }).seen;
        EXPECT_TRUE(shown);
        EXPECT_FALSE(UiGameWorld::Shown("pushgo")) << "the promotion stays on screen";
        EXPECT_GE(seen.homes, 1);
        EXPECT_LE(seen.homes, seen.gameOvers) << "each visit home follows a game over";
        EXPECT_GE(seen.gamesStarted, seen.homes + seen.levelUps) << "each press counted started a game";
        ExpectStoreAgrees(seen);
    }
}

// Shows the promotion from its Update in the first frame a finger goes down,
// as a download finished in the middle of a frame does.
class ShowPromotionOnPress final : public kel::Behaviour {
public:
    bool* shown = nullptr;  // outlives the scene this lives in
    void Update() override {
        if (*shown || !kel::Input::PointerPressedThisFrame() || !XPush::Instance) return;
        XPush::Instance->pushgo->SetActive(true);
        *shown = true;
    }
};

// The promotion comes up in the very frame the player's finger goes down to
// turn the tower, its picture under the finger: that press is the player's
// drag, not a press on the promotion, and the store is never opened.
TEST(Autoplay, NeverPressesThePromotionItDidNotSeeYet) {
    std::vector<std::string> opened;
    kel::Service<kel::UrlOpener>::ForTests opener(std::make_unique<kel::UrlOpener>(kel::UrlOpener{[&](const std::string& url) {
        opened.push_back(url);
        return true;
    }}));
    UiGameWorld world(Sdk::DesktopNoFill);
    ASSERT_TRUE(world.Boot());
    ASSERT_NE(XPush::Instance, nullptr);
    // A picture as big as the screen: wherever the finger goes down, it is on it.
    kel::RectOf(XPush::Instance->MainImg->Object())->Stretch();
    bool shown = false;
    kel::CreateObject("shower")->AddComponent<ShowPromotionOnPress>()->shown = &shown;
    AutoplayStats seen = Play(world, {0.4f, 6, 3}, kFramesPerMinute).seen;
    EXPECT_TRUE(shown);
    EXPECT_TRUE(opened.empty()) << opened.front();
    EXPECT_FALSE(world.log.ContainsPrefix("device: refusing to open")) << "the store link was pressed";
    EXPECT_FALSE(UiGameWorld::Shown("pushgo")) << "the promotion stays on screen";
    EXPECT_GE(seen.gamesStarted, 1);
}

// Notes each contact of the ball with a ring piece: which piece it named, and
// whether that piece lies under the contact point (within a sector, as a
// point on a piece's side beside a gap sits on the line between two).
class ContactWitness final : public kel::Behaviour {
public:
    struct Seen {
        int seed = 0;
        int contacts = 0;
        std::vector<std::string> wrong;
    };
    Seen* seen = nullptr;  // outlives the scene the ball lives in

    void OnContactBegin(const kel::Contact& contact) override {
        if (!contact.other || !contact.other->Parent()) return;
        TiaoRoad* ring = contact.other->Parent()->GetComponent<TiaoRoad>();
        if (!ring) return;
        ++seen->contacts;
        const kel::Transform& t = ring->GetTransform();
        glm::vec3 local = glm::inverse(t.Rotation()) * (contact.point - t.Position());
        int under = Sector(glm::degrees(std::atan2(local.z, local.x)));
        glm::vec3 dir = contact.other->transform.LocalRotation() * glm::vec3(1, 0, 0);
        int named = Sector(glm::degrees(std::atan2(dir.z, dir.x)));
        int apart = std::abs(under - named);
        if (std::min(apart, 12 - apart) > 1)
            seen->wrong.push_back("seed " + std::to_string(seen->seed) + ": named the piece at " + std::to_string(named) +
                                  ", the point is over " + std::to_string(under) + " at " +
                                  std::to_string(kel::Time::SinceStart()) + " s");
    }

private:
    static int Sector(float degrees) { return ((static_cast<int>(std::lround(degrees / 30.0f)) % 12) + 12) % 12; }
};

// The piece a contact names is the one under its point, grazes beside a gap
// (where a fast ball's contact is foreseen before it is met) included.
TEST(Autoplay, EveryContactNamesThePieceUnderIt) {
    ContactWitness::Seen seen;
    for (int seed = 1; seed <= 8; ++seed) {
        seen.seed = seed;
        UiGameWorld world(Sdk::Desktop);
        kel::Random::Seed(static_cast<unsigned>(seed));
        ASSERT_TRUE(world.Boot());
        Play(world, {0.5f, std::nullopt, static_cast<unsigned long long>(seed)}, 20000, [&seen] {
            TBall* ball = TMap::Instance ? TMap::Instance->ball : nullptr;
            if (ball && !ball->Object().GetComponent<ContactWitness>())
                ball->Object().AddComponent<ContactWitness>()->seen = &seen;
        });
    }
    EXPECT_GT(seen.contacts, 1000);
    EXPECT_THAT(seen.wrong, ::testing::IsEmpty());
}

// Runs the real executable; the promotion stays off so nothing leaves this machine.
std::string RunKelvorin(const std::string& args, int& exitCode, const std::string& env = "") {
    testrun::ProgramRun run = testrun::RunProgram(env + kel::testing::GameCommandLine() + " --push-base off " + args);
    exitCode = run.exitCode;
    return run.output;
}

TEST(Autoplay, ExecutableStopsAfterTheLevelUpsAskedFor) {
    kel::testing::TempDir data;
    int code = -1;
    std::string out =
        RunKelvorin("--headless --autoplay --levels 2 --seed 5 --sdk desktop --data-dir " + data.Path(), code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex(R"(\n\[\d+\.\d\ds\] game start, level 1\n)"))) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex(R"(\n\[\d+\.\d\ds\] ring passed, score 1\n)"))) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex(R"(\n\[\d+\.\d\ds\] level-up, level 3\n)"))) << out;
    EXPECT_NE(out.find("reached 2 level-ups"), std::string::npos) << out;

    auto store = kel::PrefStore::Open(data.Path());
    EXPECT_EQ(store->GetInt("tLevel", 0), 3);
}

TEST(Autoplay, ExecutableSaysSoWhenTheFramesRunOutFirst) {
    kel::testing::TempDir data;
    int code = -1;
    std::string out =
        RunKelvorin("--headless --autoplay --levels 3 --frames 120 --sdk none --data-dir " + data.Path(), code);
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("headless run ended after 120 frames"), std::string::npos) << out;
    EXPECT_EQ(testrun::LinesEqual(out, "autoplay: reached 0 of 3 level-ups in 120 frames"), 1) << out;
}

// The player's own save stays as it was: the automatic player gets a fresh
// folder of its own, says which, and removes it.
TEST(Autoplay, ExecutableNeverPlaysInThePlayersSave) {
    kel::testing::TempDir home;
    const std::string save = home.Path() + "/.local/share/Kelvorin/kelvorin";
    kel::PrefStore::Open(save)->SetInt("tLevel", 7);
    int code = -1;
    std::string out = RunKelvorin("--headless --autoplay --levels 1 --seed 5 --sdk none", code,
                                  "env -u XDG_DATA_HOME HOME=" + home.Path() + " ");
    EXPECT_EQ(code, 0) << out;
    std::smatch folder;
    ASSERT_TRUE(std::regex_search(out, folder, std::regex(R"(playing in a fresh data folder, (\S+), removed at exit)")))
        << out;
    EXPECT_FALSE(std::filesystem::exists(folder[1].str())) << folder[1];
    auto store = kel::PrefStore::Open(save);
    EXPECT_EQ(store->GetInt("tLevel", 0), 7);
    EXPECT_FALSE(store->HasKey("tStartCount"));
}

// Ctrl-C, a kill or a reader that went away end the run as its frame limit
// would: the temporary folders of the run go with it.
TEST(Autoplay, ExecutableStoppedBySignalsCleansUp) {
    for (const std::string& stop : {std::string("timeout --preserve-status -s INT 1.5 "), std::string("timeout --preserve-status -s TERM 1.5 ")}) {
        SCOPED_TRACE(stop);
        kel::testing::TempDir home;
        int code = -1;
        std::string out = RunKelvorin("--headless --autoplay --frames 100000000 --sdk none", code,
                                      "env -u XDG_DATA_HOME HOME=" + home.Path() + " " + stop);
        EXPECT_EQ(code, 0) << out;
        EXPECT_NE(out.find("frames (stopped by a signal)"), std::string::npos) << out;
        std::smatch folder;
        ASSERT_TRUE(std::regex_search(out, folder, std::regex(R"(playing in a fresh data folder, (\S+), removed)"))) << out;
        EXPECT_FALSE(std::filesystem::exists(folder[1].str())) << folder[1];
    }
    // With no home at all, the private folder of the run goes too.
    int code = -1;
    std::string out = RunKelvorin("--headless --frames 5 --sdk none", code, "env -u XDG_DATA_HOME -u HOME ");
    EXPECT_EQ(code, 0) << out;
    std::smatch folder;
    ASSERT_TRUE(std::regex_search(out, folder, std::regex(R"(keeps its data in (\S+), removed at exit)"))) << out;
    EXPECT_FALSE(std::filesystem::exists(folder[1].str())) << folder[1];
}

// The longest stretch of play without an event, from the start to the frames' end.
double LongestSilence(const std::string& out, double seconds) {
    double last = 0, longest = 0;
    static const std::regex event(R"(\n\[(\d+\.\d\d)s\] )");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), event); it != std::sregex_iterator(); ++it) {
        double at = std::stod((*it)[1].str());
        longest = std::max(longest, at - last);
        last = at;
    }
    return std::max(longest, seconds - last);
}

// A ball that comes to lie still on a piece, is pressed against one's side or
// pinned under a gap's edge moves on, and even the weakest player finds the
// gap of a ring it cannot die on: misjudged play has events all along.
TEST(Autoplay, MisjudgedPlayNeverStandsStill) {
    struct Run {
        const char* skill;
        int seed;
    };
    constexpr int kFrames = 30000;  // 500 s of play
    // 983: the ball hung 56 s under a gap's edge; 416: a player that always misjudges
    // bounced 211 s on a ring a revive had cleared of its deadly pieces.
    for (Run run : {Run{"0.2", 19}, Run{"0.2", 2}, Run{"0.5", 1}, Run{"0.2", 983}, Run{"0", 416}}) {
        kel::testing::TempDir data;
        int code = -1;
        std::string out = RunKelvorin("--headless --autoplay --autoplay-skill " + std::string(run.skill) + " --seed " +
                                          std::to_string(run.seed) + " --frames " + std::to_string(kFrames) +
                                          " --sdk desktop --data-dir " + data.Path(),
                                      code);
        EXPECT_LT(LongestSilence(out, kFrames / 60.0), 30) << "skill " << run.skill << " seed " << run.seed;
    }
}

// Every level that ends in a level-up counted each of its rings once: passes
// and smashes make its rings less the End ring, with or without a revive.
// A level's game is the one its level-up ended: from its start to the level-up.
struct LevelCount {
    int level = 0;
    int passes = 0, smashes = 0, revives = 0;
    double startedAt = 0;
};

std::vector<LevelCount> LevelsUp(const std::string& out) {
    std::vector<LevelCount> done;
    std::optional<LevelCount> game;
    static const std::regex event(R"(^\[(\d+\.\d\d)s\] (.*)$)");
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, event)) continue;
        const std::string what = m[2].str();
        if (what.starts_with("game start, level ")) {
            game = LevelCount{std::stoi(what.substr(18)), 0, 0, 0, std::stod(m[1].str())};
        } else if (!game) {
            continue;
        } else if (what.starts_with("ring passed")) {
            ++game->passes;
        } else if (what == "smash") {
            ++game->smashes;
        } else if (what == "revive") {
            ++game->revives;
        } else if (what.starts_with("level-up")) {
            done.push_back(*game);
            game.reset();
        }
    }
    return done;
}

TEST(Autoplay, EveryLevelUpCountedEachRingOnce) {
    struct Runs {
        const char* skill;
        std::vector<int> seeds;
        int frames;
    };
    auto from = [](int first, int last) {
        std::vector<int> seeds;
        for (int seed = first; seed <= last; ++seed) seeds.push_back(seed);
        return seeds;
    };
    // Among them seeds where a ring was lost to a death in the step it was
    // entered (0.2: 10; 0.5: 70, 130, 1207), or counted twice (0.5: 140, 1123).
    const Runs runs[] = {{"0.2", from(1, 12), 100000},
                         {"0.5", from(1120, 1140), 20000},
                         {"0.5", {70, 130, 140, 1207}, 20000}};
    struct Seen {
        std::string run;
        std::vector<LevelCount> levels;
    };
    std::vector<std::function<Seen()>> plays;
    for (const Runs& r : runs)
        for (int seed : r.seeds)
            plays.push_back([r, seed] {
                kel::testing::TempDir data;
                int code = -1;
                std::string out = RunKelvorin(std::string("--headless --autoplay --autoplay-skill ") + r.skill +
                                                  " --seed " + std::to_string(seed) + " --frames " +
                                                  std::to_string(r.frames) + " --sdk desktop --data-dir " + data.Path(),
                                              code);
                return Seen{std::string("skill ") + r.skill + " seed " + std::to_string(seed), LevelsUp(out)};
            });
    // Four games at a time: the machine is shared.
    std::vector<Seen> seen(plays.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> players;
    for (int i = 0; i < 4; ++i)
        players.emplace_back([&] {
            for (std::size_t k; (k = next++) < plays.size();) seen[k] = plays[k]();
        });
    for (std::thread& t : players) t.join();
    int levels = 0, revived = 0;
    for (const Seen& game : seen) {
        for (const LevelCount& l : game.levels) {
            ++levels;
            if (l.revives > 0) ++revived;
            EXPECT_EQ(l.passes + l.smashes, l.level % 5 + 15 - 1)
                << game.run << ", level " << l.level << " from " << l.startedAt << " s: " << l.passes << " passes, "
                << l.smashes << " smashes, " << l.revives << " revives";
        }
    }
    EXPECT_GT(revived, 0) << "no level-up after a revive was seen";
    EXPECT_GT(levels, revived) << "no level-up without a revive was seen";
}

}  // namespace
