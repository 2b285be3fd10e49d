// The SDL audio backend on SDL's dummy driver (mixes for real, plays nowhere)
// and without any device.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Log.h"

namespace kel {
namespace {

// Sets an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because the pointer getenv returns may go stale
        // once setenv changes the variable.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    // A variable that was unset before is removed again rather than left empty. Locals die in
    // reverse order, so a ScopedEnv declared above a backend keeps its value until that backend is
    // gone.
    ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds, int rate = 22050) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    // A sawtooth repeating every 50 samples, from -10000 up to 49 * 400 - 10000 = 9600. At 22050
    // Hz that is 441 Hz.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>((i % 50) * 400 - 10000);
    return MakeClip(name, std::move(samples), rate);
}

TEST(SdlAudioBackend, OneShotsOverlapAndEachClipIsConvertedOnce) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    LogCapture log;
    SdlAudioBackend backend;
    ASSERT_TRUE(backend.HasDevice()) << "dummy driver";
    auto bounce = Tone("bounce", 2), coin = Tone("coin", 2);
    // A clip that holds no samples is read when first played, and only then.
    auto chime = MakeClip("chime", {});
    int reads = 0;
    chime->readSamples = [&reads, tone = Tone("chime", 2)] {
        ++reads;
        return tone->samples;
    };
    backend.Play(bounce, {});
    backend.Play(bounce, {.volume = 0.5f});
    backend.Play(coin, {});
    backend.Play(chime, {});
    backend.Play(chime, {});
    EXPECT_EQ(backend.PlayingChannels(), 5);
    EXPECT_EQ(backend.Conversions(), 3u);
    EXPECT_EQ(backend.CachedChunks(), 3u);
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(log.Errors().empty());
}

TEST(SdlAudioBackend, AFullMixerLetsTheOldestSoundGo) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SdlAudioBackend backend;
    ASSERT_TRUE(backend.HasDevice());
    auto clip = Tone("break", 3);
    for (int i = 0; i < SdlAudioBackend::kChannels + 4; ++i) backend.Play(clip, {});
    EXPECT_EQ(backend.PlayingChannels(), SdlAudioBackend::kChannels);
}

TEST(SdlAudioBackend, AClipNobodyHoldsLeavesTheCacheAndAFreshOneIsConverted) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SdlAudioBackend backend;
    ASSERT_TRUE(backend.HasDevice());
    backend.Play(Tone("first", 1), {});  // playing, then nobody holds it
    auto second = Tone("second", 1);
    backend.Play(second, {});
    EXPECT_EQ(backend.CachedChunks(), 1u);
    EXPECT_EQ(backend.Conversions(), 2u);
}

TEST(SdlAudioBackend, BrokenClipsWriteOneErrorAndStaySilent) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    LogCapture log;
    SdlAudioBackend backend;
    ASSERT_TRUE(backend.HasDevice());
    auto missing = ClipFromFile("missing", "/nonexistent/kelvorin/missing.wav");
    auto unreadable = MakeClip("unreadable", {});
    unreadable->readSamples = [] { return std::vector<std::int16_t>{}; };
    for (const auto& clip : {missing, unreadable}) {
        backend.Play(clip, {});
        backend.Play(clip, {});
    }
    backend.Play(nullptr, {});
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(backend.PlayingChannels(), 0);
}

// A bell-like tone as loud as the game's chimes (peak 0.6 of full scale).
std::shared_ptr<AudioClip> Chime(const std::string& name, float hz, int rate = 44100) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(0.7f * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        // Starts near 0.6 * 32767 = 19660 and falls to 1/e of that every 0.32 s, leaving about a
        // ninth at the 0.7 s end.
        samples[i] = static_cast<std::int16_t>(0.6f * 32767.0f * std::exp(-t / 0.32f) * std::sin(6.2831853f * hz * t));
    }
    return MakeClip(name, std::move(samples), rate);
}

