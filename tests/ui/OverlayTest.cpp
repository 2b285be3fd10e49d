// Immediate-mode labels: what one frame's overlay phase draws, and nothing
// left over from earlier frames.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Overlay.h"

namespace kel::testing {
namespace {

class Readout final : public Behaviour {
public:
    bool draw = true;
    int frame = 0;
    void OnOverlay() override {
        ++frame;
        if (draw) overlay::Label({0, 0, 720, 25}, "frame " + std::to_string(frame), {76, {0, 0, 0.5f, 1}});
    }
};

TEST_F(UiTest, OverlayHoldsOnlyTheCurrentFramesLabels) {
    auto* readout = CreateObject("readout")->AddComponent<Readout>();
    runner->Step();
    auto first = overlay::TakeCommands();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].text, "frame 1");
    EXPECT_EQ(first[0].rect, (Rect{0, 0, 720, 25}));
    EXPECT_EQ(first[0].style.fontSize, 76);
    EXPECT_EQ(first[0].style.color, (Color{0, 0, 0.5f, 1}));
    EXPECT_TRUE(overlay::TakeCommands().empty());  // taken

    runner->Step(3);  // never taken: still only the last frame's label
    ASSERT_EQ(overlay::Commands().size(), 1u);
    EXPECT_EQ(overlay::Commands()[0].text, "frame 4");

    readout->draw = false;
    runner->Step();
    EXPECT_TRUE(overlay::TakeCommands().empty());
}

}  // namespace
}  // namespace kel::testing
