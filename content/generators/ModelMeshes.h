#pragma once
// Building blocks of the ball models: a mesh builder for flat faces and smooth
// patches, and the solids the models are made of. Every solid is centred on
// the origin; `size` arguments are in model units.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace content::models {

struct SurfacePoint {
    glm::vec3 position;
    glm::vec3 normal;  // outward, unit length
};
using Surface = std::function<SurfacePoint(float u, float v)>;  // u, v in [0, 1]

// Collects triangles with their normals. Faces and patches are wound
// counter-clockwise as seen from outside, whatever order they come in.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name);

    // A flat convex polygon (corners in order around it), facing away from `centre`.
    void Face(const std::vector<glm::vec3>& corners, glm::vec3 centre = glm::vec3(0));
    // A smooth grid of nu × nv quads over the surface; normals as it gives them.
    void Patch(int nu, int nv, const Surface& surface);
    // Maps what was built so far (positions by m, normals by its rotation part).
    void Transform(const glm::mat4& m);

    kel::MeshRef Done();

private:
    void Vertex(glm::vec3 p, glm::vec3 n);
    std::shared_ptr<kel::Mesh> mesh_;
};

// The twelve corners of a regular icosahedron on the unit sphere.
std::vector<glm::vec3> IcosahedronCorners();
// Its twenty faces as corner indices.
std::vector<glm::ivec3> IcosahedronFaces();

void AddSphere(MeshBuilder& b, float radius, int segments = 32, int rings = 20);
void AddIcosahedron(MeshBuilder& b, float radius);
// A box of half-size `half` with its edges rounded off by `radius`.
void AddRoundedBox(MeshBuilder& b, glm::vec3 half, float radius, int steps = 6);
// A ring around the Y axis: tube centre at `ringRadius`, tube radius `tubeRadius`.
void AddTorus(MeshBuilder& b, float ringRadius, float tubeRadius, int segments = 40, int sides = 18);
// Two half spheres joined by a cylinder along Y, `halfLength` between their centres and the middle.
void AddCapsule(MeshBuilder& b, float radius, float halfLength, int segments = 28);
// A football: twelve pentagonal and twenty hexagonal panels with grooved seams.
void AddFootball(MeshBuilder& b, float radius);
// A five-pointed star in the XY plane, bulging to `depth` front and back.
void AddStar(MeshBuilder& b, float outerRadius, float innerRadius, float depth);
// A cut gem: an octagonal table on a crown, the girdle at y = 0, a pointed pavilion.
void AddBrilliant(MeshBuilder& b, float radius);
// A flat ring around Y between the radii, seen from above and below.
void AddFlatRing(MeshBuilder& b, float innerRadius, float outerRadius, int segments = 48);
// Cones of `length` beyond `radius`, pointing out along every direction in `tips`.
void AddSpikes(MeshBuilder& b, const std::vector<glm::vec3>& tips, float radius, float length, float baseRadius);
// A sphere pressed in along `ribs` meridians and flattened to `squash` of its height.
void AddRibbedSphere(MeshBuilder& b, float radius, int ribs, float depth, float squash);
// A six-sided prism between ±`halfHeight`, pointed to ±`tipHeight`.
void AddCrystal(MeshBuilder& b, float radius, float halfHeight, float tipHeight);

}  // namespace content::models
