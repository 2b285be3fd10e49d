// The frame-time readout: what it draws, how it smooths, and the one instance.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Overlay.h"
#include "src/ui/FrameTimeReadout.h"
#include "tests/presentation/PresentationWorld.h"

namespace presentationtest {
namespace {

// Scenes holding one readout, with its status as the scene sets it.
void RegisterReadoutScenes() {
    // The setup function runs later, when the scene is loaded, so it captures status by value; the
    // loop variable is gone by then.
    for (bool status : {true, false})
        kel::scenes::Register(status ? "readout-on" : "readout-off", [status](kel::Scene& scene) {
            scene.CreateObject("Readout")->AddComponent<FrameTimeReadout>()->status = status;
        });
}

class FrameTimeReadoutTest : public PresentationWorld {
protected:
    FrameTimeReadoutTest() { RegisterReadoutScenes(); }
    // Instance is static and outlives the test. Left set, it would make the next test's readout
    // look like a second one, which gives way to the first.
    ~FrameTimeReadoutTest() override { FrameTimeReadout::Instance = nullptr; }

    // The readout labels drawn in the last frame.
    static std::vector<kel::overlay::LabelCommand> Labels() { return kel::overlay::Commands(); }
};

TEST_F(FrameTimeReadoutTest, ASteady60FramesASecondReadsAbout16Point7Ms) {
    engine->LoadSceneNow("readout-on");
    // The value is smoothed over frames, so it needs many equal ones to settle before the exact
    // text and the narrow tolerance hold.
    Step(200);
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "16.7 ms (60 fps)");
    EXPECT_NEAR(FrameTimeReadout::Instance->SmoothedDeltaTime(), 1.0f / 60.0f, 1e-4f);
}

TEST_F(FrameTimeReadoutTest, OnA1280PixelHighScreenTheFontIs76AndTheLabel25PixelsHigh) {
    kel::Screen::SetSize(720, 1280);
    engine->LoadSceneNow("readout-on");
    Step();
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].style.fontSize, 76);
    // The label spans the screen's width from the top left corner. Its height of 25 is less than
    // the font size of 76, so the two are pinned separately.
    EXPECT_EQ(labels[0].rect, (kel::Rect{0, 0, 720, 25}));
    EXPECT_EQ(labels[0].style.alignment, kel::Alignment::UpperLeft);
    EXPECT_EQ(labels[0].style.color, (kel::Color{0, 0, 0.5f, 1}));
}

TEST_F(FrameTimeReadoutTest, KeepsMeasuringWhileTheGameIsPaused) {
    engine->LoadSceneNow("readout-on");
    // At scale 0 scaled time stands still, so a reading of 33.3 ms below shows that the readout
    // measures unscaled time.
    kel::Time::SetTimeScale(0);
    // A second runner drives the same engine with frames of 1/30 s.
    kel::HeadlessRunner slow(*engine, 1.0f / 30.0f);
    slow.Step(200);
    EXPECT_EQ(Labels().at(0).text, "33.3 ms (30 fps)");
    // The time scale is global, so it is put back for whatever runs next.
    kel::Time::SetTimeScale(1);
}

TEST_F(FrameTimeReadoutTest, ALaterSceneBringingASecondOneLosesItAndTheFirstKeepsDrawing) {
    engine->LoadSceneNow("readout-on");
    Step();
    FrameTimeReadout* first = FrameTimeReadout::Instance;
    ASSERT_NE(first, nullptr);
    EXPECT_NE(engine->KeepAliveScene().FindRoot("Readout"), nullptr) << "kept for the whole run";
    engine->LoadSceneNow("readout-on");  // replaces the loaded scenes; the kept one stays
    Step();
    // With two frames run, even a removal put off to a frame's end has taken effect before the
    // checks.
    Step();
    EXPECT_EQ(FrameTimeReadout::Instance, first);
    EXPECT_EQ(Labels().size(), 1u);
    EXPECT_TRUE(engine->ActiveScene()->Roots().empty()) << "the newcomer took its own object away";
}

TEST_F(FrameTimeReadoutTest, WithStatusOffNothingIsDrawnOrKeptButTheTargetRateIsStill600) {
    // Starting from another rate proves that loading the scene sets 600; it is read before any
    // frame runs.
    kel::Time::SetTargetFrameRate(60);
    engine->LoadSceneNow("readout-off");
    EXPECT_EQ(kel::Time::TargetFrameRate(), 600);
    Step(10);
    EXPECT_TRUE(Labels().empty());
    EXPECT_EQ(FrameTimeReadout::Instance, nullptr);
    EXPECT_EQ(engine->KeepAliveScene().FindRoot("Readout"), nullptr);
    kel::SceneObject* obj = engine->ActiveScene()->FindRoot("Readout");
    ASSERT_NE(obj, nullptr);
    // Ten frames have run, so a value of 0 means that the readout takes no measurements while its
    // status is off.
    EXPECT_EQ(obj->GetComponent<FrameTimeReadout>()->SmoothedDeltaTime(), 0.0f);
}

TEST(FrameTimeReadoutText, OneDecimalOfMillisecondsAndWholeFramesASecond) {
    struct Case {
        float deltaTime;
        const char* text;
    };
    // The milliseconds are the delta times 1000 and the rate is its inverse: 1/45 s is 22.22 ms,
    // shown as 22.2, at 45 fps. Zero has no inverse, so dashes take the place of the rate.
    const Case cases[] = {{1.0f / 60.0f, "16.7 ms (60 fps)"},
                          {0.02f, "20.0 ms (50 fps)"},
                          {0.1f, "100.0 ms (10 fps)"},
                          {1.0f / 45.0f, "22.2 ms (45 fps)"},
                          {0.0f, "0.0 ms (-- fps)"}};      // nothing measured yet
    for (const Case& c : cases) EXPECT_EQ(FrameTimeReadout::ReadoutText(c.deltaTime), c.text) << c.deltaTime;
}

}  // namespace
}  // namespace presentationtest
