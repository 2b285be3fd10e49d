#include "engine/physics/ChainStamp.h"

#include "engine/core/SceneObject.h"

namespace kel {

ChainChange ChainStamp::Update(const SceneObject& object) {
    // Any change along the chain raises the object's world version: when it
    // stands, nothing moved and no parent changed.
    std::uint32_t worldVersion = object.transform.WorldVersion();
    if (!links_.empty() && worldVersion == worldVersion_) return ChainChange::None;
    worldVersion_ = worldVersion;
    ChainChange change = links_.empty() ? ChainChange::Reparented : ChainChange::None;
    std::size_t depth = 0;
    for (const SceneObject* o = &object; o; o = o->Parent(), ++depth) {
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
    return change;
}

}  // namespace kel
