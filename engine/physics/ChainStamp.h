#pragma once
// Remembers the transform versions along an object's parent chain, so the
// physics world can tell without any matrix work whether an object's world
// placement may have changed since it last looked, and whether its line of
// parents did.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kel {

class SceneObject;

enum class ChainChange { None, Moved, Reparented };

class ChainStamp {
public:
    // Room for a chain this deep from the start, so the first look, often in
    // the middle of play, allocates nothing.
    static constexpr std::size_t kDepthAhead = 8;
    ChainStamp() { links_.reserve(kDepthAhead); }

    // What changed from `object` up to its root since the last call
    // (Reparented on the first); records what it saw.
    ChainChange Update(const SceneObject& object);
    // The same from `object` up to `top`, which is left out: how `object`
    // lies within `top`. No longer below `top` counts as Reparented (and the
    // chain is then followed to the root).
    ChainChange Update(const SceneObject& object, const SceneObject& top);
    void Forget() { links_.clear(); }

private:
    ChainChange Walk(const SceneObject& object, const SceneObject* top);

    struct Link {
        const SceneObject* object;
        std::uint32_t version;
    };
    std::vector<Link> links_;
    std::uint32_t worldVersion_ = 0;  // the object's, at the last call
    bool belowTop_ = false;           // the last walk met its top
};

}  // namespace kel
