/*
 * Builds closed and open solids out of two primitives and collects them in one mesh. Face adds a
 * flat polygon with vertices of its own, turned away from a given inner point; Patch samples a
 * smooth surface on a grid and takes its winding from the surface's normals. The Add functions
 * append shapes through these two, so several can share a builder, and Transform acts on all that
 * was added before it. Done hands the mesh over and leaves the builder empty.
 */
#include "content/generators/ModelMeshes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>

namespace content::models {

namespace {

constexpr float kPi = glm::pi<float>();
constexpr float kTwoPi = glm::two_pi<float>();

// A unit vector: phi runs from 0 at the +Y pole to pi at the -Y pole, theta from +X toward +Z.
glm::vec3 OnSphere(float theta, float phi) {
    return {std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
}

// Two unit vectors across `axis`, for walking around it.
std::pair<glm::vec3, glm::vec3> Across(glm::vec3 axis) {
    // The cross product vanishes when the helper is parallel to the axis, so an axis close to Y
    // takes X instead. `axis` must have unit length, or the second vector will not.
    glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 a = glm::normalize(glm::cross(axis, helper));
    return {a, glm::cross(axis, a)};
}

// Points of one flat polygon, put in order around their centre as seen along `axis`.
std::vector<glm::vec3> SortedAround(std::vector<glm::vec3> points, glm::vec3 axis) {
    // The mean lies inside a convex polygon, so the angles around it give the corners in outline
    // order. Which corner comes first, and which way round they run, does not matter: Face settles
    // the winding.
    glm::vec3 centre(0);
    for (glm::vec3 p : points) centre += p;
    centre /= static_cast<float>(points.size());
    // Not a structured binding: clang 14 (the browser build's) lets no lambda capture one.
    std::pair<glm::vec3, glm::vec3> across = Across(axis);
    glm::vec3 a = across.first, b = across.second;
    std::sort(points.begin(), points.end(), [&](glm::vec3 p, glm::vec3 q) {
        return std::atan2(glm::dot(p - centre, b), glm::dot(p - centre, a)) <
               std::atan2(glm::dot(q - centre, b), glm::dot(q - centre, a));
    });
    return points;
}

// `turn` is a fraction of one step: 0.5 with 8 points shifts the ring by 22.5 degrees. The first
// point is not repeated at the end, so users of a ring wrap the index round.
std::vector<glm::vec3> Ring(int count, float radius, float y, float turn = 0) {
    std::vector<glm::vec3> ring;
    for (int k = 0; k < count; ++k) {
        float a = kTwoPi * (static_cast<float>(k) + turn) / static_cast<float>(count);
        ring.push_back({radius * std::cos(a), y, radius * std::sin(a)});
    }
    return ring;
}

// A cone or pyramid from a closed ring to a tip; faces turned away from `inside`.
void Fan(MeshBuilder& b, const std::vector<glm::vec3>& ring, glm::vec3 tip, glm::vec3 inside) {
    for (std::size_t k = 0; k < ring.size(); ++k) b.Face({tip, ring[k], ring[(k + 1) % ring.size()]}, inside);
}

// Quads between two closed rings of the same count.
void Band(MeshBuilder& b, const std::vector<glm::vec3>& lower, const std::vector<glm::vec3>& upper, glm::vec3 inside) {
    // Corner k is joined to corner k, so both rings must start at the same angle and run the same
    // way.
    for (std::size_t k = 0; k < lower.size(); ++k) {
        std::size_t n = (k + 1) % lower.size();
        b.Face({lower[k], lower[n], upper[n], upper[k]}, inside);
    }
}

// Axis coordinate of a rounded box face at w in [-1, 1]: one flat cell in the
// middle, the rest bending round the edge by quarter-circle steps.
float RoundedCoordinate(float w, float half, float radius, int steps) {
    // With 3 steps the flat part ends at 0.25; w = 0.5 is then a third of the way round the bend,
    // 30 degrees, and gives half + radius * 0.5. At w = 1 the result is half + radius.
    float core = 1.0f / static_cast<float>(steps + 1);
    float a = std::abs(w);
    float out = a <= core ? half * a / core : half + radius * std::sin((a - core) / (1 - core) * kPi * 0.5f);
    return w < 0 ? -out : out;
}

}  // namespace

MeshBuilder::MeshBuilder(std::string name) : mesh_(std::make_shared<kel::Mesh>()) { mesh_->name = std::move(name); }

// Vertices are not shared between triangles, so every face keeps its own normal and its edges stay
// sharp.
void MeshBuilder::Vertex(glm::vec3 p, glm::vec3 n) {
    mesh_->indices.push_back(static_cast<std::uint32_t>(mesh_->positions.size()));
    mesh_->positions.push_back(p);
    mesh_->normals.push_back(n);
}

// `centre` is a point on the inner side of the face; the corners may come in either order. They
// must form a convex outline, since the face is cut into triangles from its first corner: a
// pentagon gives three.
void MeshBuilder::Face(const std::vector<glm::vec3>& corners, glm::vec3 centre) {
    if (corners.size() < 3) return;
    // Newell's normal: right-handed about the corners' order.
    glm::vec3 normal(0), middle(0);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        glm::vec3 p = corners[i], q = corners[(i + 1) % corners.size()];
        normal += glm::vec3((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
        middle += p;
    }
    middle /= static_cast<float>(corners.size());
    float length = glm::length(normal);
    // The length is twice the polygon's area, so corners that fall together or on one line add
    // nothing, and the division below never meets a zero.
    if (length < 1e-12f) return;
    normal /= length;
    std::vector<glm::vec3> ring = corners;
    // The normal points inward here, so the order of the corners is reversed along with it to keep
    // winding and normal in agreement.
    if (glm::dot(normal, middle - centre) < 0) {
        std::reverse(ring.begin(), ring.end());
        normal = -normal;
    }
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
        Vertex(ring[0], normal);
        Vertex(ring[i], normal);
        Vertex(ring[i + 1], normal);
    }
}

// The surface's normals must point outward, as they decide the winding; u and v may run either
// way. Points on a closing seam are stored twice, once at u = 0 and once at u = 1.
void MeshBuilder::Patch(int nu, int nv, const Surface& surface) {
    nu = std::max(1, nu);
    nv = std::max(1, nv);
    // Indices count from the vertices already in the mesh, so a patch can follow other shapes.
    auto base = static_cast<std::uint32_t>(mesh_->positions.size());
    std::vector<SurfacePoint> grid;
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
            grid.push_back(surface(static_cast<float>(i) / nu, static_cast<float>(j) / nv));
            mesh_->positions.push_back(grid.back().position);
            mesh_->normals.push_back(grid.back().normal);
        }
    auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * (nu + 1) + i); };
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            // The diagonals' cross product survives a quad squeezed to a triangle at a pole.
            glm::vec3 facing = glm::cross(grid[c].position - grid[a].position, grid[d].position - grid[b].position);
            glm::vec3 normals = grid[a].normal + grid[b].normal + grid[c].normal + grid[d].normal;
            // Swapping these two corners reverses both triangles of the quad, a-b-c and a-c-d.
            if (glm::dot(facing, normals) < 0) std::swap(b, d);
            for (std::uint32_t k : {a, b, c, a, c, d}) mesh_->indices.push_back(base + k);
        }
}

