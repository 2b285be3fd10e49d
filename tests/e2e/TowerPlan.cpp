/*
 * Boots the tower scene headless from a seed, reads its rings and works out how far to drag
 * sideways to bring a gap or a deadly piece under the ball. Angles go through one path: ring view,
 * nearest turn in degrees, then window pixels. The top ring is read before the settling time runs,
 * and an early return leaves the reason in `problem`.
 */
#include "tests/e2e/TowerPlan.h"

#include <cmath>

#include "app/AutoplayTower.h"
#include "content/scenes/TowerScene.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Input.h"
#include "src/game/TLevelManager.h"
#include "src/game/TiaoTiaoColorManager.h"
#include "src/game/TiaoTiaoGameManager.h"
#include "tests/ui_game/UiGameWorld.h"

namespace e2e {

namespace {

constexpr float kBallAngle = 270;  // the ball stays in front of the axis (AutoplayTower.h)

std::optional<float> NearestTurn(const std::vector<float>& centres) {
    std::optional<float> best;
    for (float centre : centres) {
        // Signed turn that brings this piece under the ball: centres 250 and 300 give 20 and -30,
        // so 20 is kept. An empty list gives no turn.
        float turn = autoplay::WrapDegrees(kBallAngle - centre);
        if (!best || std::fabs(turn) < std::fabs(*best)) best = turn;
    }
    return best;
}

}  // namespace

TowerPlan ReadTowerPlan(unsigned long long seed, double settle, glm::ivec2 window) {
    TowerPlan plan;
    uitest::UiGameWorld world(uitest::Sdk::Desktop);
    kel::Random::Seed(seed);  // as the app does before its engine starts
    if (!world.Boot() || !TiaoTiaoColorManager::Instance || !TiaoTiaoGameManager::Instance) {
        plan.problem = "the tower scene did not boot headless";
        return plan;
    }
    plan.background = content::TowerColorSets().at(static_cast<std::size_t>(TiaoTiaoColorManager::Instance->ColorId()))
                          .background;
    std::vector<TiaoRoad*> rings = autoplay::StandingRings();
    if (rings.empty()) {
        plan.problem = "no ring stands";
        return plan;
    }
    autoplay::RingView top = autoplay::Read(*rings.front());
    plan.startsSafe = autoplay::Check(top, kBallAngle).kind == autoplay::Spot::Landing;
    world.RunFor(settle);
    plan.staysOnTop = TLevelManager::Instance && TLevelManager::Instance->TCurrentStage == 1;

    // Degrees per window pixel of sideways drag.
    kel::Screen::SetSize(window.x, window.y);
    // Read after SetSize, since the axis value of a pixel follows the window's width.
    float perPixel = TiaoTiaoGameManager::Instance->MoveSpeed * kel::Input::AxisPerPixel();
    auto pixels = [&](std::optional<float> turn) -> std::optional<float> {
        // A zero rate would divide by zero and a negative one would flip the drag, so both give no
        // distance.
        if (!turn || perPixel <= 0) return std::nullopt;
        return *turn / perPixel;
    };
    std::optional<float> gapTurn;
    // The aim found may be a landing instead; only a gap counts here.
    if (auto aim = autoplay::ChooseAim(top, kBallAngle, 180, true); aim && aim->kind == autoplay::Spot::Gap)
        gapTurn = aim->turn;
    plan.toGap = pixels(gapTurn);
    plan.toDeadly = pixels(NearestTurn(top.deadly));
    // The first drag has already turned the second ring by gapTurn, so only the rest remains: 170
    // after -150 leaves 320, wrapped to -40.
    if (gapTurn && rings.size() > 1)
        if (std::optional<float> second = NearestTurn(autoplay::Read(*rings[1]).deadly))
            plan.thenToDeadly = pixels(autoplay::WrapDegrees(*second - *gapTurn));
    return plan;
}

}  // namespace e2e
