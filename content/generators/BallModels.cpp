/*
 * Builds the meshes of the ball models and registers a template for each under its item path.
 * Design appends an id's shapes to a builder, MakeModel enlarges the result by the inverse of the
 * shop's scale, and RegisterBallModels puts mesh and material on a template root. Where the scale
 * is not 1 or a lighter mesh exists, the root also gets a BallModelSize, whose Start undoes the
 * enlargement under a TBall.
 */
#include "content/generators/BallModels.h"

#include <cstdio>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/generators/ModelMeshes.h"
#include "content/common/TowerMeasures.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "src/game/TBall.h"
#include "src/ui/TUIShop.h"

namespace content {

namespace {

using models::MeshBuilder;

// Every model fits a ball of about the collider's size at scale 1.
constexpr float r = kBallRadius;

glm::mat4 Turn(float degrees, glm::vec3 axis) { return glm::rotate(glm::mat4(1), glm::radians(degrees), axis); }

// A sphere's segments and rings: the shop shows a model large, the ball in
// play is some 40 pixels across, where half of each looks the same.
struct SphereDetail {
    int segments, rings;
};
// As segments times rings times two triangles, the shop's sphere takes 1280 and the one in play
// 320.
constexpr SphereDetail kShopSphere{32, 20}, kBallSphere{16, 10};

// Designed at the ball's size; MakeBallModel enlarges it for the shop.
void Design(MeshBuilder& b, int id, SphereDetail sphere) {
    // Transform moves everything already in the builder, so the order of calls matters: in case 5
    // the ring is tilted before the sphere is added. In a product of turns the right-hand one acts
    // first.
    switch (id) {
        case 0: models::AddSphere(b, r, sphere.segments, sphere.rings); break;
        case 1: models::AddIcosahedron(b, r * 1.1f); break;
        case 2: models::AddRoundedBox(b, glm::vec3(r * 0.55f), r * 0.32f); break;
        case 3: models::AddFootball(b, r); break;
        case 4:
            // Standing up to face the camera, tipped a little so the hole reads.
            models::AddTorus(b, r * 0.66f, r * 0.34f);
            b.Transform(Turn(18, {0, 0, 1}) * Turn(72, {1, 0, 0}));
            break;
        case 5:
            models::AddFlatRing(b, r * 0.9f, r * 1.3f);
            b.Transform(Turn(-22, {0, 0, 1}) * Turn(16, {1, 0, 0}));
            models::AddSphere(b, r * 0.7f, sphere.segments, sphere.rings);
            break;
        case 6: models::AddStar(b, r * 1.15f, r * 0.5f, r * 0.45f); break;
        case 7:
            models::AddCapsule(b, r * 0.68f, r * 0.36f);
            b.Transform(Turn(-28, {0, 0, 1}));
            break;
        case 8: models::AddBrilliant(b, r * 1.05f); break;
        case 9:
            models::AddSphere(b, r * 0.68f, 24, 16);
            models::AddSpikes(b, models::IcosahedronCorners(), r * 0.68f, r * 0.42f, r * 0.17f);
            break;
        case 10: models::AddRibbedSphere(b, r * 1.02f, 8, 0.12f, 0.86f); break;
        default: models::AddCrystal(b, r * 0.62f, r * 0.38f, r * 1.1f); break;
    }
}

kel::MeshRef MakeModel(const std::string& name, int id, SphereDetail sphere) {
    MeshBuilder b(name);
    Design(b, id, sphere);
    // A shop scale of 0.2 gives a mesh 5 times as large. The scale must not be 0.
    float enlarge = 1.0f / TUIShop::ModelScale(id);
    if (enlarge != 1.0f) b.Transform(glm::scale(glm::mat4(1), glm::vec3(enlarge)));
    return b.Done();
}

}  // namespace

kel::MeshRef MakeBallModel(int id) { return MakeModel("ball" + std::to_string(id), id, kShopSphere); }

kel::MeshRef MakeInBallModel(int id) {
    // Of the designs, 0 and 5 are the ones that use the `sphere` argument; 9 has a sphere too, but
    // of fixed detail, so a second mesh would be identical.
    if (id != 0 && id != 5) return nullptr;  // no sphere to lighten
    return MakeModel("ball" + std::to_string(id) + "-in-ball", id, kBallSphere);
}

void RegisterBallModels(const TowerMaterials& materials) {
    for (int id = 0; id < kBallModelCount; ++id) {
        char path[16];
        std::snprintf(path, sizeof path, "Item/%02d", id);
        kel::MeshRef mesh = MakeBallModel(id), lighter = MakeInBallModel(id);
        float inBall = TUIShop::ModelScale(id);
        // The callback captures copies, so it depends neither on this loop's locals nor on
        // `materials` staying alive.
        kel::resources::Register(path, kel::MakeTemplate("ball" + std::to_string(id), [mesh, lighter, inBall,
                                                                                       mat = materials.ball](
                                                                                          kel::SceneObject& root) {
            auto* renderer = root.AddComponent<kel::MeshRenderer>();
            renderer->mesh = mesh;
            renderer->material = mat;
            // Ball 0 has scale 1 but a lighter mesh, so either condition alone is enough to need
            // the component.
            if (inBall != 1.0f || lighter) {
                auto* size = root.AddComponent<BallModelSize>();
                size->inBall = inBall;
                size->inBallMesh = lighter;
            }
        }));
    }
}

void BallModelSize::Start() {
    kel::SceneObject* parent = Object().Parent();
    if (!parent || !parent->GetComponentInParent<TBall>()) return;
    // Both meshes carry the same enlargement, so one scale suits either: 5 times larger at 0.2
    // comes back to 1.
    GetTransform().SetLocalScale(glm::vec3(inBall));
    if (inBallMesh)
        if (auto* renderer = GetComponent<kel::MeshRenderer>()) renderer->mesh = inBallMesh;
}

}  // namespace content
