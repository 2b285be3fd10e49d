// The piece templates are modelled so that the builder's rotation lays them
// where the rules expect them.
#include <array>
#include <map>
#include <utility>

#include "content/generators/Meshes.h"
#include "content/scenes/TowerTemplates.h"
#include "content/scenes/TowerScene.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/GameFixture.h"

namespace gametest {
namespace {

// Measures piece meshes as geometry, without playing the game. Laid() takes a copy of a template,
// turns it with the angles a ring position calls for and returns the bounds of its vertices in
// ring space, which the placement test compares with the ball's path. The other tests read mesh
// data directly: tags and triangle counts, face directions, edge pairing and the bevelled outline.
// Meshes are either taken from instantiated templates or built straight from the content
// generators.
class PieceGeometryTest : public GameFixture {
protected:
    // A failed ASSERT inside Boot() is fatal, and GoogleTest then skips the test body.
    void SetUp() override { Boot(); }

    // The limits start inside out, so the first vertex sets both ends of each range. Angles are in
    // degrees, relative to the middle of the position.
    struct Extent {
        float lowY = 1e9f, highY = -1e9f, lowAngle = 1e9f, highAngle = -1e9f, nearR = 1e9f, farR = -1e9f;
    };
    // Where a copy of the template lands, laid as position k of a ring at the origin.
    Extent Laid(const std::string& path, int k) {
        kel::SceneObject* piece = kel::Instantiate(kel::resources::Load(path), nullptr);
        // The 90 about x stands the piece's -z up as world y; the z angle picks one of twelve 30
        // degree sectors, so k = 3 gives 90.
        piece->transform.SetEulerAngles({90, 0, 30.0f * static_cast<float>(k)});
        const kel::Mesh& mesh = *piece->GetComponent<kel::MeshRenderer>()->mesh;
        Extent e;
        for (glm::vec3 local : mesh.positions) {
            glm::vec3 w = piece->transform.TransformPoint(local);
            float angle = glm::degrees(std::atan2(w.z, w.x)) - 30.0f * static_cast<float>(k);
            // atan2 stops at 180, so high positions come out a full turn off. For k = 11 the
            // middle of the piece reads -30, less 330 is -360, and the remainder is 0.
            angle = std::remainder(angle, 360.0f);
            float r = std::hypot(w.x, w.z);
            e = {std::min(e.lowY, w.y), std::max(e.highY, w.y), std::min(e.lowAngle, angle),
                 std::max(e.highAngle, angle), std::min(e.nearR, r), std::max(e.farR, r)};
        }
        // Only after the last read: `mesh` refers to what the piece's renderer holds.
        kel::Destroy(piece);
        return e;
    }
};

TEST_F(PieceGeometryTest, EachPieceIsLaidAsItsSectorWithItsTopAtTheRingHeight) {
    // Positions 9 and 11 lie beyond 180 degrees, where the angle has to be wrapped.
    for (int k : {0, 3, 9, 11}) {
        SCOPED_TRACE("position " + std::to_string(k));
        Extent piece = Laid("plant/00", k);
        EXPECT_NEAR(piece.highY, 0.0f, 1e-4f);
        EXPECT_LT(piece.lowY, -0.2f);
        EXPECT_NEAR(piece.lowAngle, -15.0f, 1e-2f);
        EXPECT_NEAR(piece.highAngle, 15.0f, 1e-2f);
        // With the next check, the ball's full width fits between the inner and outer edge.
        EXPECT_LT(piece.nearR, content::kBallDistance - content::kBallRadius);
        EXPECT_GT(piece.farR, content::kBallDistance + content::kBallRadius);

        for (const char* deadly : {"plantDeath/00", "plantDeath/01"}) {
            Extent d = Laid(deadly, k);
            EXPECT_GT(d.highY, piece.highY + 0.05f) << deadly << " is not above the piece it covers";
            EXPECT_GT(d.lowAngle, -15.0f) << deadly;
            EXPECT_LT(d.highAngle, 15.0f) << deadly;
        }
    }
}

TEST_F(PieceGeometryTest, DeadlyPiecesAreTaggedAndLookApart) {
    auto meshOf = [](const char* path) {
        // The tag and the mesh reference are copied out before the object is destroyed, so both
        // outlast it.
        kel::SceneObject* obj = kel::Instantiate(kel::resources::Load(path), nullptr);
        std::string tag = obj->tag;
        kel::MeshRef mesh = obj->GetComponent<kel::MeshRenderer>()->mesh;
        kel::Destroy(obj);
        return std::pair{tag, mesh};
    };
    auto [pieceTag, piece] = meshOf("plant/00");
    auto [slabTag, slab] = meshOf("plantDeath/00");
    auto [spikedTag, spiked] = meshOf("plantDeath/01");
    EXPECT_NE(pieceTag, "Fail");
    EXPECT_EQ(slabTag, "Fail");
    EXPECT_EQ(spikedTag, "Fail");
    EXPECT_GT(spiked->TriangleCount(), slab->TriangleCount()) << "the spikes are geometry, not only colour";
}

TEST_F(PieceGeometryTest, MeshFacesPointOutward) {
    struct Case {
        const char* name;
        kel::MeshRef mesh;
        // Must lie behind the plane of every face, not merely within the solid, or a good face
        // would count as inward.
        glm::vec3 inside;
    };
    content::SectorShape sector, bevelled;
    bevelled.bevel = 0.06f;
    glm::vec3 sectorInside{1.7f, 0, 0.175f};  // piece space: mid radius, mid height
    const Case cases[] = {
        {"sector", content::SectorMesh(sector), sectorInside},
        {"bevelled sector", content::SectorMesh(bevelled), sectorInside},
        {"sphere", content::SphereMesh(0.3f, 24, 16), glm::vec3(0)},
        {"gem", content::SphereMesh(0.3f, 6, 3), glm::vec3(0)},
        {"cylinder", content::CylinderMesh(1, -5, 5, 24), glm::vec3(0)},
        {"box", content::BoxMesh(glm::vec3(1)), glm::vec3(0)},
        {"octahedron", content::OctahedronMesh(0.4f), glm::vec3(0)},
    };
    for (const Case& c : cases) {
        const kel::Mesh& m = *c.mesh;
        // Normals are looked up below with position indices, so the two arrays must match in
        // length.
        ASSERT_EQ(m.normals.size(), m.positions.size()) << c.name;
        int inward = 0;
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], d = m.positions[m.indices[t + 2]];
            glm::vec3 n = glm::cross(b - a, d - a);
            // A triangle without area has no direction to test.
            if (glm::length(n) < 1e-9f) continue;
            // The winding is checked twice, against the inside point and then against the stored
            // normal of the first corner, so one bad triangle can add 2.
            inward += glm::dot(n, (a + b + d) / 3.0f - c.inside) < 0;
            inward += glm::dot(n, m.normals[m.indices[t]]) < 0;
        }
        EXPECT_EQ(inward, 0) << c.name;
    }
}

