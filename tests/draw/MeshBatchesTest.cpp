// Opaque draws grouped into instanced batches.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/draw/MeshBatches.h"
#include "shared/DrawScene.h"

namespace kel::testing {
namespace {

// One draw, given as indices into the meshes and materials arrays of the test.
struct Piece {
    int mesh, material;
    bool mirrored = false;
};

struct Case {
    const char* name;
    std::vector<Piece> draws;                    // nearest first, as a pass holds them
    std::vector<std::vector<std::uint32_t>> batches;  // expected members of each batch, in draw order
};

TEST(MeshBatches, OneMeshMaterialAndWindingShareABatchInTheOrderOfTheirNearest) {
    const MeshRef meshes[] = {QuadMesh(1), QuadMesh(2)};
    const std::shared_ptr<Material> materials[] = {MakeMaterial("safe", {0, 1, 0, 1}),
                                                   MakeMaterial("deadly", {1, 0, 0, 1})};
    const Case cases[] = {
        {"nothing", {}, {}},
        {"a ring of one kind", {{0, 0}, {0, 0}, {0, 0}}, {{0, 1, 2}}},
        {"safe and deadly pieces of rings", {{0, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 0}}, {{0, 2, 4}, {1, 3}}},
        {"one mesh in two materials", {{0, 1}, {0, 0}, {0, 1}}, {{0, 2}, {1}}},
        {"a mirrored copy turns its winding", {{0, 0}, {0, 0, true}, {0, 0}}, {{0, 2}, {1}}},
    };
    MeshBatches grouped;  // one grouper for every case: nothing may stay from the one before
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MeshDraw> draws;
        for (const Piece& p : c.draws) {
            // draws.size() is the index this draw is about to get, used both as its z and as its
            // depth: the third piece gets 2 for each, which keeps the list nearest first as Group
            // is given it.
            glm::mat4 model = glm::translate(glm::mat4(1), {0, 0, static_cast<float>(draws.size())});
            // A negative scale on one axis turns the triangles' winding around, so this draw must
            // not share a batch with unmirrored ones even though mesh and material match.
            if (p.mirrored) model = glm::scale(model, {-1, 1, 1});
            draws.push_back({meshes[p.mesh], materials[p.material], model, static_cast<float>(draws.size())});
        }
        grouped.Group(draws);
        ASSERT_EQ(grouped.batches.size(), c.batches.size());
        // Every draw has exactly one place in order, so none may be lost or doubled by the
        // grouping.
        ASSERT_EQ(grouped.order.size(), draws.size());
        for (std::size_t b = 0; b < c.batches.size(); ++b) {
            const MeshBatch& batch = grouped.batches[b];
            // A batch holds no indices itself: its members are the count neighbouring entries of
            // order that start at first, such as 0, 2, 4 for the safe pieces.
            std::vector<std::uint32_t> members(grouped.order.begin() + static_cast<long>(batch.first),
                                               grouped.order.begin() + static_cast<long>(batch.first + batch.count));
            EXPECT_EQ(members, c.batches[b]) << "batch " << b;
        }
    }
}

}  // namespace
}  // namespace kel::testing
