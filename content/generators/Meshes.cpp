#include "content/generators/Meshes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include <glm/gtc/constants.hpp>

namespace content {
namespace {

// Collects flat-shaded triangles; each one is turned to face away from
// `inside`, a point within the (locally convex) solid it belongs to.
class FlatBuilder {
public:
    explicit FlatBuilder(std::string name) { mesh_->name = std::move(name); }

    void Tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
        glm::vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        if (len < 1e-9f) return;  // degenerate
        n /= len;
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) {
            std::swap(b, c);
            n = -n;
        }
        for (glm::vec3 p : {a, b, c}) {
            mesh_->indices.push_back(static_cast<std::uint32_t>(mesh_->positions.size()));
            mesh_->positions.push_back(p);
            mesh_->normals.push_back(n);
        }
    }
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside) {
        Tri(a, b, c, inside);
        Tri(a, c, d, inside);
    }
    // A quad of a surface turned about the Y axis (a wall or a chamfer of an
    // arc): each corner gets the surface's normal at the corner's own angle
    // (the quad's middle normal turned there), so the shade runs smoothly
    // along the arc whatever the number of segments, and matches a flat
    // face's at the quad's middle.
    void ArcQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside) {
        glm::vec3 n = glm::cross(c - a, d - b);
        float len = glm::length(n);
        if (len < 1e-9f) return;  // degenerate
        n /= len;
        const glm::vec3 middle = (a + b + c + d) * 0.25f;
        if (glm::dot(n, middle - inside) < 0) {
            std::swap(b, d);
            n = -n;
        }
        const float middleAngle = std::atan2(middle.z, middle.x);
        auto add = [&](glm::vec3 p) {
            // Turning from +X toward +Z by the corner's angle from the middle.
            const float turn = std::atan2(p.z, p.x) - middleAngle;
            const float cos = std::cos(turn), sin = std::sin(turn);
            mesh_->indices.push_back(static_cast<std::uint32_t>(mesh_->positions.size()));
            mesh_->positions.push_back(p);
            mesh_->normals.push_back({cos * n.x - sin * n.z, n.y, sin * n.x + cos * n.z});
        };
        for (glm::vec3 p : {a, b, c, a, c, d}) add(p);
    }
    // Maps every position and normal (flat coordinates to piece space).
    void Apply(glm::mat3 m) {
        for (auto& p : mesh_->positions) p = m * p;
        for (auto& n : mesh_->normals) n = m * n;
    }
    kel::MeshRef Done() { return std::move(mesh_); }

private:
    std::shared_ptr<kel::Mesh> mesh_ = std::make_shared<kel::Mesh>();
};

// Flat (x, height, z) to piece space (x, z, -height); a proper rotation, so
// outward faces stay outward. glm matrices are column-major.
const glm::mat3 kFlatToPiece{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};

glm::vec3 FlatToPiece(glm::vec3 p) { return kFlatToPiece * p; }

