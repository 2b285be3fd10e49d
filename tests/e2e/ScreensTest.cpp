// The real game in a real window, in English and in Chinese: each screen a
// player meets, reached with the mouse (or, for a whole level, the autoplay
// player), captured and checked as a person would look at it.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "content/common/TowerMeasures.h"
#include "engine/app/WindowFit.h"
#include "engine/draw/Background.h"
#include "tests/e2e/GameSession.h"
#include "tests/e2e/SceneLayout.h"
#include "tests/e2e/ScreenChecks.h"
#include "tests/e2e/TowerPlan.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// A seed whose top ring keeps the ball on a safe piece until the first drag
// and has both a gap and a deadly piece (ReadTowerPlan says so, or the test stops).
constexpr unsigned long long kSeed = 2;
// A wide button with an icon shows its face colour round a darker disc, its
// sheen and its rimmed caption: a third of its middle at least (a hidden one
// shows 10 % at most).
constexpr float kIconPillFace = 0.33f;
constexpr double kSettleSeconds = 10;  // longer than any start-up before the first drag

// Where the finger goes on the tower: below every panel's buttons, above the menu row.
constexpr float kDragHeight = 0.74f;
// Past the interface's 10-pixel drag threshold, straight down: no turn.
constexpr float kDragStart = 14;

class Screens : public ::testing::TestWithParam<std::string> {
protected:
    const std::string& Language() const { return GetParam(); }

    static std::vector<std::string> Flags(unsigned long long seed, std::vector<std::string> more = {}) {
        // No promotion download: the tests stay off the network.
        std::vector<std::string> flags = {"--seed", std::to_string(seed), "--push-base", "off"};
        flags.insert(flags.end(), more.begin(), more.end());
        return flags;
    }

    // Starts the game and reads where its scene puts everything in a window
    // this size: in all of a tall one, in the portrait column of a wide one.
    bool Open(GameSession& game, bool shopLayout = false) {
        ::testing::AssertionResult started = game.Start();
        EXPECT_TRUE(started);
        if (!started) return false;
        const kel::GameArea area = kel::GameAreaOf(game.Window().Size(), kDesign);
        size = area.size;
        origin = area.origin;
        layout = ReadSceneLayout(size, Language(), shopLayout);
        for (auto& [path, element] : layout.elements) {
            element.rect.x += static_cast<float>(origin.x);
            element.rect.y += static_cast<float>(origin.y);
        }
        EXPECT_TRUE(layout.ok) << layout.error;
        return layout.ok;
    }
    // A point of the game's own pixels, in the window.
    glm::vec2 At(float x, float y) const { return glm::vec2(origin) + glm::vec2(x, y); }

    TowerPlan Plan(unsigned long long seed) {
        TowerPlan plan = ReadTowerPlan(seed, kSettleSeconds, kel::GameAreaOf(WindowPixels(), kDesign).size);
        EXPECT_EQ(plan.problem, "");
        EXPECT_TRUE(plan.staysOnTop) << "seed " << seed << ": the ball leaves the top ring on its own";
        // Deadly pieces are bounced on before the first drag; once a swipe
        // has started the game the ball may land once more before the turn.
        EXPECT_TRUE(plan.startsSafe) << "seed " << seed << ": the ball starts on a deadly piece";
        return plan;
    }

    // The background shows at the window's sides just below the score: the
    // tower stands in the middle, and the bottom edge is where the SDK's
    // banner comes up after a few seconds.
    glm::ivec2 LeftCorner() const { return {origin.x + 2, BelowHud()}; }
    glm::ivec2 RightCorner() const { return {origin.x + size.x - 3, BelowHud()}; }
    int BelowHud() const {
        const Element* score = layout.Find("InGamePanel/txtScore");
        return static_cast<int>((score ? score->rect.y + score->rect.height : size.y * 0.25f) + 12);
    }
    // A colour set's background as it shows there: it deepens down the view.
    kel::Color BelowHudShows(kel::Color set) const {
        const float shade = content::kBackgroundShade;
        return kel::BackgroundAt({set, {shade, shade, shade, 1}}, (BelowHud() - origin.y + 0.5f) / static_cast<float>(size.y));
    }
    std::vector<kel::Color> Backgrounds() const {
        std::vector<kel::Color> shown;
        for (kel::Color set : layout.backgrounds) shown.push_back(BelowHudShows(set));
        return shown;
    }