// What a speaker would get: SDL's disk driver writes the mix to a file in
// real time. `play` starts sounds on a fresh backend, which lives until they
// have ended; the samples come back interleaved, two channels.
std::vector<std::int16_t> DiskMix(const std::function<void(SdlAudioBackend&)>& play) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kel-audio-XXXXXX").string();
    const std::string dir = ::mkdtemp(pattern.data());
    const std::string out = dir + "/mix.raw";
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", out.c_str());
        SdlAudioBackend backend;
        EXPECT_TRUE(backend.HasDevice()) << "disk driver";
        play(backend);
        for (int i = 0; i < 200 && backend.PlayingChannels() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove_all(dir);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

TEST(SdlAudioBackend, OverlappingChimesNeverClip) {
    std::vector<std::int16_t> mix = DiskMix([](SdlAudioBackend& backend) {
        std::vector<std::shared_ptr<AudioClip>> chimes;
        for (int i = 0; i < 8; ++i) chimes.push_back(Chime("break" + std::to_string(i), 523.25f * std::pow(2.0f, i / 12.0f)));
        for (const auto& chime : chimes) {
            backend.Play(chime, {});
            std::this_thread::sleep_for(std::chrono::milliseconds(16));  // one frame apart
        }
    });
    ASSERT_GT(mix.size(), 44100u);
    int peak = 0;
    for (std::int16_t sample : mix) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    EXPECT_GT(peak, 16000) << "the chimes were not heard at their own loudness";
    EXPECT_LT(peak, 32767) << "the mix clipped";
}

// A pan turns the far side down (the middle keeps both whole); a pitch reads
// the clip faster or slower, so it lasts that much less or more.
TEST(SdlAudioBackend, APanTurnsTheFarSideDownAndAPitchChangesTheLength) {
    struct Case {
        Voicing voicing;
        float left, right;  // each side's level, of the clip's own
        float seconds;
    };
    const Case cases[] = {
        {{}, 1, 1, 0.1f},
        {{.pan = 0.5f}, 0.5f, 1, 0.1f},
        {{.pan = -1}, 1, 0, 0.1f},
        {{.pitch = 2}, 1, 1, 0.05f},
        {{.pitch = 0.8f}, 1, 1, 0.125f},
        {{.volume = 0.5f, .pan = -0.25f, .pitch = 1.25f}, 0.5f, 0.375f, 0.08f},
    };
    auto clip = Chime("tone", 440);
    clip->samples.resize(4410);  // 0.1 s of the tone, cut where it is loud: the span is easy to find
    double own = 0;
    for (std::int16_t v : clip->samples) own += double(v) * v;
    own = std::sqrt(own / static_cast<double>(clip->samples.size()));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pan " << c.voicing.pan << " pitch " << c.voicing.pitch);
        std::vector<std::int16_t> mix = DiskMix([&](SdlAudioBackend& backend) { backend.Play(clip, c.voicing); });
        std::size_t first = mix.size(), last = 0;
        for (std::size_t i = 0; i < mix.size(); ++i)
            if (std::abs(static_cast<int>(mix[i])) > 300) first = std::min(first, i / 2), last = i / 2;
        ASSERT_LT(first, last) << "nothing was heard";
        double energy[2] = {};
        for (std::size_t f = first; f <= last; ++f)
            for (int side = 0; side < 2; ++side) energy[side] += double(mix[f * 2 + side]) * mix[f * 2 + side];
        const double frames = static_cast<double>(last - first + 1);
        EXPECT_NEAR(frames / 44100.0, c.seconds, 0.002);
        EXPECT_NEAR(std::sqrt(energy[0] / frames) / own, c.left, 0.03) << "left";
        EXPECT_NEAR(std::sqrt(energy[1] / frames) / own, c.right, 0.03) << "right";
    }
}

// Playing silently, nothing of SDL's audio is left running: a driver's own
// thread (ALSA's polls for devices) would only cost the frames.
TEST(SdlAudioBackend, NoDeviceIsOneLogLineAndSilentPlayWithNothingLeftRunning) {
    struct Case {
        const char* what;
        const char* driver;
        const char* file;  // the disk driver's output
    };
    const Case cases[] = {
        {"no such driver", "kelvorin-no-such-driver", nullptr},
        {"a device that does not open", "disk", "/nonexistent-kelvorin-folder/mix.raw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        ScopedEnv file("SDL_DISKAUDIOFILE", c.file ? c.file : "");
        LogCapture log;
        SdlAudioBackend backend;
        EXPECT_FALSE(backend.HasDevice());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        backend.Play(Tone("bounce", 1), {});
        EXPECT_EQ(backend.PlayingChannels(), 0);
        EXPECT_EQ(log.Infos().size(), 1u);
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_TRUE(log.ContainsPrefix("audio: no sound device"));
    }
}

// A backend that plays holds SDL's audio while it lives, and only then.
TEST(SdlAudioBackend, TheAudioSubsystemLivesAsLongAsABackendThatPlays) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    {
        SdlAudioBackend backend;
        ASSERT_TRUE(backend.HasDevice()) << "dummy driver";
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace kel