// A point on the sector at `radius`, at fraction u of its sweep, at `height`;
// `inset` keeps it that far inside the two end faces.
glm::vec3 SectorPoint(const SectorShape& s, float radius, float u, float height, float inset = 0) {
    // A point `inset` away from an end face lies asin(inset / radius) round from it, so the angle
    // grows toward the centre: an inset of 0.1 costs about 5.7 degrees at radius 1 and 2.4 at
    // radius 2.4. The min keeps asin in its domain when the inset exceeds the radius.
    float half = glm::radians(s.sweepDegrees) * 0.5f - std::asin(std::min(1.0f, inset / radius));
    float angle = -half + u * 2 * half;
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

// The sides run up to the bevel; the top is inset by it, and chamfer strips
// join the two. Corners meet in mitres, so the solid stays closed. With no
// bevel the strips have no area and are left out.
void AddSectorSlab(FlatBuilder& b, const SectorShape& s) {
    glm::vec3 inside = SectorPoint(s, (s.innerRadius + s.outerRadius) * 0.5f, 0.5f, (s.top + s.bottom) * 0.5f);
    const float w = std::clamp(s.bevel, 0.0f, std::min(s.top - s.bottom, (s.outerRadius - s.innerRadius) * 0.5f));
    const float ri = s.innerRadius, ro = s.outerRadius, rim = s.top - w;
    auto top = [&](float r, float u) { return SectorPoint(s, r, u, s.top, w); };
    auto low = [&](float r, float u, float h) { return SectorPoint(s, r, u, h); };
    int n = std::max(1, s.drawnSegments > 0 ? s.drawnSegments : s.segments);
    for (int i = 0; i < n; ++i) {
        float u0 = static_cast<float>(i) / n, u1 = static_cast<float>(i + 1) / n;
        b.Quad(top(ri + w, u0), top(ro - w, u0), top(ro - w, u1), top(ri + w, u1), inside);
        if (s.bottomFace)
            b.Quad(low(ri, u0, s.bottom), low(ro, u0, s.bottom), low(ro, u1, s.bottom), low(ri, u1, s.bottom), inside);
        b.ArcQuad(low(ro, u0, s.bottom), low(ro, u1, s.bottom), low(ro, u1, rim), low(ro, u0, rim), inside);
        if (s.innerWall)
            b.ArcQuad(low(ri, u0, s.bottom), low(ri, u1, s.bottom), low(ri, u1, rim), low(ri, u0, rim), inside);
        if (w > 0) {
            b.ArcQuad(low(ro, u0, rim), low(ro, u1, rim), top(ro - w, u1), top(ro - w, u0), inside);
            b.ArcQuad(low(ri, u0, rim), low(ri, u1, rim), top(ri + w, u1), top(ri + w, u0), inside);
        }
    }
    for (float u : {0.0f, 1.0f}) {
        b.Quad(low(ri, u, s.bottom), low(ro, u, s.bottom), low(ro, u, rim), low(ri, u, rim), inside);
        if (w > 0) b.Quad(low(ri, u, rim), low(ro, u, rim), top(ro - w, u), top(ri + w, u), inside);
    }
}

// Centres and half-sizes (radial, fraction of the sweep) of the spike grid.
struct SpikeCell {
    float radius, u, halfRadial, halfU;
};

std::vector<SpikeCell> SpikeGrid(const SectorShape& s, int rows, int columns) {
    std::vector<SpikeCell> cells;
    // With radii 1 and 2.4 and two rows, a row is 0.7 deep, with centres at 1.35 and 2.05. The max
    // avoids a division by zero.
    float depth = (s.outerRadius - s.innerRadius) / static_cast<float>(std::max(1, rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            float width = 1.0f / static_cast<float>(columns);
            cells.push_back({s.innerRadius + depth * (static_cast<float>(r) + 0.5f), width * (static_cast<float>(c) + 0.5f),
                             depth * 0.42f, width * 0.42f});
        }
    return cells;
}

kel::MeshRef SpikedSector(const SectorShape& shape, float spikeHeight, int rows, int columns) {
    FlatBuilder b("spiked sector");
    AddSectorSlab(b, shape);
    for (const SpikeCell& cell : SpikeGrid(shape, rows, columns)) {
        auto base = [&](float dr, float du) {
            return SectorPoint(shape, cell.radius + dr, cell.u + du, shape.top);
        };
        glm::vec3 a = base(-cell.halfRadial, -cell.halfU), c1 = base(cell.halfRadial, -cell.halfU);
        glm::vec3 c2 = base(cell.halfRadial, cell.halfU), d = base(-cell.halfRadial, cell.halfU);
        glm::vec3 tip = SectorPoint(shape, cell.radius, cell.u, shape.top + spikeHeight);
        glm::vec3 inside = SectorPoint(shape, cell.radius, cell.u, shape.top + spikeHeight * 0.25f);
        b.Tri(a, c1, tip, inside);
        b.Tri(c1, c2, tip, inside);
        b.Tri(c2, d, tip, inside);
        b.Tri(d, a, tip, inside);
    }
    b.Apply(kFlatToPiece);
    return b.Done();
}

// Each drawn sector mesh that leaves faces out, with its closed twin. Few
// (one per kind of piece), made when the templates are.
struct SolidTwin {
    std::weak_ptr<const kel::Mesh> drawn;
    kel::MeshRef solid;
};
std::vector<SolidTwin>& SolidTwins() {
    static std::vector<SolidTwin> twins;
    return twins;
}

// `make` builds the mesh of a shape; a shape with faces left out gets its
// closed twin built and kept beside it.
template <class Make>
kel::MeshRef WithSolidTwin(const SectorShape& shape, Make make) {
    kel::MeshRef drawn = make(shape);
    if (shape.bottomFace && shape.innerWall) return drawn;
    SectorShape closed = shape;
    closed.bottomFace = closed.innerWall = true;
    std::vector<SolidTwin>& twins = SolidTwins();
    std::erase_if(twins, [](const SolidTwin& t) { return t.drawn.expired(); });
    twins.push_back({drawn, make(closed)});
    return drawn;
}

kel::MeshRef BuildSector(const SectorShape& shape) {
    FlatBuilder b("sector");
    AddSectorSlab(b, shape);
    b.Apply(kFlatToPiece);
    return b.Done();
}

}  // namespace

kel::MeshRef SectorMesh(const SectorShape& shape) { return WithSolidTwin(shape, BuildSector); }

kel::MeshRef SolidOf(const kel::MeshRef& mesh) {
    for (const SolidTwin& twin : SolidTwins())
        if (twin.drawn.lock() == mesh) return twin.solid;
    return mesh;
}

kel::MeshRef SpikedSectorMesh(const SectorShape& shape, float spikeHeight, int rows, int columns) {
    return WithSolidTwin(shape, [=](const SectorShape& s) { return SpikedSector(s, spikeHeight, rows, columns); });
}

// Adds four points per segment boundary, 28 for 6 segments. The bevel is ignored, so the points
// keep the sharp outer corners.
std::vector<glm::vec3> SectorHullPoints(const SectorShape& shape, float spikeHeight, int rows, int columns) {
    std::vector<glm::vec3> points;
    int n = std::max(1, shape.segments);
    for (int i = 0; i <= n; ++i) {
        float u = static_cast<float>(i) / n;
        for (float r : {shape.innerRadius, shape.outerRadius})
            for (float h : {shape.bottom, shape.top}) points.push_back(FlatToPiece(SectorPoint(shape, r, u, h)));
    }
    // The same grid as SpikedSectorMesh, so rows and columns must match its arguments for the tips
    // to coincide. Tips suffice, as the spike bases already lie on the slab's top.
    if (spikeHeight > 0)
        for (const SpikeCell& cell : SpikeGrid(shape, rows, columns))
            points.push_back(FlatToPiece(SectorPoint(shape, cell.radius, cell.u, shape.top + spikeHeight)));
    return points;
}

namespace {

std::shared_ptr<kel::Mesh> BuildCylinder(float radius, float bottom, float top, int segments) {
    auto mesh = std::make_shared<kel::Mesh>();
    mesh->name = "cylinder";
    int n = std::max(3, segments);
    auto add = [&](glm::vec3 p, glm::vec3 normal) {
        mesh->positions.push_back(p);
        mesh->normals.push_back(normal);
        return static_cast<std::uint32_t>(mesh->positions.size() - 1);
    };
    // Side: smooth normals, one seam column repeated.
    for (int i = 0; i <= n; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / n;
        glm::vec3 dir{std::cos(a), 0, std::sin(a)};
        add(dir * radius + glm::vec3(0, bottom, 0), dir);
        add(dir * radius + glm::vec3(0, top, 0), dir);
    }
    for (int i = 0; i < n; ++i) {
        std::uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        // Seen from outside, counter-clockwise: b0, t0, t1 and b0, t1, b1.
        mesh->indices.insert(mesh->indices.end(), {b0, t0, t1, b0, t1, b1});
    }
    // Caps.
    for (float y : {bottom, top}) {
        glm::vec3 normal{0, y == top ? 1.0f : -1.0f, 0};
        std::uint32_t centre = add({0, y, 0}, normal);
        std::uint32_t first = static_cast<std::uint32_t>(mesh->positions.size());
        for (int i = 0; i < n; ++i) {
            float a = glm::two_pi<float>() * static_cast<float>(i) / n;
            add({radius * std::cos(a), y, radius * std::sin(a)}, normal);
        }
        for (int i = 0; i < n; ++i) {
            std::uint32_t p0 = first + i, p1 = first + (i + 1) % n;
            if (y == top)
                mesh->indices.insert(mesh->indices.end(), {centre, p1, p0});
            else
                mesh->indices.insert(mesh->indices.end(), {centre, p0, p1});
        }
    }
    return mesh;
}

}  // namespace

kel::MeshRef CylinderMesh(float radius, float bottom, float top, int segments) {
    return BuildCylinder(radius, bottom, top, segments);
}

kel::MeshRef RoundCylinderMesh(float radius, float bottom, float top) {
    std::shared_ptr<kel::Mesh> mesh = BuildCylinder(radius, bottom, top, 8);
    mesh->cylinder = kel::UprightCylinder{radius, bottom, top};
    return mesh;
}

kel::MeshRef SphereMesh(float radius, int segments, int rings) {
    int nu = std::max(3, segments), nv = std::max(2, rings);
    auto point = [&](int i, int j) {
        float theta = glm::two_pi<float>() * static_cast<float>(i) / nu;
        float phi = glm::pi<float>() * static_cast<float>(j) / nv;
        return glm::vec3(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)) * radius;
    };
    bool smooth = nu >= 12;
    if (!smooth) {
        FlatBuilder b("gem");
        // At the top pole a quad's first two corners coincide, and Tri drops that empty half.
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i)
                b.Quad(point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1), glm::vec3(0));
        return b.Done();
    }
    auto mesh = std::make_shared<kel::Mesh>();
    mesh->name = "sphere";
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
            glm::vec3 p = point(i, j);
            mesh->positions.push_back(p);
            mesh->normals.push_back(glm::normalize(p));
        }
    // A row holds nu + 1 vertices, as the seam column is repeated; with nu = 12, at(0, 1) is 13.
    auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * (nu + 1) + i); };
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            // Outward winding for theta growing from +X toward +Z and phi from the top.
            mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    return mesh;
}

