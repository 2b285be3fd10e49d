#pragma once
// Reading and lining up the tower without gtest, for the game tests and the
// benchmarks. Ring positions are 0–11, the sectors of a ring's own frame; the
// ball sits toward the camera, at world angle 270° about the axis.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "src/game/TMap.h"
#include "src/game/TiaoRoad.h"

namespace gametest {

// The ring position k whose sector centre lies in direction `worldDir` (level).
inline int PositionToward(const TiaoRoad& ring, glm::vec3 worldDir) {
    glm::vec3 local = glm::inverse(ring.GetTransform().Rotation()) * worldDir;
    float degrees = glm::degrees(std::atan2(local.z, local.x));
    int k = static_cast<int>(std::lround(degrees / 30.0f));
    return ((k % 12) + 12) % 12;
}

// The position a piece was laid at, from its rotation relative to its ring.
inline int PositionOf(const kel::SceneObject& piece) {
    glm::vec3 dir = piece.transform.LocalRotation() * glm::vec3(1, 0, 0);
    int k = static_cast<int>(std::lround(glm::degrees(std::atan2(dir.z, dir.x)) / 30.0f));
    return ((k % 12) + 12) % 12;
}

// Yaw (degrees about +Y) of a rotation that turns only about the vertical.
inline float YawOf(glm::quat q) { return glm::degrees(2.0f * std::atan2(q.y, q.w)); }

// Turns the ring so position k lies under the ball (world angle 270°).
inline void AlignUnderBall(TiaoRoad& ring, int k) {
    float yaw = 30.0f * static_cast<float>(k) - 270.0f;
    ring.GetTransform().SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
}

inline int PositionUnderBall(const TiaoRoad& ring) { return PositionToward(ring, {0, 0, -1}); }

// Whether position k lies under the ball with its centre there (within a degree),
// as AlignUnderBall leaves it: a sector merely under the ball may still clip it.
inline bool CentredUnderBall(const TiaoRoad& ring, int k) {
    float off = YawOf(ring.GetTransform().Rotation()) - (30.0f * static_cast<float>(k) - 270.0f);
    return std::abs(std::remainder(off, 360.0f)) < 1.0f;
}

// Positions holding a deadly piece (fixed ones only).
inline std::vector<int> DeadlyPositions(const TiaoRoad& ring) {
    std::vector<int> out;
    for (auto& [key, piece] : ring.DeathPieces())
        if (piece) out.push_back(PositionOf(*piece));
    return out;
}

enum class Under { Gap, Safe, Deadly };

// The first position of the ring that fits `what`, or -1.
inline int FindPosition(const TiaoRoad& ring, Under what) {
    std::vector<int> deadly = DeadlyPositions(ring);
    auto isDeadly = [&](int k) { return std::find(deadly.begin(), deadly.end(), k) != deadly.end(); };
    for (int k = 0; k < 12; ++k) {
        auto it = ring.Pieces().find(k);
        bool piece = it != ring.Pieces().end() && it->second;
        switch (what) {
            case Under::Gap:
                if (!piece) return k;
                break;
            case Under::Safe:
                if (piece && !isDeadly(k)) return k;
                break;
            case Under::Deadly:
                if (isDeadly(k)) return k;
                break;
        }
    }
    return -1;
}

// Rings standing now (not asked to go), from the top.
inline std::vector<TiaoRoad*> Rings() {
    std::vector<TiaoRoad*> out;
    if (!TMap::Instance || !TMap::Instance->MapRoot()) return out;
    for (auto& child : TMap::Instance->MapRoot()->Object().Children())
        if (auto* ring = child->GetComponent<TiaoRoad>(); ring && !child->IsDestroyed()) out.push_back(ring);
    return out;
}

// Ring number n (1 = top) from its height.
inline int RingNumberOf(const TiaoRoad& ring) {
    return static_cast<int>(std::lround(-ring.GetTransform().Position().y / 3.5f)) + 1;
}

// Ring number n if it is standing, else nullptr.
inline TiaoRoad* RingNumber(int n) {
    for (TiaoRoad* ring : Rings())
        if (RingNumberOf(*ring) == n) return ring;
    return nullptr;
}

}  // namespace gametest
