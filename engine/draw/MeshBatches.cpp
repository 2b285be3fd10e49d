/*
 * Groups draws in the manner of a counting sort: the first pass gives each draw a batch and counts
 * members, a running sum turns counts into offsets, and the last pass writes draw indices into
 * place. Draws given nearest first therefore stay nearest first within their batch.
 */
#include "engine/draw/MeshBatches.h"

namespace kel {

bool Mirrors(const glm::mat4& model) { return glm::determinant(glm::mat3(model)) < 0; }

void MeshBatches::Group(const std::vector<MeshDraw>& draws) {
    keys_.clear();
    batchOf_.clear();
    batches.clear();
    for (const MeshDraw& d : draws) {
        Key key{d.mesh.get(), d.material.get(), Mirrors(d.model)};
        // Few batches per frame (one per kind of piece), so a linear search beats a map.
        std::size_t b = 0;
        while (b < keys_.size() && !(keys_[b] == key)) ++b;
        if (b == keys_.size()) {
            keys_.push_back(key);
            batches.push_back({});
        }
        ++batches[b].count;
        batchOf_.push_back(static_cast<std::uint32_t>(b));
    }
    std::size_t next = 0;
    for (MeshBatch& b : batches) {
        b.first = next;
        next += b.count;
        // Restarted as the write cursor of the last pass, which brings it back to the full count.
        // Batches of 3 and 2 draws begin at 0 and 3.
        b.count = 0;
    }
    order.resize(draws.size());
    for (std::size_t i = 0; i < draws.size(); ++i) {
        MeshBatch& b = batches[batchOf_[i]];
        order[b.first + b.count++] = static_cast<std::uint32_t>(i);
    }
}

}  // namespace kel
