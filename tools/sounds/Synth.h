#pragma once
// The few pieces the game's sounds are made of: a mono buffer of float
// samples in [-1, 1] at 44.1 kHz (a stereo pair of them), oscillators,
// filters and envelopes. Everything is deterministic: the same build makes
// the same bytes.
#include <cstdint>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;

using Buffer = std::vector<float>;

struct Stereo {
    Buffer left, right;
};

// Adds `source` into `into` from sample `at` on, growing it as needed.
void Mix(Buffer& into, const Buffer& source, std::size_t at = 0);
void Mix(Stereo& into, const Stereo& source, std::size_t at = 0);
// A mono sound placed across the pair: `pan` -1 (left) .. 1 (right), the
// same loudness wherever it stands; the second form moves it from `fromPan`
// to `toPan` over its length.
Stereo Place(const Buffer& mono, float pan);
Stereo Place(const Buffer& mono, float fromPan, float toPan);

// A sine partial: frequency sliding exponentially from `from` to `to` Hz,
// amplitude `gain` decaying by e every `decaySeconds`, after a `attackSeconds` rise.
Buffer Partial(float seconds, float from, float to, float gain, float decaySeconds, float attackSeconds = 0.002f);
// A plucked string (Karplus–Strong) at `frequency` Hz; `damping` 0..1 darkens it.
Buffer Pluck(float seconds, float frequency, float damping, std::uint32_t seed);
// White noise through a one-pole low-pass at `cutoff` Hz, decaying like Partial.
Buffer NoiseBurst(float seconds, float cutoff, float gain, float decaySeconds, std::uint32_t seed);
// White noise through a band-pass whose centre slides exponentially from
// `from` to `to` Hz, swelling in and out (zero at both ends): a whoosh.
Buffer SweptNoise(float seconds, float from, float to, std::uint32_t seed);

// A one-pole high-pass at `cutoff` Hz: takes out a DC offset and the rumble
// under the sound.
void HighPass(Buffer& b, float cutoff);

// Fades the first `seconds` up from silence (no click at the start).
void FadeIn(Buffer& b, float seconds);
// Fades the last `seconds` to silence (no click at the end).
void FadeOut(Buffer& b, float seconds);
// Scales so the loudest sample reaches `peak` (of both sides together).
void Normalize(Buffer& b, float peak);
void Normalize(Stereo& s, float peak);

// The frequency `semitones` above `base` in equal temperament.
float Semitones(float base, float semitones);

// 16-bit signed PCM, rounded and clipped; a pair interleaved left first.
std::vector<std::int16_t> ToPcm16(const Buffer& b);
std::vector<std::int16_t> ToPcm16(const Stereo& s);

}  // namespace synth