    // A panel's dim is up: both sides show a background through it.
    std::function<bool(const kel::Texture&)> Dimmed(const std::string& dim) const {
        kel::Color veil = layout[dim].face.value_or(kel::Color{});
        return [this, veil](const kel::Texture& shot) {
            return CornerShowsPalette(shot, LeftCorner(), Backgrounds(), {veil}) &&
                   CornerShowsPalette(shot, RightCorner(), Backgrounds(), {veil});
        };
    }

    // A death is held a moment before the game-over panel slides in: once it
    // is dimmed with its title where it rests, a little later the slide's
    // last pixels are done too.
    kel::Texture ShootGameOver(GameSession& game) const {
        auto dimmed = Dimmed("GameOverPanel/Dim");
        game.ShootWhen("gameover", [&](const kel::Texture& shot) {
            return dimmed(shot) && ReadsAs(shot, layout["GameOverTitle"]);
        });
        game.Pause(std::chrono::milliseconds(150));
        return game.Shoot("gameover");
    }

    // Both sides show the same background of a colour set, through `veils`.
    kel::Color ExpectPaletteCorners(const kel::Texture& shot, const std::vector<kel::Color>& veils = {}) {
        kel::Color left, right;
        EXPECT_TRUE(CornerShowsPalette(shot, LeftCorner(), Backgrounds(), veils, &left));
        EXPECT_TRUE(CornerShowsPalette(shot, RightCorner(), Backgrounds(), veils, &right));
        EXPECT_TRUE(Near(left, right, 0.01f)) << "the two sides show different colours";
        return left;
    }

    // The window's tower has the colour set the seeded plan read.
    void ExpectPlannedTower(const kel::Texture& shot, const TowerPlan& plan) {
        EXPECT_TRUE(CornerShowsPalette(shot, LeftCorner(), {BelowHudShows(plan.background)}, {}))
            << "the window built another tower than the plan read";
    }

    void ExpectMenuButtons(const kel::Texture& shot) {
        for (const char* button : {"SoundButton", "LikeButton", "GameCenterButton", "ShopButton"})
            EXPECT_TRUE(FaceShown(shot, layout[button], 0.5f)) << button;
        EXPECT_TRUE(ReadsAs(shot, layout["SoundButton/Top/soundOn/Label"]));
        for (const char* caption : {"LikeButton/Top/Label", "GameCenterButton/Top/Label", "ShopButton/Top/Label"})
            EXPECT_TRUE(ReadsAs(shot, layout[caption])) << caption;
    }

    void ExpectMenuHidden(const kel::Texture& shot) {
        for (const char* button : {"SoundButton", "LikeButton", "GameCenterButton", "ShopButton"})
            EXPECT_TRUE(FaceHidden(shot, layout[button])) << button;
    }

    // The in-game panel's level badges either side of the bar, the stage caption and the score.
    void ExpectHud(const kel::Texture& shot) {
        EXPECT_TRUE(ReadsAs(shot, layout["txtStageCaption"]));
        EXPECT_TRUE(FaceShown(shot, layout["txtLevelBadge"], 0.5f));
        EXPECT_TRUE(FaceShown(shot, layout["txtNextLevelBadge"], 0.5f));
        EXPECT_TRUE(InkShown(shot, layout["txtScore"]));
    }

    // A start panel text: its picture in the player's language where the
    // scene has one (it may bob up to 12 units), else its label.
    const Element* StartPicture(const std::string& name) const { return layout.Find(name + "Picture"); }
    ::testing::AssertionResult StartTextShown(const kel::Texture& shot, const std::string& name) const {
        if (const Element* picture = StartPicture(name)) return ShowsPicture(shot, *picture, Bob());
        return ReadsAs(shot, layout[name]);
    }
    int Bob() const { return static_cast<int>(14 * size.x / 720.0f); }

    // The first swipe of a game, in steps the game sees in separate frames
    // even when it runs slowly: down; a slide straight down a few pixels at a
    // time until the game logs its start (the drag began: no turn yet); `dx`
    // sideways in a single move, so the tower turns at once and the ball
    // lands on nothing in between; a still moment; up. (The frame a drag
    // begins counts its movement twice, drag begin and drag move both turn
    // the tower, and a release in the frame of the move would cancel it.)
    void FirstSwipe(GameSession& game, float dx) const {
        glm::vec2 at = At(size.x * 0.5f - dx * 0.5f, size.y * kDragHeight);
        const GameWindow& window = game.Window();
        window.Press(at);
        const std::string started = "EventStatic:ID_stargame";
        for (int step = 0; step < 30 && game.CountLines(started) == 0 && !game.PastDeadline(); ++step)
            window.MoveTo(at += glm::vec2(0, 4));
        EXPECT_EQ(game.CountLines(started), 1) << "the drag did not start the game";
        window.MoveTo(at + glm::vec2(dx, 0));
        game.Pause(300ms);
        window.Release();
    }

