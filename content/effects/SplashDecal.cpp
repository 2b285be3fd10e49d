#include "content/effects/SplashDecal.h"

#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "content/generators/ModelMeshes.h"
#include "content/effects/SplashLife.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace content {

namespace {

// The splat's rim round the centre, as a share of the 0.375 world units from
// the centre to the sprite's edge (the same ragged outline as the sprite's).
float Rim(float angle) { return 0.62f + 0.12f * std::sin(angle * 5) + 0.07f * std::sin(angle * 11 + 1.3f); }

// In the splash's own XY plane, facing its -Z, which its flat-lying turn points up.
kel::MeshRef SplatMesh() {
    constexpr int kRimPoints = 48;
    constexpr float kRadius = 0.375f;
    models::MeshBuilder b("splat");
    std::vector<glm::vec3> rim;
    for (int k = 0; k < kRimPoints; ++k) {
        float a = glm::two_pi<float>() * static_cast<float>(k) / kRimPoints;
        rim.push_back(glm::vec3(std::cos(a), std::sin(a), 0) * (kRadius * Rim(a)));
    }
    // A fan: the rim is not convex, the centre sees all of it.
    for (int k = 0; k < kRimPoints; ++k) b.Face({glm::vec3(0), rim[k], rim[(k + 1) % kRimPoints]}, {0, 0, 1});
    return b.Done();
}

std::shared_ptr<kel::Sprite> ClearSprite() {
    static const auto clear = kel::MakeSprite(kel::SolidTexture("clear", 1, 1, {1, 1, 1, 0}), {0.5f, 0.5f}, "clear");
    return clear;
}

}  // namespace

void LayTheSplashFlat() {
    kel::TemplateRef splash = kel::resources::Load("SplashFX");
    if (!splash) return;
    kel::MeshRef mesh = SplatMesh();
    kel::resources::Register("SplashFX", kel::MakeTemplate(splash->name, [splash, mesh](kel::SceneObject& root) {
        if (splash->build) splash->build(root);
        kel::SceneObject* decal = root.CreateChild("Decal");
        decal->transform.SetLocalPosition({0, 0, -0.004f});  // a hair above the piece
        auto* paint = decal->AddComponent<kel::MeshRenderer>();
        paint->mesh = mesh;
        paint->material = kel::MakeMaterial("SplashPaint", {1, 1, 1, 1});
        paint->material->unlit = true;
        auto* flat = decal->AddComponent<FlatDecal>();
        flat->source = root.GetComponent<kel::SpriteRenderer>();
        flat->paint = paint;
        root.AddComponent<SplashLife>();
    }, [] { return SplashLife::TakeSetAside(); }));
}

// After the splash's own first run, which tints the sprite.
void FlatDecal::Start() {
    if (!source || !paint) return;
    paint->material->color = {source->color.r, source->color.g, source->color.b, 1};
    source->sprite = ClearSprite();
}

}  // namespace content
