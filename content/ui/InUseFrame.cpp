#include "content/ui/InUseFrame.h"

#include <charconv>
#include <string>

#include "engine/core/Instance.h"
#include "engine/core/SceneObject.h"
#include "src/data/TGameData.h"

namespace content {

// The item is named before it first runs, and keeps its name.
void InUseFrame::Start() {
    const std::string& name = Object().name;
    int id = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
    ball_ = ec == std::errc() && end == name.data() + name.size() ? id : -1;
}

void InUseFrame::LateUpdate() {
    if (!frame) return;
    const TGameData* data = kel::InstanceOf<TGameData>();
    bool inUse = ball_ >= 0 && data && data->TSelectBall() == ball_;
    if (frame->ActiveSelf() != inUse) frame->SetActive(inUse);
}

}  // namespace content