    // A swipe once the game runs: down past the drag threshold (the drag
    // begins, no turn), a pause so the game sees that frame apart, `dx`
    // sideways, a still moment, up.
    void Swipe(GameSession& game, float dx) const {
        glm::vec2 at = At(size.x * 0.5f - dx * 0.5f, size.y * kDragHeight);
        const GameWindow& window = game.Window();
        window.Press(at);
        window.MoveTo(at += glm::vec2(0, kDragStart));
        game.Pause(150ms);
        window.MoveTo(at + glm::vec2(dx, 0));
        game.Pause(300ms);
        window.Release();
    }

    // The planned first swipe and, should it not do it within two seconds,
    // sweeps until `done` holds.
    bool SwipeUntil(GameSession& game, float dx, const std::function<bool()>& done) const {
        FirstSwipe(game, dx);
        for (auto until = Clock::now() + 2s; !done() && Clock::now() < until;) game.Pause(20ms);
        return SweepUntil(game, done);
    }

    // Turns the tower back and forth, a few degrees a frame, until `done`
    // holds or the deadline passes: for when a planned swipe did not do it.
    bool SweepUntil(GameSession& game, const std::function<bool()>& done) const {
        if (done()) return true;
        std::printf("[   NOTE   ] the planned swipe did not do it; sweeping the tower\n");
        const GameWindow& window = game.Window();
        float direction = 1;
        while (!done() && !game.PastDeadline() && game.Running()) {
            glm::vec2 at = At(size.x * 0.5f - direction * size.x * 0.35f, size.y * kDragHeight);
            window.Press(at);
            window.MoveTo(at += glm::vec2(0, kDragStart));
            for (int step = 0; step < 40 && !done(); ++step) window.MoveTo(at += glm::vec2(direction * 6, 0));
            window.Release();
            direction = -direction;
        }
        return done();
    }

    static constexpr glm::ivec2 kDesign{720, 1280};  // the game's portrait shape
    glm::ivec2 size{0, 0};    // the game's pixels
    glm::ivec2 origin{0, 0};  // where they start in the window
    SceneLayout layout;
};

TEST_P(Screens, StartScreenShowsTitleHintMenuAndPalette) {
    GameSession game("start", Language(), Flags(kSeed), 30s);
    if (!Open(game)) return;
    kel::Texture shot = game.Shoot("start");
    ExpectPaletteCorners(shot);
    EXPECT_TRUE(StartTextShown(shot, "Title"));
    EXPECT_TRUE(StartTextShown(shot, "StartHint"));
    ExpectMenuButtons(shot);
    ExpectHud(shot);
}

// The picture as luminance only (Rec. 709 weights on the stored values).
kel::Texture Greyscale(const kel::Texture& shot) {
    kel::Texture grey = shot;
    for (std::size_t i = 0; i + 3 < grey.pixels.size(); i += 4) {
        auto y = static_cast<std::uint8_t>(0.2126f * grey.pixels[i] + 0.7152f * grey.pixels[i + 1] +
                                           0.0722f * grey.pixels[i + 2] + 0.5f);
        grey.pixels[i] = grey.pixels[i + 1] = grey.pixels[i + 2] = y;
    }
    grey.MarkChanged();
    return grey;
}

TEST_P(Screens, MidFallAfterASwipeOverAGap) {
    TowerPlan plan = Plan(kSeed);
    ASSERT_TRUE(plan.toGap) << "seed " << kSeed << ": the top ring has no gap";
    GameSession game("midfall", Language(), Flags(kSeed), 40s);
    if (!Open(game)) return;
    ExpectPlannedTower(game.Shoot("before-swipe"), plan);

    // A new best score is reported the moment a ring is passed (the data folder is fresh).
    const std::string passed = "LeaderboardsScore:";
    int before = game.CountLines(passed);
    auto fell = [&] { return game.CountLines(passed) > before; };
    ASSERT_TRUE(SwipeUntil(game, *plan.toGap, fell)) << "no ring passed\n" << game.Report();
    kel::Texture shot = game.Shoot("midfall");
    EXPECT_EQ(game.CountLines("Fail"), 0) << "the ball died instead";
    game.Keep(Greyscale(shot), "midfall-grey");  // to see the deadly pieces read without colour

    ExpectPaletteCorners(shot);
    EXPECT_FALSE(StartTextShown(shot, "Title")) << "the start panel stays";
    EXPECT_FALSE(StartTextShown(shot, "StartHint")) << "the start panel stays";
    ExpectMenuHidden(shot);
    ExpectHud(shot);
}

