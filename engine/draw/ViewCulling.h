#pragma once
// Leaving out meshes a camera cannot see: a mesh's bounding sphere, worked
// out once per mesh and kept (MeshBoundsCache), is tested against the six
// planes of the camera's clip volume (ViewVolume). A software rasterizer still
// transforms, clips and bins every triangle it is given, so a tall tower of
// which a few rings are on screen pays for all of them unless they are left
// out before the draw. Conservative: a sphere that only touches the view is kept.
#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace kel {

struct BoundingSphere {
    glm::vec3 centre{0};
    float radius = 0;
};

// Around the middle of the positions' box; a mesh with none is a point at the origin.
BoundingSphere BoundsOf(const Mesh& mesh);

// The sphere a model matrix carries `local` to: centre moved, radius grown by the largest axis scale.
BoundingSphere Transformed(const BoundingSphere& local, const glm::mat4& model);

// The volume a clip matrix (projection * view) maps inside -w..w on every axis.
class ViewVolume {
public:
    explicit ViewVolume(const glm::mat4& viewProjection);
    bool Touches(const BoundingSphere& world) const;

private:
    std::array<glm::vec4, 6> planes_;  // xyz normal (unit), w offset; inside where dot >= 0
};

// Each mesh's bounds, worked out the first time it is asked for and kept while
// the mesh lives. A mesh freed and another made at its address is measured
// again. Few meshes are drawn, so the list is searched in order; a steady
// frame asks it for meshes it holds and allocates nothing.
class MeshBoundsCache {
public:
    const BoundingSphere& Of(const MeshRef& mesh);

private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        const Mesh* key = nullptr;
        BoundingSphere bounds;
    };
    std::vector<Entry> entries_;
};

}  // namespace kel
