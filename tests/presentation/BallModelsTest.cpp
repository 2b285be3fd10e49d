// The twelve ball models: distinct shapes, faces turned outward (the renderer
// culls back faces), and every one the ball's size where it is shown.
#include <algorithm>
#include <cstdio>
#include <set>
#include <tuple>

#include <glm/glm.hpp>

#include "content/generators/BallModels.h"
#include "content/scenes/TowerScene.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "src/game/TBall.h"
#include "src/ui/TUIShop.h"
#include "tests/presentation/PresentationWorld.h"

namespace presentationtest {
namespace {

// Checks the ball models first as bare geometry, then as templates placed in a scene. The geometry
// tests run over every id below kBallModelCount; two of them measure size with Reach, the distance
// from the mesh's origin to its farthest vertex, which is 0 for a mesh without positions. The
// template tests share one resource registry, so each clears it before registering the models and
// again at its end.
float Reach(const kel::Mesh& mesh) {
    float r = 0;
    for (glm::vec3 p : mesh.positions) r = std::max(r, glm::length(p));
    return r;
}

TEST(BallModels, EveryFaceIsWoundOutwardWithUnitNormals) {
    for (int id = 0; id < content::kBallModelCount; ++id) {
        SCOPED_TRACE(id);
        kel::MeshRef mesh = content::MakeBallModel(id);
        ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
        ASSERT_EQ(mesh->indices.size() % 3, 0u);
        int inward = 0, faces = 0;
        for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
            std::uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
            // Must come before the lookups below. The normals are as many as the positions, so
            // this one bound covers both arrays.
            ASSERT_LT(std::max({a, b, c}), mesh->positions.size());
            // The cross product of two edges points to the side from which the corners run
            // counter-clockwise: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
            glm::vec3 facing = glm::cross(mesh->positions[b] - mesh->positions[a], mesh->positions[c] - mesh->positions[a]);
            // A triangle without area has no direction; its dot product would be about 0 and could
            // count as inward below.
            if (glm::length(facing) < 1e-7f) continue;  // squeezed to nothing at a pole
            ++faces;
            // The sum of the corner normals stands for the outward side. The comparison adds 1 for
            // a face turned against it, and also for one exactly edge-on.
            inward += glm::dot(facing, mesh->normals[a] + mesh->normals[b] + mesh->normals[c]) <= 0;
        }
        // Keeps an empty or wholly degenerate mesh from passing with zero inward faces.
        EXPECT_GT(faces, 10);
        EXPECT_EQ(inward, 0);
        for (glm::vec3 n : mesh->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
    }
}

TEST(BallModels, AtTheShopsScaleEveryModelIsTheBallsSizeAndNoTwoAreAlike) {
    std::set<std::tuple<std::size_t, std::size_t, int>> seen;
    for (int id = 0; id < content::kBallModelCount; ++id) {
        SCOPED_TRACE(id);
        kel::MeshRef mesh = content::MakeBallModel(id);
        float shown = Reach(*mesh) * TUIShop::ModelScale(id);
        // Reach sees the farthest vertex alone, so a shape's outermost points, not its average
        // size, must lie between 0.8 and 1.5 ball radii.
        EXPECT_GT(shown, content::kBallRadius * 0.8f);
        EXPECT_LT(shown, content::kBallRadius * 1.5f);
        int reachInHundredths = static_cast<int>(Reach(*mesh) / TUIShop::ModelScale(id) * 100);
        // insert returns false in second when an equal tuple is already there, so two models may
        // share both counts as long as the third value differs.
        EXPECT_TRUE(seen.insert({mesh->VertexCount(), mesh->TriangleCount(), reachInHundredths}).second)
            << "the same mesh as an earlier ball";
    }
}

// In play a sphere draws a lighter mesh: the shop's size (the ball's scale
// brings it down as it does the shop's), its faces outward, and fewer of them.
TEST(BallModels, TheLighterMeshInTheBallIsTheShopsShapeWithFewerTriangles) {
    int lighter = 0;
    for (int id = 0; id < content::kBallModelCount; ++id) {
        SCOPED_TRACE(id);
        kel::MeshRef inBall = content::MakeInBallModel(id);
        // Null means the model has no lighter mesh, which is no failure. The count checked after
        // the loop keeps the test from passing with every model skipped.
        if (!inBall) continue;
        ++lighter;
        kel::MeshRef shop = content::MakeBallModel(id);
        // The tolerance is relative: a shop reach of 0.5 admits 0.49 to 0.51.
        EXPECT_NEAR(Reach(*inBall), Reach(*shop), Reach(*shop) * 0.02f);
        EXPECT_LE(inBall->TriangleCount() * 2, shop->TriangleCount()) << "not even half as many";
        ASSERT_EQ(inBall->normals.size(), inBall->positions.size());
    }
    EXPECT_EQ(lighter, 2) << "the sphere and the planet";
}

using BallTemplates = PresentationWorld;

// A model put in the player's ball draws the lighter mesh; anywhere else (the
// shop) it keeps the shop's.
TEST_F(BallTemplates, OnlyTheModelInTheBallDrawsTheLighterMesh) {
    kel::resources::Clear();
    content::TowerMaterials materials;
    materials.ball = kel::MakeMaterial("BallMaterila", {1, 0.8f, 0.2f, 1});
    content::RegisterBallModels(materials);
    kel::SceneObject* ball = kel::CreateObject("Ball");
    ball->AddComponent<TBall>();
    // Both copies come from one template and differ only in their parent, so a difference in mesh
    // can only come from sitting under the object with TBall.
    kel::SceneObject* played = kel::Instantiate(kel::resources::Load("Item/00"), ball);
    kel::SceneObject* shown = kel::Instantiate(kel::resources::Load("Item/00"));
    Step();
    const std::size_t shopTriangles = content::MakeBallModel(0)->TriangleCount();
    EXPECT_LT(played->GetComponent<kel::MeshRenderer>()->mesh->TriangleCount(), shopTriangles);
    EXPECT_EQ(shown->GetComponent<kel::MeshRenderer>()->mesh->TriangleCount(), shopTriangles);
    kel::resources::Clear();
}

TEST_F(BallTemplates, RegisteredByIdWithTheBallMaterialOnTheRoot) {
    kel::resources::Clear();
    content::TowerMaterials materials;
    materials.ball = kel::MakeMaterial("BallMaterila", {1, 0.8f, 0.2f, 1});
    content::RegisterBallModels(materials);
    std::vector<kel::TemplateRef> balls = kel::resources::LoadAll("Item");
    ASSERT_EQ(balls.size(), 12u);
    for (int id = 0; id < 12; ++id) {
        SCOPED_TRACE(id);
        char path[16];
        std::snprintf(path, sizeof path, "Item/%02d", id);
        // The path is zero-padded, so id 3 gives "Item/03". LoadAll must return the templates in
        // id order, as entry id is compared with the one under that path.
        ASSERT_EQ(kel::resources::Load(path), balls[static_cast<std::size_t>(id)]);
        kel::SceneObject* copy = kel::Instantiate(balls[static_cast<std::size_t>(id)]);
        auto* renderer = copy->GetComponent<kel::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->material, materials.ball);
        // The size component is expected exactly where it has work to do: a scale other than 1 or
        // a lighter mesh to swap in.
        EXPECT_EQ(copy->GetComponent<content::BallModelSize>() != nullptr,
                  TUIShop::ModelScale(id) != 1.0f || content::MakeInBallModel(id) != nullptr);
    }
    // Away from the ball (as in the shop) a model keeps the scale it is given.
    kel::SceneObject* lone = kel::Instantiate(kel::resources::Load("Item/03"));
    lone->transform.SetLocalScale(glm::vec3(0.2f));
    Step();
    EXPECT_EQ(lone->transform.LocalScale(), glm::vec3(0.2f));
    kel::resources::Clear();
}

}  // namespace
}  // namespace presentationtest
