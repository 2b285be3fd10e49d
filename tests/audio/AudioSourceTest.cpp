// One-shot playback through the installed backend.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/HeadlessRunner.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "shared/World.h"

namespace kel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test gets its own world holding one AudioSource, with the recording backend installed where
// a playing one would be, so what was played is read back from its log.
class AudioTest : public ::testing::Test, public gametest::World {
protected:
    AudioTest() : recorder(audio::InstallRecording()) {
        source = CreateObject("sound")->AddComponent<AudioSource>();
    }
    // The backend is installed for the whole process, not for this fixture, so it is taken out
    // before the next test.
    ~AudioTest() override { Service<AudioBackend>::Install(nullptr); }

    // 441 zero samples are enough: the tests compare names and volumes, not sound.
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
    // 0.5 times 4 would be 2, which is cut to 1; the shot before gives 0.5 times 0.5, so 0.25.
    source->PlayOneShot(Clip("b"), 4);
    ASSERT_EQ(recorder.Log().size(), 2u);
    EXPECT_FLOAT_EQ(recorder.Log()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(recorder.Log()[1].volume, 1);
}

// A shot's place and pitch reach the backend as asked, within their ranges;
// one that is no number plays as if not asked.
TEST_F(AudioTest, AShotsPanAndPitchReachTheBackendWithinTheirRanges) {
    struct Case {
        Voicing asked;
        float volume, pan, pitch;  // as played
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{}, 0.5f, 0, 1},
        {{.volume = 0.5f, .pan = -0.25f, .pitch = 1.06f}, 0.25f, -0.25f, 1.06f},
        {{.pan = 3, .pitch = 10}, 0.5f, 1, Voicing::kHighestPitch},
        {{.pan = -3, .pitch = 0}, 0.5f, -1, Voicing::kLowestPitch},
        {{.pan = nan, .pitch = nan}, 0.5f, 0, 1},
    };
    source->volume = 0.5f;
    for (const Case& c : cases) {
        recorder.Clear();
        source->PlayOneShot(Clip("shot"), c.asked);
        ASSERT_EQ(recorder.Log().size(), 1u);
        const RecordingAudioBackend::Played& played = recorder.Log().front();
        EXPECT_FLOAT_EQ(played.volume, c.volume);
        EXPECT_FLOAT_EQ(played.pan, c.pan);
        EXPECT_FLOAT_EQ(played.pitch, c.pitch);
    }
}

TEST_F(AudioTest, SilentCasesAreNoErrors) {
    source->PlayOneShot(nullptr);  // a slot past the end of a clip list
    source->mute = true;
    source->PlayOneShot(Clip("muted"));
    // Unmuted first, so that being inactive is the only reason left for silence.
    source->mute = false;
    source->Object().SetActive(false);
    source->PlayOneShot(Clip("inactive"));
    EXPECT_THAT(recorder.ClipNames(), IsEmpty());

    // Active again, so only the missing backend can silence the next shot. The log is read before
    // this, as recorder refers to the backend taken out here.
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

// What a tester compares with what was heard: each clip is said as it is
// handed on, and the wrapped backend plays it as asked and pauses with it.
TEST_F(AudioTest, TheLoggingBackendSaysEachClipAndHandsItOnWithItsPause) {
    auto wrapped = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend& inner = *wrapped;
    Service<AudioBackend>::Install(std::make_unique<LoggingAudioBackend>(std::move(wrapped)));
    LogCapture log;
    source->PlayOneShot(Clip("bounce"), Voicing{.pan = -0.5f});
    source->PlayOneShot(Clip("coin"));
    Service<AudioBackend>::Get()->SetPaused(true);
    EXPECT_THAT(log.Infos(), ElementsAre("sound: bounce", "sound: coin"));
    EXPECT_THAT(inner.ClipNames(), ElementsAre("bounce", "coin"));
    EXPECT_FLOAT_EQ(inner.Log()[0].pan, -0.5f);
    EXPECT_TRUE(inner.Paused());
}

}  // namespace
}  // namespace kel
