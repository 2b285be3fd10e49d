// The bounce splash lies flat on the piece in the ball colour.
#include <glm/glm.hpp>

#include "content/Content.h"
#include "content/effects/SplashDecal.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "src/game/TiaoTiaoColorManager.h"
#include "tests/presentation/PresentationWorld.h"

namespace presentationtest {
namespace {

using SplashDecalTest = PresentationWorld;

TEST_F(SplashDecalTest, TheSplashPaintsAFlatDiscUpwardInTheBallColourAndItsSpriteGoesClear) {
    kel::resources::Clear();
    content::RegisterContent();
    const kel::Color before = TiaoTiaoColorManager::BallColor;
    TiaoTiaoColorManager::BallColor = {0.9f, 0.3f, 0.1f, 0.4f};
    kel::SceneObject* splash = kel::Instantiate(kel::resources::Load("SplashFX"));
    splash->transform.SetEulerAngles({90, 0, 33});  // as a bounce lays it on a piece
    Step();

    kel::SceneObject* decal = splash->FindChild("Decal");
    ASSERT_NE(decal, nullptr);
    auto* paint = decal->GetComponent<kel::MeshRenderer>();
    EXPECT_EQ(paint->material->color, (kel::Color{0.9f, 0.3f, 0.1f, 1}));
    // Every face of the disc looks up, and the disc lies level.
    const kel::Mesh& mesh = *paint->mesh;
    glm::mat3 turn(decal->transform.LocalToWorld());
    for (glm::vec3 n : mesh.normals) EXPECT_NEAR(glm::normalize(turn * n).y, 1.0f, 1e-4f);
    for (glm::vec3 p : mesh.positions) EXPECT_NEAR(decal->transform.TransformPoint(p).y, decal->transform.Position().y, 1e-4f);

    auto* sprite = splash->GetComponent<kel::SpriteRenderer>();
    EXPECT_EQ(sprite->color, (kel::Color{0.9f, 0.3f, 0.1f, 1})) << "the splash's own tint stays";
    EXPECT_EQ(sprite->sprite->texture->GetPixel(0, 0).a, 0.0f) << "the upright sprite is drawn clear";
    TiaoTiaoColorManager::BallColor = before;
    kel::resources::Clear();
}

}  // namespace
}  // namespace presentationtest
