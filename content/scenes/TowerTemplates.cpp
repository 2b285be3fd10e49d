#include "content/scenes/TowerTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/effects/SplashLife.h"
#include "content/common/Comfort.h"
#include "content/generators/Meshes.h"
#include "content/scenes/TowerScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/StaticBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "src/game/TMap.h"
#include "src/game/TiaoRoad.h"
#include "src/game/TiaoTiaoBolt.h"


namespace content {
namespace {

// The hulls keep six segments an arc; the drawn meshes shade smoothly along
// it and need only a few, and leave out what the camera never sees.
constexpr int kDrawnSegments = 5;

SectorShape PieceShape() {
    SectorShape s;
    s.innerRadius = kPieceInnerRadius;
    s.outerRadius = kPieceOuterRadius;
    s.top = kPieceTop;
    s.bottom = kPieceBottom;
    s.bevel = 0.06f;
    s.drawnSegments = kDrawnSegments;
    s.bottomFace = false;
    s.innerWall = false;  // inside the pole
    return s;
}

// Deadly pieces sit a little inside the sector's edges, so two of them side by
// side read as separate tiles, and a little wider radially, so they cover.
SectorShape DeadlyShape(float top) {
    SectorShape s = PieceShape();
    s.innerRadius -= 0.03f;
    s.outerRadius += 0.04f;
    s.sweepDegrees = 29.2f;
    s.bottom = kPieceBottom + 0.1f;
    s.top = top;
    return s;
}

// The bright rim of a deadly piece in high contrast: a thin band just
// outside its outer face, from a little under its bottom to over its top.
SectorShape DeadlyEdgeShape() {
    SectorShape s = DeadlyShape(kPieceTop + 0.06f);
    s.innerRadius = s.outerRadius - 0.02f;
    s.outerRadius += 0.07f;
    s.bottom -= 0.04f;
    s.bevel = 0;
    s.innerWall = true;  // shows over the deadly piece's top
    return s;
}

// High contrast: a bright rim along a deadly piece's outer edge, so a black
// piece reads on a dark background too. Drawn only; the ball meets the
// piece's own hull.
struct DeadlyEdge {
    kel::MeshRef mesh;
    std::shared_ptr<kel::Material> material;
};
DeadlyEdge g_edge;

void ShowDeadlyEdge(kel::SceneObject& piece, bool on) {
    kel::SceneObject* rim = piece.FindChild("DeadlyEdge");
    if (rim && rim->IsDestroyed()) rim = nullptr;  // taken away earlier this frame
    if (on && !rim) {
        auto* renderer = piece.CreateChild("DeadlyEdge")->AddComponent<kel::MeshRenderer>();
        renderer->mesh = g_edge.mesh;
        renderer->material = g_edge.material;
    } else if (!on && rim) {
        kel::Destroy(rim);
    }
}

// A solid hull piece: mesh, material and collider on one object, so the
// collider's object is the ring's direct child the ball reads.
void BuildPiece(kel::SceneObject& root, kel::MeshRef mesh, std::vector<glm::vec3> hull,
                std::shared_ptr<kel::Material> material) {
    auto* renderer = root.AddComponent<kel::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = std::move(material);
    root.AddComponent<kel::ConvexHullCollider>()->points = std::move(hull);
    // Every splash may come to lie on one piece: room for them all.
    root.ReserveChildren(SplashPool::kAhead);
}

void RegisterPieces(const TowerMaterials& m) {
    SectorShape piece = PieceShape();
    kel::MeshRef pieceMesh = SectorMesh(piece);
    std::vector<glm::vec3> pieceHull = SectorHullPoints(piece);
    kel::resources::Register("plant/00", kel::MakeTemplate("plant", [=, mat = m.piece](kel::SceneObject& root) {
        BuildPiece(root, pieceMesh, pieceHull, mat);
    }));

    // Deadly pieces wear spikes, so they read at a glance without colour:
    // a low row of four on the first kind, two rows of three on the second.
    struct Spikes {
        const char* path;
        float height;
        int rows, columns;
    };
    g_edge = {SectorMesh(DeadlyEdgeShape()), m.deadlyEdge};
    for (Spikes k : {Spikes{"plantDeath/00", 0.12f, 1, 4}, Spikes{"plantDeath/01", 0.16f, 2, 3}}) {
        SectorShape spiked = DeadlyShape(kPieceTop + 0.04f);
        kel::MeshRef spikedMesh = SpikedSectorMesh(spiked, k.height, k.rows, k.columns);
        std::vector<glm::vec3> spikedHull = SectorHullPoints(spiked, k.height, k.rows, k.columns);
        kel::resources::Register(
            k.path, kel::MakeTemplate("plantDeath", [=, mat = m.failPiece](kel::SceneObject& root) {
                root.tag = "Fail";
                BuildPiece(root, spikedMesh, spikedHull, mat);
                if (comfort::HighContrast()) ShowDeadlyEdge(root, true);
            }));
    }
}

void RegisterRing() {
    kel::resources::Register("TiaoRoad", kel::MakeTemplate("TiaoRoad", [](kel::SceneObject& root) {
        root.AddComponent<TiaoRoad>()->roadType = RoadType::Normal;
        // One collision object for the whole ring, so a drag moves one per ring.
        // Room for the most a ring holds (twelve pieces, three deadly ones
        // and a moving one, and its volume among its children), as a ring
        // may be laid out in the middle of play.
        constexpr std::size_t kMostParts = TiaoRoad::itemCount + 4;
        root.AddComponent<kel::StaticBody>()->ReserveParts(kMostParts);
        root.ReserveChildren(kMostParts + 1);
        // Low enough under the pieces that a ball bouncing on the ring below
        // (apex about 2.2 above its floor) never reaches it.
        kel::SceneObject* platform = root.CreateChild("TowerPlatform");
        platform->tag = "TowerPlatform";
        platform->transform.SetLocalPosition({0, -0.8f, 0});
        auto* volume = platform->AddComponent<kel::BoxCollider>();
        volume->isTrigger = true;
        volume->size = {5.2f, 0.3f, 5.2f};
    }));
}

// A white paint splat with a ragged rim: the tint comes from the bolt.
std::shared_ptr<kel::Sprite> SplashSprite() {
    constexpr int kSize = 64;
    auto texture = std::make_shared<kel::Texture>("splash", kSize, kSize, kel::Color{1, 1, 1, 0});
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            float angle = std::atan2(dy, dx);
            float rim = 0.62f + 0.12f * std::sin(angle * 5) + 0.07f * std::sin(angle * 11 + 1.3f);
            float d = std::sqrt(dx * dx + dy * dy);
            float alpha = std::clamp((rim - d) * 12.0f, 0.0f, 1.0f);
            texture->pixels[(static_cast<std::size_t>(y) * kSize + x) * 4 + 3] =
                static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
        }
    texture->MarkChanged();
    auto sprite = kel::MakeSprite(texture, {0.5f, 0.5f}, "splash");
    sprite->pixelsPerUnit = kSize / 0.75f;  // 0.75 world units across
    return sprite;
}

void RegisterSplash() {
    std::shared_ptr<kel::Sprite> splat = SplashSprite();
    kel::resources::Register("SplashFX", kel::MakeTemplate("SplashFX", [splat](kel::SceneObject& root) {
        // The decal lies flat (Euler x = 90), which turns its up axis level;
        // the burst sits on a child turned back so its drops fly upward.
        kel::SceneObject* burst = root.CreateChild("Burst");
        burst->transform.SetLocalEulerAngles({-90, 0, 0});
        auto* particles = burst->AddComponent<kel::ParticleSystem>();
        particles->count = 10;
        particles->lifetime = 0.35f;
        particles->speed = 2.2f;
        particles->size = 0.07f;
        particles->spreadDegrees = 70;
        particles->gravity = 12;
        auto* decal = root.AddComponent<kel::SpriteRenderer>();
        decal->sprite = splat;
        auto* bolt = root.AddComponent<TiaoTiaoBolt>();
        bolt->BoltParticle = particles;
        bolt->BoltSprite = decal;
    }));
}

}  // namespace

void ShowDeadlyEdges(bool on) {
    if (!TMap::Instance || !TMap::Instance->MapRoot()) return;
    for (auto& ring : TMap::Instance->MapRoot()->Object().Children())
        for (auto& piece : ring->Children())
            if (piece->tag == "Fail" && !piece->IsDestroyed()) ShowDeadlyEdge(*piece, on);
}

void RegisterTowerTemplates(const TowerMaterials& materials) {
    RegisterPieces(materials);
    RegisterRing();
    RegisterSplash();
}

}  // namespace content
