/*
 * Bounds meshes with spheres and tests them against planes taken from a clip matrix. The cache
 * keeps spheres in the mesh's own space, so each has to go through Transformed with its model
 * matrix before Touches can compare it with the world-space planes.
 */
#include "engine/draw/ViewCulling.h"

#include <algorithm>

namespace kel {

namespace {

// Compares ownership, not addresses: the weak reference keeps its control block from being reused,
// so a new mesh at a freed one's address still differs.
bool SameOwner(const std::weak_ptr<const Mesh>& kept, const MeshRef& mesh) {
    return !kept.owner_before(mesh) && !mesh.owner_before(kept);
}

}  // namespace

BoundingSphere BoundsOf(const Mesh& mesh) {
    if (mesh.positions.empty()) return {};
    glm::vec3 low = mesh.positions.front(), high = low;
    for (const glm::vec3& p : mesh.positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    BoundingSphere sphere{(low + high) * 0.5f, 0};
    for (const glm::vec3& p : mesh.positions) sphere.radius = std::max(sphere.radius, glm::distance(p, sphere.centre));
    return sphere;
}

BoundingSphere Transformed(const BoundingSphere& local, const glm::mat4& model) {
    float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                            glm::length(glm::vec3(model[2]))});
    return {glm::vec3(model * glm::vec4(local.centre, 1)), local.radius * scale};
}

ViewVolume::ViewVolume(const glm::mat4& m) {
    // Row i of the clip matrix gives clip coordinate i; inside is -w <= x, y, z <= w.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        planes_[2 * axis] = w + row(axis);
        planes_[2 * axis + 1] = w - row(axis);
    }
    for (glm::vec4& p : planes_) {
        // With a unit normal the dot product in Touches is a distance in world units, comparable
        // with a radius.
        float length = glm::length(glm::vec3(p));
        if (length > 0) p /= length;
    }
}

bool ViewVolume::Touches(const BoundingSphere& world) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), world.centre) + p.w < -world.radius) return false;
    return true;
}

// The reference points into the entry list, so a later call that measures another mesh may move or
// overwrite it.
const BoundingSphere& MeshBoundsCache::Of(const MeshRef& mesh) {
    Entry* free = nullptr;
    for (Entry& e : entries_) {
        if (e.key == mesh.get() && SameOwner(e.mesh, mesh)) return e.bounds;
        // An expired entry is only noted here, since the mesh may still be found further on;
        // reusing it keeps the list from growing.
        if (!free && e.mesh.expired()) free = &e;
    }
    if (!free) free = &entries_.emplace_back();
    *free = {mesh, mesh.get(), BoundsOf(*mesh)};
    return free->bounds;
}

}  // namespace kel