TEST_P(Screens, GameOverOffersTheRevive) {
    TowerPlan plan = Plan(kSeed);
    ASSERT_TRUE(plan.toDeadly) << "seed " << kSeed << ": the top ring has no deadly piece";
    GameSession game("gameover", Language(), Flags(kSeed), 40s);
    if (!Open(game)) return;
    ExpectPlannedTower(game.Shoot("before-swipe"), plan);

    auto died = [&] { return game.CountLines("Fail") > 0; };
    ASSERT_TRUE(SwipeUntil(game, *plan.toDeadly, died)) << "the ball never hit a deadly piece\n" << game.Report();
    // The revive offer lasts five seconds.
    kel::Texture shot = ShootGameOver(game);

    ExpectPaletteCorners(shot, {*layout["GameOverPanel/Dim"].face});
    EXPECT_TRUE(ReadsAs(shot, layout["GameOverTitle"]));
    EXPECT_TRUE(InkShown(shot, layout["DoneText"]));
    EXPECT_TRUE(FaceShown(shot, layout["RelifeButton/Face"], 0.5f));
    EXPECT_TRUE(ReadsAs(shot, layout["RelifeButton/Face/Top/Label"]));
    const Element& ring = layout["RelifeButton/Tprogress"];
    EXPECT_TRUE(ColorShown(shot, ring.rect, *ring.face, 500)) << "the countdown ring";
    EXPECT_TRUE(FaceHidden(shot, layout["HomeButton"])) << "home waits until the offer ends";
    ExpectMenuButtons(shot);
}

// A ring passed, then a death on the next one: game over shows the score and
// the best; the revive plays its video, and the ball plays on without the panel.
TEST_P(Screens, ReviveAfterARingBringsTheBallBack) {
    TowerPlan plan = Plan(kSeed);
    ASSERT_TRUE(plan.toGap && plan.thenToDeadly) << "seed " << kSeed << ": no gap, or no deadly piece below it";
    GameSession game("revive", Language(), Flags(kSeed), 50s);
    if (!Open(game)) return;
    auto fell = [&] { return game.CountLines("LeaderboardsScore:") > 0; };
    ASSERT_TRUE(SwipeUntil(game, *plan.toGap, fell)) << "no ring passed\n" << game.Report();
    auto died = [&] { return game.CountLines("Fail") > 0; };
    for (auto until = Clock::now() + 1s; !died() && Clock::now() < until;) game.Pause(20ms);  // lands below
    if (!died()) Swipe(game, *plan.thenToDeadly);
    for (auto until = Clock::now() + 2s; !died() && Clock::now() < until;) game.Pause(20ms);
    ASSERT_TRUE(SweepUntil(game, died)) << "the ball never hit a deadly piece\n" << game.Report();

    kel::Texture over = ShootGameOver(game);
    EXPECT_TRUE(ReadsAs(over, layout["GameOverTitle"]));
    EXPECT_TRUE(InkShown(over, layout["ScoreLine"])) << "the score and the best";
    EXPECT_TRUE(ReadsAs(over, layout["NewBest"])) << "a fresh player's first points beat the best";
    ASSERT_TRUE(FaceShown(over, layout["RelifeButton/Face"], 0.5f));

    game.Window().Click(layout["RelifeButton"].rect.Center());
    ASSERT_TRUE(game.WaitForLines("adsIncentivizedAd:")) << game.Report();
    game.Pause(300ms);
    game.Shoot("video");
    // The stand-in's video pays after three seconds: the panel goes, the tower shows again.
    kel::Texture back = game.ShootWhen(
        "revived",
        [&](const kel::Texture& s) {
            return CornerShowsPalette(s, LeftCorner(), Backgrounds(), {}) && !ReadsAs(s, layout["GameOverTitle"]);
        },
        6s);
    ExpectPaletteCorners(back);
    EXPECT_FALSE(ReadsAs(back, layout["GameOverTitle"])) << "the game-over panel stays";
    EXPECT_TRUE(FaceHidden(back, layout["RelifeButton/Face"]));
    ExpectHud(back);
}

