// One-shot playback through the installed backend.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/HeadlessRunner.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "shared/World.h"

namespace kel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AudioTest : public ::testing::Test, public gametest::World {
protected:
    AudioTest() : recorder(audio::InstallRecording()) {
        source = CreateObject("sound")->AddComponent<AudioSource>();
    }
    ~AudioTest() override { Service<AudioBackend>::Install(nullptr); }

    std::shared_ptr<AudioClip> Clip(const char* name) { return MakeClip(name, std::vector<std::int16_t>(441)); }

    RecordingAudioBackend& recorder;
    AudioSource* source;
};

TEST_F(AudioTest, OneShotsReachTheBackendInOrderAndMayOverlap) {
    auto bounce = Clip("bounce"), crack = Clip("crack");
    source->PlayOneShot(bounce);
    source->PlayOneShot(crack);
    source->PlayOneShot(bounce);
    EXPECT_THAT(recorder.ClipNames(), ElementsAre("bounce", "crack", "bounce"));
}

TEST_F(AudioTest, VolumeIsTheSourcesTimesTheShotsKeptWithinOne) {
    source->volume = 0.5f;
    source->PlayOneShot(Clip("a"), 0.5f);
    source->PlayOneShot(Clip("b"), 4);
    ASSERT_EQ(recorder.Log().size(), 2u);
    EXPECT_FLOAT_EQ(recorder.Log()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(recorder.Log()[1].volume, 1);
}

TEST_F(AudioTest, SilentCasesAreNoErrors) {
    source->PlayOneShot(nullptr);  // a slot past the end of a clip list
    source->mute = true;
    source->PlayOneShot(Clip("muted"));
    source->mute = false;
    source->Object().SetActive(false);
    source->PlayOneShot(Clip("inactive"));
    EXPECT_THAT(recorder.ClipNames(), IsEmpty());

    source->Object().SetActive(true);
    Service<AudioBackend>::Install(nullptr);
    source->PlayOneShot(Clip("nowhere"));  // no backend: nothing, and no failure
    EXPECT_EQ(Service<AudioBackend>::Get(), nullptr);
}

TEST_F(AudioTest, PlayOnEnableStartsTheClipEachTimeItIsShown) {
    source->clip = Clip("jingle");
    source->playOnEnable = true;
    source->Object().SetActive(false);
    source->Object().SetActive(true);
    source->Object().SetActive(false);
    source->Object().SetActive(true);
    EXPECT_THAT(recorder.ClipNames(), ElementsAre("jingle", "jingle"));
}

}  // namespace
}  // namespace kel
