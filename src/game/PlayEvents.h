#pragma once
// What the ball's rules have just done, for whatever shows it (effects and
// feedback); the rules themselves never listen. Raised by TBall.
#include "engine/core/Action.h"

namespace kel {
class SceneObject;
}
class TiaoRoad;

struct PlayEvents {
    static kel::Action<TiaoRoad&> Smashing;         // a ring about to go, pieces still on it
    static kel::Action<int> RingPassed;             // the points the ring was worth
    static kel::Action<kel::SceneObject&> Died;     // the deadly piece the ball hit
};