void MeshBuilder::Transform(const glm::mat4& m) {
    // The inverse transpose keeps normals perpendicular under uneven scaling, and normalizing
    // removes the length the scale leaves in them. `m` must be invertible and must not mirror: the
    // indices stay as they are, so a mirrored solid would be wound inside out.
    glm::mat3 n = glm::inverseTranspose(glm::mat3(m));
    for (glm::vec3& p : mesh_->positions) p = glm::vec3(m * glm::vec4(p, 1));
    for (glm::vec3& v : mesh_->normals) v = glm::normalize(n * v);
}

// The mesh left in the builder is new and has no name; the constructor's name goes with the
// finished one.
kel::MeshRef MeshBuilder::Done() { return std::exchange(mesh_, std::make_shared<kel::Mesh>()); }

// The corners are (0, ±1, ±g) and its two cyclic shifts with g the golden ratio, 12 in all,
// brought to unit length. Their order is fixed, and the indices of IcosahedronFaces rely on it.
std::vector<glm::vec3> IcosahedronCorners() {
    const float g = (1 + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> corners;
    for (float s : {-1.0f, 1.0f})
        for (float t : {-g, g}) {
            corners.push_back(glm::normalize(glm::vec3(0, s, t)));
            corners.push_back(glm::normalize(glm::vec3(s, t, 0)));
            corners.push_back(glm::normalize(glm::vec3(t, 0, s)));
        }
    return corners;
}

std::vector<glm::ivec3> IcosahedronFaces() {
    std::vector<glm::vec3> c = IcosahedronCorners();
    // Any start above 2, the unit sphere's diameter, would do. The shortest distance between
    // corners is the edge, about 1.05; the next one is about 1.70, so the tolerance below cannot
    // confuse them.
    float edge = 10;
    for (std::size_t i = 0; i < c.size(); ++i)
        for (std::size_t j = i + 1; j < c.size(); ++j) edge = std::min(edge, glm::distance(c[i], c[j]));
    auto adjacent = [&](int a, int b) {
        return std::abs(glm::distance(c[static_cast<std::size_t>(a)], c[static_cast<std::size_t>(b)]) - edge) < 1e-3f;
    };
    // Three corners that are pairwise neighbours make a face.
    std::vector<glm::ivec3> faces;
    const int n = static_cast<int>(c.size());
    // Rising indices give each of the 20 faces once. Their winding is not uniform, which Face puts
    // right.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k)
                if (adjacent(i, j) && adjacent(j, k) && adjacent(i, k)) faces.push_back({i, j, k});
    return faces;
}

void AddSphere(MeshBuilder& b, float radius, int segments, int rings) {
    // At v = 0 and v = 1 a whole row falls on a pole, so one triangle of each quad there has no
    // area.
    b.Patch(segments, rings, [radius](float u, float v) {
        glm::vec3 n = OnSphere(u * kTwoPi, v * kPi);
        return SurfacePoint{n * radius, n};
    });
}

void AddIcosahedron(MeshBuilder& b, float radius) {
    std::vector<glm::vec3> c = IcosahedronCorners();
    for (glm::ivec3 f : IcosahedronFaces()) b.Face({c[f.x] * radius, c[f.y] * radius, c[f.z] * radius});
}

void AddRoundedBox(MeshBuilder& b, glm::vec3 half, float radius, int steps) {
    // An even count, 2 * steps + 2, puts grid lines on both ends of the flat part: 3 steps make 8
    // cells, with lines at w = ±0.25.
    int cells = 2 * steps + 2;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            int i = (axis + 1) % 3, j = (axis + 2) % 3;
            b.Patch(cells, cells, [=](float u, float v) {
                glm::vec3 q;
                q[axis] = side * (half[axis] + radius);
                q[i] = RoundedCoordinate(2 * u - 1, half[i], radius, steps);
                q[j] = RoundedCoordinate(2 * v - 1, half[j], radius, steps);
                // The nearest point of the inner box is the centre of the rounding, so the surface
                // lies `radius` from it. On the border of a side two coordinates stand out
                // equally, giving a 45-degree normal; the neighbouring side arrives at the same
                // points and normals, so no gap opens. `radius` must be above 0, or there is no
                // direction to normalize.
                glm::vec3 core = glm::clamp(q, -half, half);
                glm::vec3 n = glm::normalize(q - core);
                return SurfacePoint{core + n * radius, n};
            });
        }
}