kel::MeshRef BoxMesh(glm::vec3 size) {
    FlatBuilder b("box");
    glm::vec3 h = size * 0.5f;
    auto c = [&](int x, int y, int z) { return glm::vec3(x ? h.x : -h.x, y ? h.y : -h.y, z ? h.z : -h.z); };
    glm::vec3 o(0);
    b.Quad(c(0, 0, 0), c(1, 0, 0), c(1, 1, 0), c(0, 1, 0), o);
    b.Quad(c(0, 0, 1), c(1, 0, 1), c(1, 1, 1), c(0, 1, 1), o);
    b.Quad(c(0, 0, 0), c(0, 1, 0), c(0, 1, 1), c(0, 0, 1), o);
    b.Quad(c(1, 0, 0), c(1, 1, 0), c(1, 1, 1), c(1, 0, 1), o);
    b.Quad(c(0, 0, 0), c(1, 0, 0), c(1, 0, 1), c(0, 0, 1), o);
    b.Quad(c(0, 1, 0), c(1, 1, 0), c(1, 1, 1), c(0, 1, 1), o);
    return b.Done();
}

kel::MeshRef OctahedronMesh(float radius) {
    FlatBuilder b("octahedron");
    glm::vec3 top{0, radius, 0}, bottom{0, -radius, 0};
    // Neighbours in the list are a quarter turn apart; each pair spans one upper and one lower
    // face.
    glm::vec3 ring[] = {{radius, 0, 0}, {0, 0, radius}, {-radius, 0, 0}, {0, 0, -radius}};
    for (int i = 0; i < 4; ++i) {
        b.Tri(ring[i], ring[(i + 1) % 4], top, glm::vec3(0));
        b.Tri(ring[i], ring[(i + 1) % 4], bottom, glm::vec3(0));
    }
    return b.Done();
}

}  // namespace content
