// The app leaving the screen and coming back, told by SDL's own events as a
// phone (SDL_APP_*) or a desktop (a minimised or hidden window) sends them:
// the game stands still while away, sound pauses, waiting saves are made,
// and on return no clock jumps and no reward is lost or paid twice.
#include <SDL.h>
#include <sqlite3.h>

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Transform.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefStore.h"
#include "engine/platform/PrefsRetry.h"
#include "shared/TestWindow.h"
#include "src/game/TBall.h"
#include "src/sdk/TADManager.h"
#include "tests/ui_game/UiGameWorld.h"

namespace uitest {
namespace {

// One way of leaving: the events that say so, and those that say it is over.
struct Way {
    const char* name;
    std::vector<Uint32> leave, back;  // SDL_APP_* types, or window event ids
    bool window;
};

void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

const Way kWays[] = {
    {"Background", {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND},
     {SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND}, false},
    {"Minimised", {SDL_WINDOWEVENT_MINIMIZED}, {SDL_WINDOWEVENT_RESTORED}, true},
    {"Hidden", {SDL_WINDOWEVENT_HIDDEN}, {SDL_WINDOWEVENT_SHOWN}, true},
};

class AppPause : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override {
        window = gametest::OpenTestWindow(*world.engine);
        ASSERT_TRUE(window->Ok()) << window->Error();
        world.engine->AddSystem(std::make_unique<kel::AudioPause>());
        world.engine->AddSystem(std::make_unique<kel::PrefsRetry>());
        sound = &kel::audio::InstallRecording();
        ASSERT_TRUE(world.Boot());
        window->Run(2);  // a new window's first events say it is shown
    }
    void TearDown() override { window.reset(); }