void AddTorus(MeshBuilder& b, float ringRadius, float tubeRadius, int segments, int sides) {
    // The ring lies flat around the Y axis: theta goes round it, psi round the tube. A hole
    // remains while ringRadius exceeds tubeRadius.
    b.Patch(segments, sides, [=](float u, float v) {
        float theta = u * kTwoPi, psi = v * kTwoPi;
        glm::vec3 n(std::cos(psi) * std::cos(theta), std::sin(psi), std::cos(psi) * std::sin(theta));
        glm::vec3 centre(ringRadius * std::cos(theta), 0, ringRadius * std::sin(theta));
        return SurfacePoint{centre + n * tubeRadius, n};
    });
}

void AddCapsule(MeshBuilder& b, float radius, float halfLength, int segments) {
    // A cap's profile is a quarter circle. With radius 0.68 and halfLength 0.36 the caps take 1.07
    // each and the side 0.72, so v = 0.5 lands in the middle of the side, at y = 0.
    const float cap = kPi * 0.5f * radius, length = 2 * cap + 2 * halfLength;
    int rings = std::max(6, segments * 3 / 4);
    b.Patch(segments, rings, [=](float u, float v) {
        // v runs down the profile by arc length: top cap, side, bottom cap.
        float s = v * length, phi = 0, y = 0;
        if (s < cap) {
            phi = s / radius;
            y = halfLength;
        } else if (s < cap + 2 * halfLength) {
            phi = kPi * 0.5f;
            y = halfLength - (s - cap);
        } else {
            phi = kPi * 0.5f + (s - cap - 2 * halfLength) / radius;
            y = -halfLength;
        }
        glm::vec3 n = OnSphere(u * kTwoPi, phi);
        return SurfacePoint{n * radius + glm::vec3(0, y, 0), n};
    });
}

