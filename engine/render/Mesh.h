#pragma once
// Triangle mesh data: positions, normals and texture coordinates per vertex,
// three indices per triangle. Immutable once shared (std::shared_ptr<const
// Mesh>), so the GL backend caches its upload by pointer.
//
// A mesh may also say that it stands for an upright cylinder (`cylinder`): on
// its Y axis, `radius` wide, from `bottom` to `top`, closed at both ends. The
// GL renderer then draws one quad turned to face the camera and works out
// the cylinder per pixel: its round shade, its outline and ends, and its
// depth, so whatever crosses it meets it where the round surface is. Exact
// for an orthographic camera (the tower's), for an unmirrored transform;
// the triangles stay for bounds and for anything else that reads the mesh.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kel {

struct UprightCylinder {
    float radius = 1;
    float bottom = 0, top = 1;
};

struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // empty or one per position
    std::vector<glm::vec2> uvs;      // empty or one per position
    std::vector<std::uint32_t> indices;
    std::optional<UprightCylinder> cylinder;  // drawn per pixel from a quad (above)

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace kel
