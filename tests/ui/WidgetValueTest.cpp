// Values that widgets keep inside their range whatever they are given.
#include <limits>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace kel::testing {
namespace {

// NaN compares false with every number, so a clamp built from plain comparisons can let it
// through. Both suites below pass it in and expect the low end of the range back.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One row per input: `given` goes to the setter, `kept` is what the getter must return.
struct ClampCase {
    float given;
    float kept;
};

// The fixture is built anew for each row, so no fill amount carries over from one case to the
// next.
class FillAmountClamp : public UiTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(FillAmountClamp, StaysBetweenZeroAndOne) {
    auto* image = CreateObject("ring")->AddComponent<Image>();
    image->SetFillAmount(GetParam().given);
    EXPECT_FLOAT_EQ(image->FillAmount(), GetParam().kept);
}

// The revive countdown writes (count - cust) / 5, which runs past both ends.
INSTANTIATE_TEST_SUITE_P(Amounts, FillAmountClamp,
                         ::testing::Values(ClampCase{1.2f, 1}, ClampCase{1, 1}, ClampCase{0.4f, 0.4f},
                                           ClampCase{0, 0}, ClampCase{-0.2f, 0}, ClampCase{kInf, 1},
                                           ClampCase{-kInf, 0}, ClampCase{kNaN, 0}));

// `kept` is in the slider's own units, `fill` is its share of the range, (kept - min) / (max -
// min): 3 in 2..4 gives 0.5.
struct SliderCase {
    float min, max, given, kept, fill;
};

class SliderClamp : public UiTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderClamp, ValueAndFillFollowTheRange) {
    const SliderCase& c = GetParam();
    SceneObject* obj = CreateObject("slider");
    auto* slider = obj->AddComponent<Slider>();
    // The fill and both limits are set before SetValue, and no frame is stepped before the checks,
    // so the anchors must already be right when read.
    slider->fillRect = CreateObject("fill", obj)->AddComponent<RectTransform>();
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->SetValue(c.given);
    EXPECT_FLOAT_EQ(slider->Value(), c.kept);
    EXPECT_FLOAT_EQ(slider->fillRect->AnchorMax().x, c.fill);
    EXPECT_FLOAT_EQ(slider->fillRect->AnchorMin().x, 0);
}

// The 5..5 row has a range of no width, where the share would be 0 / 0; the fill is expected to be
// 0 there.
INSTANTIATE_TEST_SUITE_P(Values, SliderClamp,
                         ::testing::Values(SliderCase{0, 1, 16.0f / 15, 1, 1}, SliderCase{0, 1, 0.25f, 0.25f, 0.25f},
                                           SliderCase{0, 1, -3, 0, 0}, SliderCase{0, 1, kNaN, 0, 0},
                                           SliderCase{2, 4, 3, 3, 0.5f}, SliderCase{2, 4, 10, 4, 1},
                                           SliderCase{2, 4, 0, 2, 0}, SliderCase{5, 5, 9, 5, 0}));

TEST_F(UiTest, SliderNarrowedAfterwardsReadsInsideTheNewRange) {
    auto* slider = CreateObject("slider")->AddComponent<Slider>();
    slider->SetValue(0.8f);
    // No SetValue follows, so the 0.8 set earlier must read as 0.5 under the new limit, and 0.5 of
    // 0..0.5 is a full 1.
    slider->maxValue = 0.5f;
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1);
}

TEST_F(UiTest, SliderReportsOnlyRealChanges) {
    auto* slider = CreateObject("slider")->AddComponent<Slider>();
    std::vector<float> seen;
    // Listeners get the clamped value, not the one passed in, so four calls leave two entries.
    slider->onValueChanged.Add(nullptr, [&](float v) { seen.push_back(v); });
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValue(2);  // clamps to 1
    slider->SetValue(3);  // still 1: no change
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1}));
}

TEST_F(UiTest, NativeSizeFollowsTheOverrideSprite) {
    SceneObject* obj = CreateObject("flag");
    auto* rt = obj->AddComponent<RectTransform>();
    auto* image = obj->AddComponent<Image>();
    // The two textures differ in both width and height, so the resulting size shows which sprite
    // was measured.
    image->sprite = MakeSprite(SolidTexture("start_en", 4, 2, {1, 1, 1, 1}));
    image->overrideSprite = MakeSprite(SolidTexture("start_cn", 8, 3, {1, 1, 1, 1}));
    image->SetNativeSize();
    EXPECT_EQ(rt->SizeDelta(), glm::vec2(8, 3));
    EXPECT_EQ(image->sprite->name, "start_en");  // its own sprite stays assigned
}

}  // namespace
}  // namespace kel::testing
