#pragma once
// Triangle mesh data: positions, normals and texture coordinates per vertex,
// three indices per triangle. Immutable once shared (std::shared_ptr<const
// Mesh>), so the GL backend caches its upload by pointer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kel {

struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // empty or one per position
    std::vector<glm::vec2> uvs;      // empty or one per position
    std::vector<std::uint32_t> indices;

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace kel