void AddFootball(MeshBuilder& b, float radius) {
    std::vector<glm::vec3> c = IcosahedronCorners();
    std::vector<glm::ivec3> faces = IcosahedronFaces();
    std::vector<std::vector<glm::vec3>> panels;
    // A pentagon round every corner of the icosahedron, a hexagon on every face.
    for (std::size_t i = 0; i < c.size(); ++i) {
        std::vector<glm::vec3> pentagon;
        for (glm::ivec3 f : faces)
            for (int k = 0; k < 3; ++k)
                if (static_cast<std::size_t>(f[k]) == i) {
                    // Cutting every edge at its thirds leaves the pentagon's corners on the edges
                    // that meet at this corner. The hexagons below use the same cuts, so
                    // neighbouring panels share their corners.
                    pentagon.push_back(c[i] + (c[static_cast<std::size_t>(f[(k + 1) % 3])] - c[i]) / 3.0f);
                    pentagon.push_back(c[i] + (c[static_cast<std::size_t>(f[(k + 2) % 3])] - c[i]) / 3.0f);
                }
        // Each neighbour came twice (two faces share the edge): keep one of each.
        std::vector<glm::vec3> unique;
        for (glm::vec3 p : pentagon)
            if (std::none_of(unique.begin(), unique.end(), [&](glm::vec3 q) { return glm::distance(p, q) < 1e-4f; }))
                unique.push_back(p);
        // The axis must have unit length: a corner already has it, while a hexagon's summed
        // corners are normalized first.
        panels.push_back(SortedAround(unique, c[i]));
    }
    for (glm::ivec3 f : faces) {
        glm::vec3 a = c[f.x], bb = c[f.y], cc = c[f.z];
        std::vector<glm::vec3> hexagon = {a + (bb - a) / 3.0f,   a + (bb - a) * 2.0f / 3.0f, bb + (cc - bb) / 3.0f,
                                          bb + (cc - bb) * 2.0f / 3.0f, cc + (a - cc) / 3.0f, cc + (a - cc) * 2.0f / 3.0f};
        panels.push_back(SortedAround(hexagon, glm::normalize(a + bb + cc)));
    }
    // Each panel domes up to the sphere; its rim slopes down into a seam shared with its neighbours.
    for (const std::vector<glm::vec3>& panel : panels) {
        glm::vec3 middle(0);
        for (glm::vec3 p : panel) middle += p;
        middle /= static_cast<float>(panel.size());
        std::vector<glm::vec3> seam, rim;
        for (glm::vec3 p : panel) {
            // The seam point depends on the shared corner alone, so adjoining panels meet exactly,
            // at 0.95 of the radius. The rim is drawn in toward the panel's own middle and put on
            // the sphere; both lists keep the panel's order, as Band needs.
            seam.push_back(glm::normalize(p) * radius * 0.95f);
            rim.push_back(glm::normalize(middle + (p - middle) * 0.86f) * radius);
        }
        Fan(b, rim, glm::normalize(middle) * radius * 1.01f, glm::vec3(0));
        Band(b, seam, rim, glm::vec3(0));
    }
}

