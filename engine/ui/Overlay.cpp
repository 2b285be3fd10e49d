/*
 * Collects labels in one shared list stamped with its frame; the first access in a new frame, even
 * a read, clears the old ones.
 */
#include "engine/ui/Overlay.h"

#include "engine/core/FrameStamp.h"

namespace kel::overlay {

namespace {
struct Frame {
    FrameStamp stamp;
    std::vector<LabelCommand> labels;
};
Frame g;

std::vector<LabelCommand>& Current() {
    if (!g.stamp.IsNow()) {
        g.labels.clear();
        g.stamp = FrameStamp::Now();
    }
    return g.labels;
}
}  // namespace

void Label(Rect rect, std::string text, LabelStyle style) {
    Current().push_back({rect, std::move(text), style});
}

// Labels added later in the same frame start a new batch.
std::vector<LabelCommand> TakeCommands() { return std::exchange(Current(), {}); }

const std::vector<LabelCommand>& Commands() { return Current(); }

}  // namespace kel::overlay
