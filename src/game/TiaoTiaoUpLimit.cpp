#include "src/game/TiaoTiaoUpLimit.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "src/game/TiaoRoad.h"

void TiaoTiaoUpLimit::Update() {
    // The red debug line from StartTransform along -5 x forward exists only
    // in editor views; there is none to draw here.
    kel::Transform& t = GetTransform();
    glm::vec3 p = t.Position();
    glm::vec3 origin{p.x, p.y + 0.1f, p.z + 2.0f};
    if (kel::Physics::Raycast(origin, -t.Forward())) return;
    if (auto* ring = GetComponent<TiaoRoad>()) ring->TiaoResetNewPiece();
    kel::log::Info("Change pos");
}