    void Push(const std::vector<Uint32>& events) {
        for (Uint32 type : events) {
            SDL_Event e{};
            if (GetParam().window) {
                e.type = SDL_WINDOWEVENT;
                e.window.event = static_cast<Uint8>(type);
                e.window.windowID = SDL_GetWindowID(window->Window());
            } else {
                e.type = type;
            }
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
    }
    // SDL hands a pushed event out at the step after the one it was pushed
    // in at the latest (a step reads up to the mark its last wait left).
    void Leave() {
        Push(GetParam().leave);
        for (int i = 0; i < 2 && !window->Paused(); ++i) window->Step();
        ASSERT_TRUE(window->Paused());
    }
    // Comes back, the first frame after it run.
    void ComeBack() {
        Push(GetParam().back);
        for (int i = 0; i < 2 && window->Paused(); ++i) window->Step();
        ASSERT_FALSE(window->Paused());
    }
    // Steps while away, with real time passing between them.
    void StayAway(int steps = 3) {
        for (int i = 0; i < steps; ++i) {
            window->Step();
            SDL_Delay(60);
        }
    }
    glm::vec3 Ball() const { return TiaoTiaoGameManager::Instance->tball->Object().transform.Position(); }

    UiGameWorld world{Sdk::Desktop};
    std::unique_ptr<kel::WindowedRunner> window;
    kel::RecordingAudioBackend* sound = nullptr;
};

TEST_P(AppPause, PlayStandsStillWhileAwayAndGoesOnWithoutAJump) {
    world.Drag(40);
    window->Run(5);
    const long long frame = kel::Time::FrameCount(), shown = window->FramesShown();
    const double clock = kel::Time::UnscaledSinceStart();
    const glm::vec3 ball = Ball();

    Leave();
    StayAway();
    EXPECT_TRUE(window->Paused());
    EXPECT_TRUE(world.engine->IsPaused());
    EXPECT_TRUE(sound->Paused());
    EXPECT_EQ(kel::Time::FrameCount(), frame) << "no frame, no physics step";
    EXPECT_EQ(window->FramesShown(), shown) << "nothing drawn";
    EXPECT_EQ(Ball(), ball);
    EXPECT_EQ(world.log.Count(std::string("app: paused, ") +
                              (GetParam().window ? "the window is minimised or hidden" : "in the background")),
              1);

    ComeBack();
    EXPECT_FALSE(sound->Paused());
    EXPECT_EQ(kel::Time::FrameCount(), frame + 1);
    EXPECT_EQ(kel::Time::UnscaledDeltaTime(), 1.0f / 60.0f) << "one frame's time, not the time away";
    EXPECT_DOUBLE_EQ(kel::Time::UnscaledSinceStart(), clock + 1.0f / 60.0f);
    EXPECT_EQ(world.log.Count("app: resumed"), 1);
    window->Run(5);
    EXPECT_NE(Ball(), ball) << "play goes on";
}

TEST_P(AppPause, TheReviveCountdownStandsWhileAway) {
    world.Drag(40);
    world.KillBall();
    ASSERT_TRUE(world.GameOverPanel().cutdown);
    window->Run(3);
    const float counted = world.GameOverPanel().cust;

    Leave();
    StayAway();
    EXPECT_EQ(world.GameOverPanel().cust, counted);
    ComeBack();
    EXPECT_FLOAT_EQ(world.GameOverPanel().cust, counted + 1.0f / 60.0f);
    EXPECT_TRUE(UiGameWorld::Shown("RelifeButton")) << "the offer is still there";
}

// On a phone the video is an activity of its own over the game's: the game
// goes to the background while it plays, and its reward may arrive before
// the game is back. It revives once, when the game is back.
TEST_P(AppPause, ARewardThatArrivesWhileAwayRevivesOnceOnReturn) {
    world.Drag(40);
    world.KillBall();
    world.Tap("RelifeButton");
    ASSERT_EQ(world.VideosShown(), 1);
    Leave();
    StayAway(1);
    world.desktop->Tick(5.0f);  // the video ends out of sight; its "1" waits in the queue
    StayAway();
    EXPECT_TRUE(TiaoTiaoGameManager::IsGameOver) << "nothing is delivered while away";

    ComeBack();
    window->Run(1);
    EXPECT_FALSE(TiaoTiaoGameManager::IsGameOver);
    EXPECT_EQ(TGameData::Instance->RelifeCount, 1);
    EXPECT_FALSE(TADManager::Instance->adsIncentCallBack.Contains(&world.GameOverPanel()));
    window->Run(30);
    world.KillBall();
    EXPECT_TRUE(UiGameWorld::Shown("HomeButton")) << "one revive a trip home: the reward was not paid twice";
    EXPECT_EQ(world.VideosShown(), 1);
}

// A save the file refused for a moment (another program held it) is made as
// the app leaves, before any frame: a phone may end an app in the background
// without a word.
TEST_P(AppPause, LeavingSavesWhatWaited) {
    const std::string file = kel::DataFolder::Path() + "/prefs.db";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    kel::Prefs::SetInt("lifecycle", 7);
    ASSERT_TRUE(kel::Service<kel::PrefStore>::Get()->HasWaitingWrites());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    const long long frame = kel::Time::FrameCount();
    Leave();
    EXPECT_EQ(kel::Time::FrameCount(), frame);
    EXPECT_FALSE(kel::Service<kel::PrefStore>::Get()->HasWaitingWrites());
    EXPECT_EQ(kel::PrefStore::Open(kel::DataFolder::Path())->GetInt("lifecycle", 0), 7);
}

INSTANTIATE_TEST_SUITE_P(Ways, AppPause, ::testing::ValuesIn(kWays), [](const auto& info) { return info.param.name; });

// Two reasons at once: back from the background into a window still
// minimised is still away.
class AppPauseReasons : public ::testing::Test {
protected:
    UiGameWorld world{Sdk::None};
};

TEST_F(AppPauseReasons, PausedUntilEveryReasonIsOver) {
    auto window = gametest::OpenTestWindow(*world.engine);
    ASSERT_TRUE(window->Ok()) << window->Error();
    ASSERT_TRUE(world.Boot());
    window->Run(2);  // a new window's first events say it is shown
    const long long frame = kel::Time::FrameCount();
    window->SetAway(kel::Away::Background, true);
    window->SetAway(kel::Away::Minimised, true);
    window->SetAway(kel::Away::Background, false);
    window->Step();
    EXPECT_TRUE(window->Paused());
    EXPECT_EQ(kel::Time::FrameCount(), frame);
    window->SetAway(kel::Away::Minimised, false);
    window->Step();
    EXPECT_EQ(kel::Time::FrameCount(), frame + 1);
    EXPECT_EQ(world.log.Count("app: paused, in the background"), 1);
    EXPECT_EQ(world.log.Count("app: resumed"), 1);
}

}  // namespace
}  // namespace uitest
