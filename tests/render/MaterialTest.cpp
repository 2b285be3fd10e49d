// Shared materials: one colour change shows on every renderer that holds it.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "shared/World.h"

namespace kel {
namespace {

class SharedMaterial : public ::testing::Test, public gametest::World {};

TEST_F(SharedMaterial, RecolouringReachesEveryCopyBeforeAndAfter) {
    auto pieces = MakeMaterial("PieceMaterila", Hex(0x808080));
    auto mesh = std::make_shared<const Mesh>();
    Template piece{"piece", [&](SceneObject& root) {
                       auto* r = root.AddComponent<MeshRenderer>();
                       r->mesh = mesh;
                       r->material = pieces;
                   }};
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 3; ++i) renderers.push_back(engine->Instantiate(piece)->GetComponent<MeshRenderer>());

    pieces->color = Hex(0x33aaff);
    renderers.push_back(engine->Instantiate(piece)->GetComponent<MeshRenderer>());
    for (MeshRenderer* r : renderers) EXPECT_EQ(r->material->color, Hex(0x33aaff));

    // A renderer given its own material leaves the shared one alone.
    renderers[0]->material = MakeMaterial("UnlockMaterila", Hex(0x000000));
    pieces->color = Hex(0xff0000);
    EXPECT_EQ(renderers[0]->material->color, Hex(0x000000));
    EXPECT_EQ(renderers[3]->material->color, Hex(0xff0000));
}

}  // namespace
}  // namespace kel
