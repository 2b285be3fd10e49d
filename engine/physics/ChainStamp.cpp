#include "engine/physics/ChainStamp.h"

#include "engine/core/SceneObject.h"

namespace kel {

ChainChange ChainStamp::Update(const SceneObject& object) {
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