void AddStar(MeshBuilder& b, float outerRadius, float innerRadius, float depth) {
    const float rim = depth * 0.35f;
    std::vector<glm::vec3> front, back;
    for (int k = 0; k < 10; ++k) {
        float a = kPi * 0.5f + kTwoPi * static_cast<float>(k) / 10.0f;
        // Even corners are the five points, the first straight up; odd ones are the notches, 36
        // degrees further on.
        float r = k % 2 == 0 ? outerRadius : innerRadius;
        front.push_back({r * std::cos(a), r * std::sin(a), rim});
        back.push_back({r * std::cos(a), r * std::sin(a), -rim});
    }
    // Front and back rise from the thin rim to a tip in the middle, so `depth` is half the star's
    // full thickness.
    Fan(b, front, {0, 0, depth}, glm::vec3(0));
    Fan(b, back, {0, 0, -depth}, glm::vec3(0));
    Band(b, back, front, glm::vec3(0));
}

void AddBrilliant(MeshBuilder& b, float radius) {
    const float girdle = radius * 0.04f;
    std::vector<glm::vec3> girdleTop = Ring(8, radius, girdle), girdleBottom = Ring(8, radius, -girdle);
    // Half a step of turn puts table corner k above the middle of the girdle's edge from k to k +
    // 1.
    std::vector<glm::vec3> table = Ring(8, radius * 0.55f, radius * 0.38f, 0.5f);
    glm::vec3 inside(0);
    b.Face(table, inside);
    for (std::size_t k = 0; k < 8; ++k) {
        // Adding 7 instead of subtracting 1 keeps the unsigned index from wrapping below zero at k
        // = 0.
        std::size_t n = (k + 1) % 8, p = (k + 7) % 8;
        // The crown is a zigzag of 16 triangles: one stands on each girdle edge, and one hangs
        // from each table edge.
        b.Face({girdleTop[k], girdleTop[n], table[k]}, inside);
        b.Face({table[p], girdleTop[k], table[k]}, inside);
    }
    Band(b, girdleBottom, girdleTop, inside);
    Fan(b, girdleBottom, {0, -radius * 0.85f, 0}, inside);
}