// Each directed edge of a closed, consistently wound mesh is met once, and
// once the other way round: a gap at a bevel's corner leaves edges unpaired.
// A slab drawn with faces left out has a closed twin for what turns over.
TEST_F(PieceGeometryTest, SectorSlabsAreClosedSolids) {
    struct Case {
        float bevel;
        int drawnSegments;
        bool facesLeftOut;
    };
    for (Case c : {Case{0.0f, 0, false}, Case{0.06f, 0, false}, Case{0.2f, 0, false}, Case{0.06f, 5, false},
                   Case{0.06f, 5, true}, Case{0.0f, 2, true}}) {
        SCOPED_TRACE("bevel " + std::to_string(c.bevel) + ", " + std::to_string(c.drawnSegments) + " segments" +
                     (c.facesLeftOut ? ", faces left out" : ""));
        content::SectorShape shape;
        shape.bevel = c.bevel;
        shape.drawnSegments = c.drawnSegments;
        shape.bottomFace = shape.innerWall = !c.facesLeftOut;
        kel::MeshRef drawn = content::SectorMesh(shape);
        kel::MeshRef mesh = content::SolidOf(drawn);
        EXPECT_EQ(mesh == drawn, !c.facesLeftOut);
        const kel::Mesh& m = *mesh;
        auto key = [](glm::vec3 p) { return glm::ivec3(glm::round(p * 1e4f)); };
        std::map<std::pair<std::array<int, 3>, std::array<int, 3>>, int> edges;
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
            for (int e = 0; e < 3; ++e) {
                glm::ivec3 a = key(m.positions[m.indices[t + e]]), b = key(m.positions[m.indices[t + (e + 1) % 3]]);
                ++edges[{{a.x, a.y, a.z}, {b.x, b.y, b.z}}];
            }
        int unpaired = 0;
        for (const auto& [edge, count] : edges) {
            auto back = edges.find({edge.second, edge.first});
            unpaired += count != 1 || back == edges.end() || back->second != 1;
        }
        EXPECT_EQ(unpaired, 0);
    }
}

