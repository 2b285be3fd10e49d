#pragma once
// The few pieces the game's sounds are made of: a mono buffer of float
// samples in [-1, 1] at 44.1 kHz, oscillators, envelopes and a soft limiter.
// Everything is deterministic: the same build makes the same bytes.
#include <cstdint>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;

using Buffer = std::vector<float>;

// Adds `source` into `into` from sample `at` on, growing it as needed.
void Mix(Buffer& into, const Buffer& source, std::size_t at = 0);

// A sine partial: frequency sliding exponentially from `from` to `to` Hz,
// amplitude `gain` decaying by e every `decaySeconds`, after a `attackSeconds` rise.
Buffer Partial(float seconds, float from, float to, float gain, float decaySeconds, float attackSeconds = 0.002f);
// A plucked string (Karplus–Strong) at `frequency` Hz; `damping` 0..1 darkens it.
Buffer Pluck(float seconds, float frequency, float damping, std::uint32_t seed);
// White noise through a one-pole low-pass at `cutoff` Hz, decaying like Partial.
Buffer NoiseBurst(float seconds, float cutoff, float gain, float decaySeconds, std::uint32_t seed);

// Fades the last `seconds` to silence (no click at the end).
void FadeOut(Buffer& b, float seconds);
// Scales so the loudest sample reaches `peak`.
void Normalize(Buffer& b, float peak);

// The frequency `semitones` above `base` in equal temperament.
float Semitones(float base, float semitones);

// 16-bit signed PCM, rounded and clipped.
std::vector<std::int16_t> ToPcm16(const Buffer& b);

}  // namespace synth
