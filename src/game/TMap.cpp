#include "src/game/TMap.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "src/data/TGameData.h"
#include "src/game/TBall.h"
#include "src/game/TLevelManager.h"
#include "src/game/TiaoRoad.h"

TMap* TMap::Instance = nullptr;

namespace {

constexpr float kRingSpacing = -3.5f;

// The kind of ring n (1-based from the top) of a level with N rings, and
// whether it uses the second deadly template. From level 3 on, ring 5 and
// below draw both, the last ring included; the last ring is End regardless.
struct RingChoice {
    RoadType type = RoadType::Normal;
    bool secondDeadly = false;
};

RingChoice ChooseRing(int level, int n, int ringCount) {
    RingChoice choice;
    if (level >= 3 && n >= 5) {
        if (kel::Random::Range(0, 3) == 0) choice.type = RoadType::Move;
        if (kel::Random::Range(0, 5) == 0) choice.secondDeadly = true;
    }
    if (n == ringCount) choice.type = RoadType::End;
    return choice;
}

kel::TemplateRef At(const std::vector<kel::TemplateRef>& list, std::size_t i) {
    return i < list.size() ? list[i] : nullptr;
}

}  // namespace

void TMap::OnCreate() {
    Instance = this;
    balls = kel::resources::LoadAll("Item");
    road = kel::resources::LoadAll("plant");
    deadRoad = kel::resources::LoadAll("plantDeath");
}

void TMap::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TMap::LoadBall() {
    TGameData* data = kel::InstanceOf<TGameData>();
    int id = data ? data->TSelectBall() : 0;
    if (id < 0 || id >= static_cast<int>(balls.size())) {
        // A stored id the build has no model for: show the first one.
        kel::log::Error("TMap: no ball model " + std::to_string(id));
        id = 0;
    }
    if (balls.empty() || !ball) return;
    ball->LoadBall(kel::Instantiate(balls[id], nullptr));
}

void TMap::TiaoCreateMap() {
    LoadBall();
    kel::SceneObject* root = kel::CreateObject("mapRoot");
    root->SetParent(&Object(), true);
    mapRoot = &root->transform;
    if (TLevelManager* levels = kel::InstanceOf<TLevelManager>()) {
        levels->TCreateStage = 0;
        const auto rings = static_cast<std::size_t>(levels->TStageCount());
        root->ReserveChildren(rings);
        // Each ring brings its pieces and its volume to the physics world.
        kel::Physics::World().Reserve(rings * (TiaoRoad::itemCount + 5) + 8, rings + 4);
    }
    yPos = 0;
    for (int i = 0; i < 3; ++i) TiaoCreateMapNext();
    TurnSafePieceUnderBall();
}

// Nothing turns before the first drag: a ball starting over a gap would play
// a game of its own on the start screen. Every ring turns by the same angle,
// as the drag turns them, so their spins keep the offsets they drew, until a
// safe piece of the top ring lies under the ball, by the smallest turn.
void TMap::TurnSafePieceUnderBall() {
    if (!mapRoot || !ball || mapRoot->Object().Children().empty()) return;
    auto* top = mapRoot->Object().Children().front()->GetComponent<TiaoRoad>();
    if (!top) return;
    const glm::vec3 axis = top->GetTransform().Position();
    const glm::vec3 toBall = ball->GetTransform().Position() - axis;
    const float ballAngle = glm::degrees(std::atan2(toBall.z, toBall.x));
    float best = 360;
    for (int k : top->SafePositions()) {
        glm::vec3 dir = top->GetTransform().Rotation() * glm::vec3(std::cos(glm::radians(30.0f * k)), 0,
                                                                   std::sin(glm::radians(30.0f * k)));
        float turn = std::remainder(glm::degrees(std::atan2(dir.z, dir.x)) - ballAngle, 360.0f);
        if (std::abs(turn) < std::abs(best)) best = turn;
    }
    if (best >= 360) return;
    for (auto& child : mapRoot->Object().Children())
        child->transform.RotateAround(child->transform.Position(), {0, 1, 0}, best);
}

void TMap::TiaoCreateMapNext() {
    TLevelManager* levels = kel::InstanceOf<TLevelManager>();
    if (!levels || !RoadTemplate) return;
    int ringCount = levels->TStageCount();
    if (levels->TCreateStage >= ringCount) return;
    int n = ++levels->TCreateStage;

    kel::SceneObject* ring = kel::Instantiate(RoadTemplate, nullptr);
    ring->transform.SetPosition({0.0f, yPos, 0.0f});
    yPos = static_cast<float>(n) * kRingSpacing;

    RingChoice choice = ChooseRing(levels->TCurrentLevel, n, ringCount);
    kel::TemplateRef deadly = At(deadRoad, choice.secondDeadly ? 1 : 0);
    if (auto* road = ring->GetComponent<TiaoRoad>())
        road->LoadGame(choice.type, At(this->road, 0), deadly, downform ? &downform->Object() : nullptr);
    if (mapRoot) ring->SetParent(&mapRoot->Object(), true);
}

void TMap::Reset() {
    if (mapRoot) kel::Destroy(&mapRoot->Object());
    mapRoot = nullptr;
}

void TMap::ReStartGame() {
    Reset();
    TiaoCreateMap();
}
