// kel_make_sounds OUTDIR: writes the game's sound effects as WAV files:
//   bounce.wav           a soft low pluck with a little thump under it
//   break0..break7.wav   a bell-like chime, one step up the major scale each
//   button.wav           a short dry click
//   coin.wav             two bright notes, a fourth apart
// The build runs it; nothing it makes is committed.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/sounds/Synth.h"
#include "tools/sounds/WavWriter.h"

namespace {

using synth::Buffer;

Buffer Bounce() {
    Buffer b = synth::Pluck(0.34f, 196.0f, 0.65f, 0x5eed1u);
    synth::Mix(b, synth::Partial(0.12f, 150.0f, 90.0f, 0.5f, 0.035f));
    synth::FadeOut(b, 0.06f);
    synth::Normalize(b, 0.7f);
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
    synth::FadeOut(b, 0.1f);
    synth::Normalize(b, 0.6f);
    return b;
}

Buffer Click() {
    Buffer b = synth::NoiseBurst(0.045f, 5000.0f, 1.0f, 0.006f, 0xc11cu);
    synth::Mix(b, synth::Partial(0.05f, 1800.0f, 1100.0f, 0.7f, 0.012f, 0.0005f));
    synth::FadeOut(b, 0.01f);
    synth::Normalize(b, 0.5f);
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
    synth::FadeOut(b, 0.04f);
    synth::Normalize(b, 0.55f);
    return b;
}

bool Write(const std::filesystem::path& folder, const std::string& name, const Buffer& sound) {
    std::string path = (folder / (name + ".wav")).string();
    if (synth::WriteWav(path, synth::ToPcm16(sound), synth::kSampleRate)) return true;
    std::fprintf(stderr, "kel_make_sounds: cannot write %s\n", path.c_str());
    return false;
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
    bool ok = Write(folder, "bounce", Bounce()) && Write(folder, "button", Click()) && Write(folder, "coin", Coin());
    for (int i = 0; ok && i < 8; ++i) ok = Write(folder, "break" + std::to_string(i), Chime(i));
    return ok ? 0 : 1;
}
