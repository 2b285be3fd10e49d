#pragma once
// GL buffers of meshes, uploaded on first use and kept while the mesh lives.
// Meshes are immutable once shared, so an entry never goes stale; it is
// found by the mesh's address and checked against a weak reference, so a new
// mesh at a freed one's address is uploaded afresh. A mesh without normals
// gets smooth ones from its triangles.
#include <cstddef>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/Mesh.h"

namespace kel::gl {

struct GlMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    const GlMesh& Get(const MeshRef& mesh);
    // Frees the buffers of meshes nobody holds any more.
    void DropUnused();

    std::size_t Size() const { return entries_.size(); }
    std::size_t Uploads() const { return uploads_; }  // meshes uploaded so far

private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        GlMesh gl;
    };
    std::unordered_map<const Mesh*, Entry> entries_;
    std::size_t uploads_ = 0;
};

}  // namespace kel::gl
