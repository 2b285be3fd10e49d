// The tower scene "drovak", loaded on top of "boot" and reloaded alone on a
// restart. For now it holds only its empty root: the tower, ball, camera,
// game manager and panels are added here as they are built.
#include "content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

void RegisterTowerScene() {
    kel::scenes::Register("drovak", [](kel::Scene& scene) { scene.CreateObject("drovak"); });
}
