#include "engine/physics/ChainStamp.h"

#include "engine/core/SceneObject.h"

namespace kel {

ChainChange ChainStamp::Update(const SceneObject& object) {
    // Any change along the chain raises the object's world version: when it
    // stands, nothing moved and no parent changed.
    std::uint32_t worldVersion = object.transform.WorldVersion();
    if (!links_.empty() && worldVersion == worldVersion_) return ChainChange::None;
    worldVersion_ = worldVersion;
    return Walk(object, nullptr);
}

ChainChange ChainStamp::Update(const SceneObject& object, const SceneObject& top) {
    // The world version moves with `top` too: only the links below it tell.
    // Most often the object sits right under `top` and has not moved.
    if (links_.size() == 1 && belowTop_ && links_[0].object == &object && object.Parent() == &top &&
        links_[0].version == object.transform.Version())
        return ChainChange::None;
    return Walk(object, &top);
}

ChainChange ChainStamp::Walk(const SceneObject& object, const SceneObject* top) {
    ChainChange change = links_.empty() ? ChainChange::Reparented : ChainChange::None;
    std::size_t depth = 0;
    const SceneObject* o = &object;
    for (; o && o != top; o = o->Parent(), ++depth) {
        Link now{o, o->transform.Version()};
        if (depth == links_.size()) {
            links_.push_back(now);
            change = ChainChange::Reparented;
        } else if (links_[depth].object != now.object) {
            links_[depth] = now;
            change = ChainChange::Reparented;
        } else if (links_[depth].version != now.version) {
            links_[depth].version = now.version;
            if (change == ChainChange::None) change = ChainChange::Moved;
        }
    }
    if (depth != links_.size()) {
        links_.resize(depth);
        change = ChainChange::Reparented;
    }
    bool belowTop = o && o == top;
    if (top && belowTop != belowTop_) change = ChainChange::Reparented;
    belowTop_ = belowTop;
    return change;
}

}  // namespace kel
