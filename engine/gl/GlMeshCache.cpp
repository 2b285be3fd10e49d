#include "engine/gl/GlMeshCache.h"

#include <vector>

#include <glm/glm.hpp>

namespace kel::gl {

namespace {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// The cross products are added unnormalized: their length is twice the triangle's area, so larger
// faces pull a shared normal harder. A right triangle with legs 2 and 3 adds a vector of length 6,
// one with legs 1 and 1 a vector of length 1. Vertices are joined by index alone, so two at the
// same position keep separate normals.
std::vector<glm::vec3> SmoothNormals(const Mesh& mesh) {
    std::vector<glm::vec3> normals(mesh.positions.size(), glm::vec3(0));
    // Leftover indices that make no whole triangle are ignored: with 7, i takes 0 and 3 and stops.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= normals.size() || b >= normals.size() || c >= normals.size()) continue;
        glm::vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    // A vertex in no triangle, or whose faces cancel out, has a zero sum; normalizing that would
    // give NaN, so it points up instead.
    for (glm::vec3& n : normals) n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
    return normals;
}

// A mesh's own triangles, each vertex with its normal (smooth ones made
// when it has none) and texture coordinate.
void Triangles(const Mesh& mesh, std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) {
    // Normals count only when there is one per position; a partial array is ignored as a whole.
    bool hasNormals = mesh.normals.size() == mesh.positions.size();
    std::vector<glm::vec3> computed = hasNormals ? std::vector<glm::vec3>{} : SmoothNormals(mesh);
    const std::vector<glm::vec3>& normals = hasNormals ? mesh.normals : computed;
    bool hasUvs = mesh.uvs.size() == mesh.positions.size();
    vertices.resize(mesh.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {mesh.positions[i], normals[i], hasUvs ? mesh.uvs[i] : glm::vec2(0)};
    // Indices past the vertices would read outside the buffer: drop their triangles.
    indices.reserve(mesh.indices.size());
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        if (mesh.indices[i] < vertices.size() && mesh.indices[i + 1] < vertices.size() &&
            mesh.indices[i + 2] < vertices.size())
            indices.insert(indices.end(), mesh.indices.begin() + static_cast<long>(i),
                           mesh.indices.begin() + static_cast<long>(i) + 3);
}

// An upright cylinder is one quad (GlShaders.cpp): corners (side, end), two
// triangles clockwise on screen, as front faces are here.
void CylinderQuad(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) {
    for (glm::vec2 corner : {glm::vec2(-1, 0), glm::vec2(-1, 1), glm::vec2(1, 1), glm::vec2(1, 0)})
        vertices.push_back({{corner, 0}, glm::vec3(0), glm::vec2(0)});
    indices = {0, 1, 2, 0, 2, 3};
}

GlMesh Upload(const Mesh& mesh) {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    if (mesh.cylinder)
        CylinderQuad(vertices, indices);
    else
        Triangles(mesh, vertices, indices);

    GlMesh gl;
    gl.indexCount = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &gl.vertexArray);
    glBindVertexArray(gl.vertexArray);
    glGenBuffers(1, &gl.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &gl.indexBuffer);
    // This binding is stored in the bound vertex array, so that array has to be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    return gl;
}

void Free(GlMesh& gl) {
    glDeleteBuffers(1, &gl.vertexBuffer);
    glDeleteBuffers(1, &gl.indexBuffer);
    glDeleteVertexArrays(1, &gl.vertexArray);
    gl = {};
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [key, entry] : entries_) Free(entry.gl);
}

// The mesh must not be null. The reference stays good while other meshes are added, until this
// entry is erased.
const GlMesh& GlMeshCache::Get(const MeshRef& mesh) {
    auto it = entries_.find(mesh.get());
    if (it != entries_.end()) {
        // An expired entry locks to null, which never equals a live mesh.
        if (it->second.mesh.lock() == mesh) return it->second.gl;
        Free(it->second.gl);  // a freed mesh's address, now someone else's
        entries_.erase(it);
    }
    ++uploads_;
    return entries_.emplace(mesh.get(), Entry{mesh, Upload(*mesh)}).first->second.gl;
}

void GlMeshCache::DropUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second.gl);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace kel::gl
