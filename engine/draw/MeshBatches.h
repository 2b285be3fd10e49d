#pragma once
// Opaque mesh draws grouped for instancing: draws that share a mesh, a
// material and a winding (a mirroring model turns it round) become one batch,
// drawn in one call. Batches come in the order of their nearest member and
// keep their members nearest first, so a pass still fills front to back as
// far as grouping allows. Pure data, so headless tests check it; the lists
// keep their capacity, so a steady frame groups without allocating.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/draw/DrawList.h"

namespace kel {

struct MeshBatch {
    std::size_t first = 0;  // into MeshBatches::order
    std::size_t count = 0;
};

class MeshBatches {
public:
    void Group(const std::vector<MeshDraw>& draws);

    std::vector<MeshBatch> batches;
    std::vector<std::uint32_t> order;  // indices into the grouped draws, batch after batch

private:
    struct Key {
        const Mesh* mesh;
        const Material* material;
        bool mirrored;
        friend bool operator==(const Key&, const Key&) = default;
    };
    std::vector<Key> keys_;
    std::vector<std::uint32_t> batchOf_;
};

// A model matrix that mirrors (negative determinant) turns the winding round.
bool Mirrors(const glm::mat4& model);

}  // namespace kel