TEST_P(Screens, ShopShowsItsGrid) {
    GameSession game("shop", Language(), Flags(kSeed), 30s);
    if (!Open(game, true)) return;
    const Element& panel = layout["ShopPanel"];
    ASSERT_TRUE(panel.face);
    game.Window().Click(layout["ShopButton"].rect.Center());
    // The shop covers the whole window, so its backdrop shows at the very top.
    glm::ivec2 topLeft = origin + glm::ivec2(2, 2), topRight = origin + glm::ivec2(size.x - 3, 2);
    game.ShootWhen("opening", [&](const kel::Texture& s) {
        return Near(s.GetPixel(topLeft.x, topLeft.y), *panel.face, 0.03f);
    });
    game.Pause(200ms);  // a few frames more for the models
    kel::Texture shot = game.Shoot("shop");

    EXPECT_TRUE(CornerShowsPalette(shot, topLeft, {*panel.face}, {})) << "the shop's backdrop";
    EXPECT_TRUE(CornerShowsPalette(shot, topRight, {*panel.face}, {})) << "the shop's backdrop";
    EXPECT_TRUE(ReadsAs(shot, layout["ShopTitle"]));
    EXPECT_TRUE(FaceShown(shot, layout["ShopPanel/back"], kIconPillFace));
    EXPECT_TRUE(ReadsAs(shot, layout["ShopPanel/back/Top/Label"]));
    int items = 0;
    for (const auto& [path, item] : layout.elements) {
        std::string cell = path.substr(0, path.rfind('/'));
        if (!cell.ends_with("ShopPanel/grid") || !item.face) continue;
        ++items;
        EXPECT_TRUE(FaceShown(shot, item, 0.3f)) << path;
        EXPECT_TRUE(ReadsAs(shot, layout[path + "/Top/Label"])) << path;
        // The ball model stands in the upper middle of its cell.
        kel::Rect model{item.rect.x, item.rect.y + item.rect.height * 0.1f, item.rect.width, item.rect.height * 0.5f};
        EXPECT_TRUE(OtherThan(shot, model, *item.face, 0.1f, 0.5f)) << path << ": no ball model";
    }
    EXPECT_GE(items, 3) << "the grid holds a row of balls at least";
}

TEST_P(Screens, LevelUpPanelAfterAnAutoplayedLevel) {
    // The player presses continue half a second after the panel comes up.
    GameSession game("levelup", Language(), Flags(kSeed, {"--autoplay"}), 60s);
    if (!Open(game)) return;
    // The autoplayed level smashes on its way: kept to look at the shatter.
    if (game.WaitForLines("smash")) game.Shoot("smash");
    ASSERT_TRUE(game.WaitForLines("level-up")) << game.Report();
    // The panel eases in under falling confetti: read it once it has settled.
    auto dimmed = Dimmed("LevelUpPanel/Dim");
    kel::Texture shot = game.ShootWhen(
        "levelup", [&](const kel::Texture& s) { return dimmed(s) && ReadsAs(s, layout["LevelCompleteText"]); }, 4s);

    ExpectPaletteCorners(shot, {*layout["LevelUpPanel/Dim"].face});
    EXPECT_TRUE(ReadsAs(shot, layout["LevelCompleteText"]));
    EXPECT_TRUE(FaceShown(shot, layout["ContinueButton"], kIconPillFace));
    EXPECT_TRUE(ReadsAs(shot, layout["ContinueButton/Top/Label"]));
}

INSTANTIATE_TEST_SUITE_P(Languages, Screens, ::testing::Values("english", "chinese"),
                         [](const auto& info) { return info.param; });

// The game asks for its design resolution at start; a window standing for a
// phone's screen keeps the phone's size, or tall phones are never seen.
TEST(WindowSize, APhonesSizeFromTheFlagOutlastsTheGamesRequest) {
    GameSession game("window-size", "english", {"--push-base", "off", "--window-size", "600x1100"}, 30s);
    ASSERT_TRUE(game.Start());
    game.Pause(300ms);
    glm::ivec2 size = game.Window().Size();
    EXPECT_EQ(size.x, 600);
    EXPECT_EQ(size.y, 1100);
}

}  // namespace
}  // namespace e2e
