#include "src/game/RoateMove.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void RoateMove::Update() {
    // The test comes before the step: each leg overshoots by at most one step.
    if (totDis > argMax || totDis < -2 * argMax) {
        totDis = 0;
        rotateSpeed = -rotateSpeed;
    }
    float step = rotateSpeed * kel::Time::DeltaTime();
    totDis += step;
    GetTransform().RotateAround(Target, {0, 1, 0}, step);
}
