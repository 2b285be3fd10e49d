/*
 * Storage for the static events that TBall raises during contacts and triggers.
 */
#include "src/game/PlayEvents.h"

#include "engine/core/SceneObject.h"
#include "src/game/TiaoRoad.h"

kel::Action<TiaoRoad&> PlayEvents::Smashing;
kel::Action<int> PlayEvents::RingPassed;
kel::Action<kel::SceneObject&> PlayEvents::Died;
