// Drags on the tower scene's drag surface: the game starts, the tower turns.
#include "engine/platform/PrefStore.h"
#include "engine/core/Screen.h"
#include "engine/ui/Input.h"
#include "src/game/TiaoTiaoMoveController.h"
#include "src/ui/UIManager.h"
#include "tests/game/GameFixture.h"

namespace gametest {
namespace {

// Notes the rotation its ring had when the ring went.
class LastRotation final : public kel::Behaviour {
public:
    explicit LastRotation(glm::quat& out) : out_(out) {}

private:
    void OnDestroy() override { out_ = GetTransform().Rotation(); }
    glm::quat& out_;
};

class DragTest : public GameFixture {
protected:
    void SetUp() override {
        BootWithoutBall();
        if (HasFatalFailure()) return;
        PrepareDrag();
    }

    static void ExpectAllTurned(const std::vector<float>& turns, float degrees) {
        ASSERT_FALSE(turns.empty());
        for (float t : turns) EXPECT_NEAR(t, degrees, 1e-3f);
    }
};

// 20 pixels at 0.1 units per pixel and MoveSpeed 5: ten degrees, the negative
// way. The frame a drag begins carries both its begin and its first move, so
// that movement turns the tower twice.
constexpr float kStep = 20;
constexpr float kTurn = -10;
constexpr float kFirstTurn = 2 * kTurn;

// A swipe across a quarter of the screen turns the tower a quarter turn, on
// a narrow window and a wide phone alike.
TEST_F(DragTest, ASwipeAcrossAShareOfTheWidthTurnsTheSameShareOnEveryScreen) {
    for (glm::ivec2 screen : {glm::ivec2{405, 720}, glm::ivec2{720, 1280}, glm::ivec2{1080, 2340}, glm::ivec2{1440, 3200}}) {
        SCOPED_TRACE(screen.x);
        kel::Screen::SetSize(screen.x, screen.y);
        press_ = glm::vec2(10, screen.y * 0.55f);
        ASSERT_EQ(ui->Raycast(*press_)->name, "DragSurface");
        const float step = screen.x / 20.0f;
        Drag({step});  // the drag begins
        std::vector<float> before = Yaws();
        Drag({step, step, step, step, step});
        Release();
        ExpectAllTurned(TurnsSince(before), -90);
    }
    kel::Screen::SetSize(720, 1280);
}

TEST_F(DragTest, TheFirstDragStartsTheGameAndTurnsTheTower) {
    std::vector<float> before = Yaws();
    Drag({kStep});
    ExpectAllTurned(TurnsSince(before), kFirstTurn);
    EXPECT_TRUE(TiaoTiaoGameManager::Instance->IsStarted());
    EXPECT_EQ(kel::Prefs::GetInt("tStartCount", 0), 1);
    EXPECT_FALSE(UIManager::Instance->StartPanel->ActiveSelf());
    ASSERT_EQ(sdk->CallsOf("EventStatic").size(), 1u);
    EXPECT_EQ(sdk->CallsOf("EventStatic")[0].arg2, "stargame;开始游戏:1");

    // Later drag events turn again but start nothing more.
    before = Yaws();
    Drag({kStep, 0, kStep});
    ExpectAllTurned(TurnsSince(before), 2 * kTurn);
    before = Yaws();
    Release();
    ExpectAllTurned(TurnsSince(before), 0);
    EXPECT_EQ(kel::Prefs::GetInt("tStartCount", 0), 1);
    EXPECT_EQ(sdk->CallsOf("EventStatic").size(), 1u);
}

TEST_F(DragTest, TheFirstDragAfterAGameOverInTheLastSceneTurnsAtOnce) {
    TiaoTiaoGameManager::IsGameOver = true;  // as a game over leaves it across the reload
    Reload();
    std::vector<float> before = Yaws();
    Drag({kStep});
    EXPECT_FALSE(TiaoTiaoGameManager::IsGameOver);
    ExpectAllTurned(TurnsSince(before), kFirstTurn);
}

TEST_F(DragTest, DuringAGameOverDragsTurnNothing) {
    Drag({kStep});
    Release();
    TiaoTiaoGameManager::Instance->GameOver(Rings().front());
    runner->Step();
    std::vector<float> before = Yaws();
    // The pointer moves and the drag action runs, whatever covers the surface now.
    kel::Input::SetPointer(*press_, true);
    runner->Step();
    kel::Input::SetPointer(*press_ + glm::vec2(kStep, 0), true);
    kel::SceneObject* relay = kel::CreateObject("relay");
    struct Relay final : kel::Behaviour {
        void Update() override { TiaoTiaoMoveController::Move.Invoke(); }
    };
    relay->AddComponent<Relay>();
    runner->Step();
    kel::Destroy(relay);
    ExpectAllTurned(TurnsSince(before), 0);
}

TEST_F(DragTest, RingsOnTheirWayOutTurnNoMore) {
    std::vector<TiaoRoad*> rings = Rings();
    glm::quat smashedAtEnd{}, startAt = rings[1]->GetTransform().Rotation();
    rings[1]->Object().AddComponent<LastRotation>(smashedAtEnd);
    rings[1]->DestoryItem();
    std::vector<float> before = Yaws();
    Drag({kStep});
    EXPECT_NEAR(YawOf(smashedAtEnd * glm::inverse(startAt)), 0.0f, 1e-3f) << "a smashed ring turned";
    ExpectAllTurned(TurnsSince(before), kFirstTurn);  // the others turn

    glm::quat resetAtEnd{}, resetStart = Rings()[0]->GetTransform().Rotation();
    Rings()[0]->Object().AddComponent<LastRotation>(resetAtEnd);
    TMap::Instance->Reset();
    Drag({kStep});  // a move of the drag already going
    EXPECT_NEAR(YawOf(resetAtEnd * glm::inverse(resetStart)), 0.0f, 1e-3f) << "a ring of a reset tower turned";
}

TEST_F(DragTest, AReloadLeavesOnlyTheNewSceneOnTheDragAction) {
    Reload();
    EXPECT_EQ(TiaoTiaoMoveController::Move.Count(), 1 + Rings().size());
}

}  // namespace
}  // namespace gametest
