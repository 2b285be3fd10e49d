/*
 * Walks the object through its points with one Step per frame, driven by the routine Move. The
 * flag isMove is the only stop signal: Step's false result or OnDisable clears it, and the loop
 * ends at its next test.
 */
#include "src/ui/TiaoUIMoveTo.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace {

// Closer than this to a point counts as there.
constexpr float kArrived = 0.1f;

glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxDistance) {
    glm::vec3 gap = to - from;
    float distance = glm::length(gap);
    // Returning the target itself prevents overshoot, and the zero test avoids dividing by zero
    // when maxDistance is negative.
    if (distance <= maxDistance || distance == 0.0f) return to;
    return from + gap / distance * maxDistance;
}

}  // namespace

void TiaoUIMoveTo::OnEnable() {
    if (!PlayOnStart || movePoint.empty()) return;
    // Must be set before the routine starts, as Move tests it first and would otherwise end at
    // once.
    isMove = true;
    StartRoutine(Move());
}

void TiaoUIMoveTo::OnDisable() { isMove = false; }

kel::Routine TiaoUIMoveTo::Move() {
    while (isMove) {
        if (!Step()) isMove = false;
        co_await kel::WaitEndOfFrame();
    }
}

bool TiaoUIMoveTo::Step() {
    // A path that ended earlier (or lost points since) has nothing to approach.
    if (inedx < 0 || inedx >= static_cast<int>(movePoint.size())) return false;
    kel::Transform& t = GetTransform();
    glm::vec3 target = movePoint[static_cast<std::size_t>(inedx)];
    glm::vec3 now = MoveTowards(t.LocalPosition(), target, speed * kel::Time::DeltaTime());
    t.SetLocalPosition(now);
    if (glm::distance(now, target) >= kArrived) return true;
    t.SetLocalPosition(target);
    // With three points the index goes 0, 1, 2; at 3 the path is over and, without Loop, the index
    // stays there, which makes later Step calls return false.
    if (++inedx < static_cast<int>(movePoint.size())) return true;
    if (!Loop) return false;
    inedx = 0;
    return true;
}