// The top face keeps the bevel's width inside the outline on every side, and
// the outline itself (the sides) is where an unbevelled slab has it.
TEST_F(PieceGeometryTest, PiecesWearABevelOnTheirTopEdges) {
    kel::SceneObject* piece = kel::Instantiate(kel::resources::Load("plant/00"), nullptr);
    // Holding this reference keeps the mesh alive once the piece is destroyed.
    kel::MeshRef kept = piece->GetComponent<kel::MeshRenderer>()->mesh;
    const kel::Mesh& mesh = *kept;
    kel::Destroy(piece);
    const float bevel = 0.06f, half = glm::radians(15.0f);
    int onTop = 0;
    float nearR = 1e9f, farR = 0;
    for (glm::vec3 p : mesh.positions) {
        // Piece space (x, z, -height) back to flat (x, height, z).
        float height = -p.z, r = std::hypot(p.x, p.y), angle = std::atan2(p.y, p.x);
        // Taken before the height filter, so the radii cover the sides as well as the top.
        nearR = std::min(nearR, r);
        farR = std::max(farR, r);
        if (std::abs(height - content::kPieceTop) > 1e-4f) continue;
        ++onTop;
        EXPECT_GE(r, content::kPieceInnerRadius + bevel - 1e-4f);
        EXPECT_LE(r, content::kPieceOuterRadius - bevel + 1e-4f);
        // End faces are planes through the axis, so this product is the distance to the nearer
        // one. At r = 2, 13 degrees gives 0.070 and passes; 14 gives 0.035 and fails.
        EXPECT_GE(r * std::sin(half - std::abs(angle)), bevel - 1e-4f) << "too near an end face";
    }
    // Without a vertex at the top height, the checks in the loop would pass untested.
    EXPECT_GT(onTop, 0);
    EXPECT_NEAR(nearR, content::kPieceInnerRadius, 1e-4f);
    EXPECT_NEAR(farR, content::kPieceOuterRadius, 1e-4f);
}

// What the tower's pieces leave out of their drawn meshes is only what its
// camera never sees: faces turned straight down (it looks down on every
// ring) and walls inside the pole. Everything else of the solid is drawn.
TEST_F(PieceGeometryTest, DrawnPiecesLeaveOutOnlyFacesTheCameraNeverSees) {
    for (const char* path : {"plant/00", "plantDeath/00", "plantDeath/01"}) {
        SCOPED_TRACE(path);
        kel::SceneObject* piece = kel::Instantiate(kel::resources::Load(path), nullptr);
        kel::MeshRef drawn = piece->GetComponent<kel::MeshRenderer>()->mesh;
        kel::Destroy(piece);
        kel::MeshRef solid = content::SolidOf(drawn);
        ASSERT_NE(solid, drawn) << "a piece drawn with every face";
        auto key = [](const kel::Mesh& m, std::size_t t) {
            std::array<int, 9> k{};
            for (int v = 0; v < 3; ++v) {
                glm::ivec3 p = glm::round(m.positions[m.indices[t + v]] * 1e4f);
                k[v * 3] = p.x, k[v * 3 + 1] = p.y, k[v * 3 + 2] = p.z;
            }
            return k;
        };
        std::map<std::array<int, 9>, int> drawnFaces;
        for (std::size_t t = 0; t + 2 < drawn->indices.size(); t += 3) ++drawnFaces[key(*drawn, t)];
        int leftOut = 0;
        for (std::size_t t = 0; t + 2 < solid->indices.size(); t += 3) {
            auto found = drawnFaces.find(key(*solid, t));
            if (found != drawnFaces.end() && found->second-- > 0) continue;
            ++leftOut;
            bool down = true, insidePole = true;
            for (int v = 0; v < 3; ++v) {
                // Piece space (x, z, -height): "down" is +Z there.
                glm::vec3 p = solid->positions[solid->indices[t + v]], n = solid->normals[solid->indices[t + v]];
                down = down && n.z > 0.999f;
                insidePole = insidePole && std::hypot(p.x, p.y) <= content::kPieceInnerRadius + 1e-4f;
            }
            EXPECT_TRUE(down || insidePole) << "a face the camera sees is left out, triangle " << t / 3;
        }
        EXPECT_GT(leftOut, 0);
    }
}

// The walls and chamfers shade as the round surface they stand for, so the
// number of segments of an arc changes the outline's corners, not the shade:
// every corner's normal is the surface's own at that corner's angle.
TEST_F(PieceGeometryTest, CurvedFacesTakeTheSurfacesNormalAtEachCorner) {
    for (int segments : {1, 3, 5, 6}) {
        SCOPED_TRACE(std::to_string(segments) + " segments");
        content::SectorShape shape;
        shape.bevel = 0.06f;
        shape.drawnSegments = segments;
        kel::MeshRef mesh = content::SectorMesh(shape);
        int curved = 0;
        for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
            // Piece space (x, z, -height) back to flat (x, height, z).
            glm::vec3 p = mesh->positions[i], n = mesh->normals[i];
            glm::vec2 radial = glm::normalize(glm::vec2(p.x, p.y)), across(-radial.y, radial.x);
            // An end face (or its chamfer) faces along the arc; a curved face
            // leans less than half a segment's turn even when flat.
            float sideways = glm::dot(glm::vec2(n.x, n.y), across);
            bool endFace = std::abs(sideways) > 0.5f;
            bool flat = std::abs(n.z) > 0.999f;
            if (endFace || flat) continue;
            ++curved;
            // A flat face of six segments leans 0.044 at its corners; the
            // slight twist of a mitred chamfer leaves about 0.002.
            EXPECT_NEAR(sideways, 0.0f, 0.005f) << "vertex " << i << " leans along the arc";
        }
        EXPECT_GT(curved, 0);
    }
}

}  // namespace
}  // namespace gametest
