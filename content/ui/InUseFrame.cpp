#include "content/ui/InUseFrame.h"

#include <charconv>
#include <string>

#include "engine/core/Instance.h"
#include "engine/core/SceneObject.h"
#include "src/data/TGameData.h"

namespace content {

void InUseFrame::LateUpdate() {
    if (!frame) return;
    const std::string& name = Object().name;
    int id = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
    const TGameData* data = kel::InstanceOf<TGameData>();
    bool inUse = ec == std::errc() && end == name.data() + name.size() && data && data->TSelectBall() == id;
    if (frame->ActiveSelf() != inUse) frame->SetActive(inUse);
}

}  // namespace content
