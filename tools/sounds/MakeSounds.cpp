// kel_make_sounds OUTDIR: writes the game's sound effects as WAV files:
//   bounce.wav           a soft low pluck with a little thump under it (mono:
//                        the game places and tunes each bounce itself)
//   break0..break7.wav   a bell-like chime, one step up the major scale each
//   button.wav           a short dry click
//   coin.wav             two bright notes, a fourth apart
//   smash.wav            a ring breaking: a crackle over a dull knock (stereo)
//   gameover.wav         the thud of a death (stereo)
//   levelup.wav          a rising four-note jingle ending on a chord (stereo)
//   revive.wav           a whoosh rising from left to right (stereo)
// Every one starts and ends at silence and carries no DC offset. The build
// runs it; nothing it makes is committed.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/sounds/Synth.h"
#include "tools/sounds/WavWriter.h"

namespace {

using synth::Buffer;
using synth::Stereo;

// Below this nothing is heard on a phone; above it the thud still has its weight.
constexpr float kLowest = 25.0f;

// Every sound ends the same way: no DC and no rumble, no click at either
// end, at its own loudness.
void Finish(Buffer& b, float fadeIn, float fadeOut, float peak) {
    synth::HighPass(b, kLowest);
    synth::FadeIn(b, fadeIn);
    synth::FadeOut(b, fadeOut);
    synth::Normalize(b, peak);
}

void Finish(Stereo& s, float fadeIn, float fadeOut, float peak) {
    for (Buffer* side : {&s.left, &s.right}) {
        synth::HighPass(*side, kLowest);
        synth::FadeIn(*side, fadeIn);
        synth::FadeOut(*side, fadeOut);
    }
    synth::Normalize(s, peak);
}

Buffer Bounce() {
    Buffer b = synth::Pluck(0.34f, 196.0f, 0.65f, 0x5eed1u);
    synth::Mix(b, synth::Partial(0.12f, 150.0f, 90.0f, 0.5f, 0.035f));
    Finish(b, 0.002f, 0.06f, 0.7f);
    return b;
}

// Rising chimes for the rings of one fall: C5 and up the major scale.
Buffer Chime(int step) {
    static constexpr float kScale[] = {0, 2, 4, 5, 7, 9, 11, 12};
    const float f = synth::Semitones(523.25f, kScale[step]);
    Buffer b = synth::Partial(0.7f, f, f, 1.0f, 0.32f, 0.003f);
    synth::Mix(b, synth::Partial(0.7f, f * 2.0f, f * 2.0f, 0.32f, 0.18f, 0.003f));
    synth::Mix(b, synth::Partial(0.5f, f * 2.76f, f * 2.76f, 0.22f, 0.1f, 0.002f));
    synth::Mix(b, synth::Partial(0.3f, f * 5.4f, f * 5.4f, 0.1f, 0.04f, 0.001f));
    Finish(b, 0.001f, 0.1f, 0.6f);
    return b;
}

Buffer Click() {
    Buffer b = synth::NoiseBurst(0.045f, 5000.0f, 1.0f, 0.006f, 0xc11cu);
    synth::Mix(b, synth::Partial(0.05f, 1800.0f, 1100.0f, 0.7f, 0.012f, 0.0005f));
    Finish(b, 0.0005f, 0.01f, 0.5f);
    return b;
}

Buffer Note(float f, float seconds, float decay) {
    Buffer b = synth::Partial(seconds, f, f, 1.0f, decay, 0.002f);
    synth::Mix(b, synth::Partial(seconds, f * 2.0f, f * 2.0f, 0.3f, decay * 0.6f, 0.002f));
    synth::Mix(b, synth::Partial(seconds, f * 3.0f, f * 3.0f, 0.18f, decay * 0.4f, 0.002f));
    synth::FadeOut(b, 0.008f);
    return b;
}

Buffer Coin() {
    Buffer b = Note(987.77f, 0.08f, 0.2f);
    synth::Mix(b, Note(1318.51f, 0.32f, 0.12f), b.size());
    Finish(b, 0.001f, 0.04f, 0.55f);
    return b;
}

std::size_t At(float seconds) { return static_cast<std::size_t>(seconds * synth::kSampleRate); }

// A ring breaking: short bright grains of noise, each from its own place a
// little off the middle, over a dull body (different noise on each side, so
// it sounds wide) and a low knock.
Stereo Crunch() {
    Stereo s;
    constexpr int kGrains = 14;
    for (int k = 0; k < kGrains; ++k) {
        Buffer grain = synth::NoiseBurst(0.03f, 2600.0f + 450.0f * static_cast<float>(k % 5),
                                         1.0f - 0.045f * static_cast<float>(k), 0.006f, 0xc0de0u + static_cast<std::uint32_t>(k));
        synth::HighPass(grain, 900.0f);
        float pan = static_cast<float>((k * 5) % 7 - 3) / 10.0f;  // -0.3 .. 0.3, never twice in a row the same
        float at = 0.0105f * static_cast<float>(k) + 0.002f * static_cast<float>((k * 3) % 4);
        synth::Mix(s, synth::Place(grain, pan), At(at));
    }
    Stereo body{synth::NoiseBurst(0.3f, 1400.0f, 0.55f, 0.07f, 0xb0d1u), synth::NoiseBurst(0.3f, 1400.0f, 0.55f, 0.07f, 0xb0d2u)};
    synth::HighPass(body.left, 150.0f);
    synth::HighPass(body.right, 150.0f);
    synth::Mix(s, body);
    synth::Mix(s, synth::Place(synth::Partial(0.15f, 170.0f, 70.0f, 0.8f, 0.035f, 0.001f), 0.0f));
    Finish(s, 0.001f, 0.06f, 0.75f);
    return s;
}

// A death: a low falling knock with a dull smack of noise on it.
Stereo Thud() {
    Buffer low = synth::Partial(0.5f, 120.0f, 48.0f, 1.0f, 0.12f, 0.004f);
    synth::Mix(low, synth::Partial(0.5f, 240.0f, 96.0f, 0.25f, 0.05f, 0.003f));
    Stereo s = synth::Place(low, 0.0f);
    synth::Mix(s, Stereo{synth::NoiseBurst(0.1f, 600.0f, 0.45f, 0.02f, 0x7bd1u),
                         synth::NoiseBurst(0.1f, 600.0f, 0.45f, 0.02f, 0x7bd2u)});
    Finish(s, 0.002f, 0.12f, 0.85f);
    return s;
}

// Level complete: C5 E5 G5 C6 rising from left to right, the last one held
// over a G5 and an E6 on either side.
Stereo Jingle() {
    struct Tone {
        float semitones, at, seconds, decay, pan, gain;
    };
    constexpr Tone kTones[] = {
        {0, 0.00f, 0.25f, 0.18f, -0.4f, 1.0f},   {4, 0.09f, 0.25f, 0.18f, -0.15f, 1.0f},
        {7, 0.18f, 0.25f, 0.18f, 0.15f, 1.0f},   {12, 0.27f, 0.65f, 0.35f, 0.0f, 1.0f},
        {7, 0.27f, 0.65f, 0.3f, -0.45f, 0.45f},  {16, 0.27f, 0.65f, 0.3f, 0.45f, 0.45f},
    };
    Stereo s;
    for (const Tone& t : kTones) {
        Buffer note = Note(synth::Semitones(523.25f, t.semitones), t.seconds, t.decay);
        for (float& v : note) v *= t.gain;
        synth::Mix(s, synth::Place(note, t.pan), At(t.at));
    }
    Finish(s, 0.001f, 0.15f, 0.6f);
    return s;
}

// A revive: air rushing up past the ball, left to right, a soft rising tone in it.
Stereo Whoosh() {
    Buffer air = synth::SweptNoise(0.45f, 350.0f, 3200.0f, 0x3005u);
    synth::Normalize(air, 1.0f);
    Buffer tone = synth::Partial(0.45f, 330.0f, 990.0f, 0.18f, 0.6f, 0.15f);
    synth::FadeOut(tone, 0.2f);
    synth::Mix(air, tone);
    Stereo s = synth::Place(air, -0.6f, 0.6f);
    Finish(s, 0.005f, 0.08f, 0.6f);
    return s;
}

bool Write(const std::filesystem::path& folder, const std::string& name, const std::vector<std::int16_t>& pcm, int channels) {
    std::string path = (folder / (name + ".wav")).string();
    if (synth::WriteWav(path, pcm, synth::kSampleRate, channels)) return true;
    std::fprintf(stderr, "kel_make_sounds: cannot write %s\n", path.c_str());
    return false;
}

bool Write(const std::filesystem::path& folder, const std::string& name, const Buffer& sound) {
    return Write(folder, name, synth::ToPcm16(sound), 1);
}

bool Write(const std::filesystem::path& folder, const std::string& name, const Stereo& sound) {
    return Write(folder, name, synth::ToPcm16(sound), 2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kel_make_sounds OUTDIR\n");
        return 2;
    }
    std::filesystem::path folder(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool ok = Write(folder, "bounce", Bounce()) && Write(folder, "button", Click()) && Write(folder, "coin", Coin()) &&
              Write(folder, "smash", Crunch()) && Write(folder, "gameover", Thud()) &&
              Write(folder, "levelup", Jingle()) && Write(folder, "revive", Whoosh());
    for (int i = 0; ok && i < 8; ++i) ok = Write(folder, "break" + std::to_string(i), Chime(i));
    return ok ? 0 : 1;
}
