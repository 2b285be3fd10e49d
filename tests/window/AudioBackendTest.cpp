// The SDL_mixer backend on SDL's dummy driver (mixes for real, plays nowhere)
// and without any device.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/sdl/SdlMixerBackend.h"
#include "engine/core/Log.h"

namespace kel {
namespace {

// Sets an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds, int rate = 22050) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>((i % 50) * 400 - 10000);
    return MakeClip(name, std::move(samples), rate);
}

TEST(SdlMixerBackend, OneShotsOverlapAndEachClipIsConvertedOnce) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    LogCapture log;
    SdlMixerBackend backend;
    ASSERT_TRUE(backend.HasDevice()) << "dummy driver";
    auto bounce = Tone("bounce", 2), coin = Tone("coin", 2);
    backend.Play(bounce, 1);
    backend.Play(bounce, 0.5f);
    backend.Play(coin, 1);
    EXPECT_EQ(backend.PlayingChannels(), 3);
    EXPECT_EQ(backend.Conversions(), 2u);
    EXPECT_EQ(backend.CachedChunks(), 2u);
    EXPECT_TRUE(log.Errors().empty());
}

TEST(SdlMixerBackend, AFullMixerLetsTheOldestSoundGo) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SdlMixerBackend backend;
    ASSERT_TRUE(backend.HasDevice());
    auto clip = Tone("break", 3);
    for (int i = 0; i < SdlMixerBackend::kChannels + 4; ++i) backend.Play(clip, 1);
    EXPECT_EQ(backend.PlayingChannels(), SdlMixerBackend::kChannels);
}

TEST(SdlMixerBackend, AClipNobodyHoldsLeavesTheCacheAndAFreshOneIsConverted) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SdlMixerBackend backend;
    ASSERT_TRUE(backend.HasDevice());
    backend.Play(Tone("first", 1), 1);  // playing, then nobody holds it
    auto second = Tone("second", 1);
    backend.Play(second, 1);
    EXPECT_EQ(backend.CachedChunks(), 1u);
    EXPECT_EQ(backend.Conversions(), 2u);
}

TEST(SdlMixerBackend, BrokenClipsWriteOneErrorAndStaySilent) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    LogCapture log;
    SdlMixerBackend backend;
    ASSERT_TRUE(backend.HasDevice());
    auto missing = ClipFromFile("missing", "/nonexistent/kelvorin/missing.wav");
    backend.Play(missing, 1);
    backend.Play(missing, 1);
    backend.Play(nullptr, 1);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(backend.PlayingChannels(), 0);
}

TEST(SdlMixerBackend, NoDeviceIsOneLogLineAndSilentPlay) {
    ScopedEnv driver("SDL_AUDIODRIVER", "kelvorin-no-such-driver");
    LogCapture log;
    SdlMixerBackend backend;
    EXPECT_FALSE(backend.HasDevice());
    backend.Play(Tone("bounce", 1), 1);
    EXPECT_EQ(backend.PlayingChannels(), 0);
    EXPECT_EQ(log.Infos().size(), 1u);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.ContainsPrefix("audio: no sound device"));
}

}  // namespace
}  // namespace kel