void AddFlatRing(MeshBuilder& b, float innerRadius, float outerRadius, int segments) {
    // The ring's full thickness is 8% of its width, centred on y = 0.
    const float half = (outerRadius - innerRadius) * 0.04f;
    std::vector<glm::vec3> innerTop = Ring(segments, innerRadius, half), outerTop = Ring(segments, outerRadius, half);
    std::vector<glm::vec3> innerBottom = Ring(segments, innerRadius, -half);
    std::vector<glm::vec3> outerBottom = Ring(segments, outerRadius, -half);
    for (int k = 0; k < segments; ++k) {
        auto n = static_cast<std::size_t>((k + 1) % segments), i = static_cast<std::size_t>(k);
        glm::vec3 mid = (innerTop[i] + outerTop[n]) * 0.5f;
        // The reference points lie one unit beyond the slab, so the top turns up and the bottom
        // down however thin it is.
        b.Face({innerTop[i], outerTop[i], outerTop[n], innerTop[n]}, mid - glm::vec3(0, 1, 0));
        b.Face({innerBottom[i], outerBottom[i], outerBottom[n], innerBottom[n]}, mid + glm::vec3(0, 1, 0));
        b.Face({outerBottom[i], outerBottom[n], outerTop[n], outerTop[i]}, glm::vec3(0));
        // The inner edge faces the axis: judged from a point beyond it.
        glm::vec3 beyond = glm::normalize(innerTop[i] + innerTop[n]) * (innerRadius * 2);
        b.Face({innerBottom[i], innerBottom[n], innerTop[n], innerTop[i]}, glm::vec3(beyond.x, 0, beyond.z));
    }
}

void AddSpikes(MeshBuilder& b, const std::vector<glm::vec3>& tips, float radius, float length, float baseRadius) {
    for (glm::vec3 d : tips) {
        d = glm::normalize(d);
        auto [x, y] = Across(d);
        // The base sits below the surface, so its open end is hidden in the ball. For radius 0.68
        // and baseRadius 0.17 its rim is about 0.60 from the centre.
        glm::vec3 base = d * radius * 0.85f;
        std::vector<glm::vec3> ring;
        for (int k = 0; k < 10; ++k) {
            float a = kTwoPi * static_cast<float>(k) / 10.0f;
            ring.push_back(base + (x * std::cos(a) + y * std::sin(a)) * baseRadius);
        }
        Fan(b, ring, d * (radius + length), base);
    }
}

void AddRibbedSphere(MeshBuilder& b, float radius, int ribs, float depth, float squash) {
    auto point = [=](float u, float v) {
        float theta = u * kTwoPi, phi = v * kPi;
        // The ribs fade toward the poles, which stay single points.
        float lobe = std::abs(std::cos(static_cast<float>(ribs) * theta * 0.5f));
        float pressed = depth * std::sin(phi);
        // At the equator a crest keeps the full radius and a groove drops to 1 - depth of it, 0.88
        // for a depth of 0.12.
        float r = radius * (1 - pressed + pressed * std::sqrt(lobe));
        glm::vec3 p = OnSphere(theta, phi) * r;
        p.y *= squash;
        return p;
    };
    // The 48 columns give 8 ribs six each, with a grid line in every groove; a count that does not
    // divide 24 would miss some.
    b.Patch(48, 24, [=](float u, float v) {
        const float e = 1e-3f;
        glm::vec3 p = point(u, v);
        // The normal comes from small differences to both sides, which also averages the two
        // slopes that meet in a groove. At a pole the step in u goes nowhere, so the product
        // vanishes and the vertical is used.
        glm::vec3 n = glm::cross(point(u, v + e) - point(u, v - e), point(u + e, v) - point(u - e, v));
        if (glm::length(n) < 1e-9f) n = glm::vec3(0, v < 0.5f ? 1.0f : -1.0f, 0);  // the poles
        n = glm::normalize(n);
        // The surface surrounds the origin, so an outward normal agrees with the position.
        if (glm::dot(n, p) < 0) n = -n;
        return SurfacePoint{p, n};
    });
}

void AddCrystal(MeshBuilder& b, float radius, float halfHeight, float tipHeight) {
    std::vector<glm::vec3> top = Ring(6, radius, halfHeight), bottom = Ring(6, radius, -halfHeight);
    // Both rings start at the same angle, so the six sides stand upright. tipHeight must exceed
    // halfHeight for the ends to be points.
    Band(b, bottom, top, glm::vec3(0));
    Fan(b, top, {0, tipHeight, 0}, glm::vec3(0));
    Fan(b, bottom, {0, -tipHeight, 0}, glm::vec3(0));
}

}  // namespace content::models
