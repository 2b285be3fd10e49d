/*
 * Answers a death with three effects in turn: camera shake, ball squash, splat. Each is skipped
 * alone if its part is absent, though the last two also need the map's ball. The handler lives
 * from OnEnable to OnDisable.
 */
#include "content/effects/DeathSplat.h"

#include "content/effects/BallSquash.h"
#include "content/effects/CameraShake.h"
#include "engine/core/Engine.h"
#include "engine/core/Instance.h"
#include "engine/core/SceneObject.h"
#include "src/game/PlayEvents.h"
#include "src/game/TBall.h"
#include "src/game/TMap.h"

namespace content {

void DeathSplat::OnEnable() {
    PlayEvents::Died.Add(this, [this](kel::SceneObject& piece) {
        if (CameraShake* shake = kel::InstanceOf<CameraShake>()) shake->Shake(0.18f, 0.35f);
        TMap* map = kel::InstanceOf<TMap>();
        if (!map || !map->ball) return;
        if (squash) squash->Squash(*map->ball);
        if (!splash) return;
        // Read in world space, as the splat is placed in the world after being made under the
        // piece.
        glm::vec3 ball = map->ball->GetTransform().Position();
        kel::SceneObject* splat = kel::Instantiate(splash, &piece);
        // Just under the ball's lowest point, where it hit.
        splat->transform.SetPosition({ball.x, ball.y - 0.28f, ball.z});
        splat->transform.SetEulerAngles({90.0f, 0.0f, 25.0f});
        // Multiplies the template's own scale, so size is a factor and not a final size.
        splat->transform.SetLocalScale(splat->transform.LocalScale() * size);
    });
}

void DeathSplat::OnDisable() { PlayEvents::Died.Remove(this); }

}  // namespace content
