/*
 * Builds sounds as float buffers: Partial, Pluck and NoiseBurst each return a new one, which Mix
 * can add into another at a sample offset. FadeOut and Normalize change a buffer in place, and
 * ToPcm16 turns the result into integers. No state outlives a call, so the noise depends only on
 * the seed passed in. Mixed sums can pass 1, so Normalize belongs after Mix and before ToPcm16,
 * which clips.
 */
#include "tools/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

std::size_t Samples(float seconds) { return static_cast<std::size_t>(std::max(0.0f, seconds) * kSampleRate); }

// A small fixed generator (xorshift32): the same noise on every machine.
struct Noise {
    // Must start non-zero: shifts and xors keep zero at zero.
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 4294967295.0f * 2.0f - 1.0f;
    }
};

}  // namespace

void Mix(Buffer& into, const Buffer& source, std::size_t at) {
    if (into.size() < at + source.size()) into.resize(at + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) into[at + i] += source[i];
}

Buffer Partial(float seconds, float from, float to, float gain, float decaySeconds, float attackSeconds) {
    Buffer b(Samples(seconds));
    double phase = 0;
    const double ratio = std::log(static_cast<double>(to) / from);
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // Equal times give equal ratios: 400 to 100 Hz passes 200 Hz halfway.
        double frequency = from * std::exp(ratio * std::min(1.0, t / seconds));
        // Summing the phase step by step keeps the wave continuous while the frequency slides.
        phase += 2 * std::numbers::pi * frequency / kSampleRate;
        double attack = attackSeconds > 0 ? std::min(1.0, t / attackSeconds) : 1.0;
        b[i] = static_cast<float>(gain * attack * std::exp(-t / decaySeconds) * std::sin(phase));
    }
    return b;
}

Buffer Pluck(float seconds, float frequency, float damping, std::uint32_t seed) {
    Buffer b(Samples(seconds));
    // One period of the string: 440 Hz gives 100 samples. The minimum of 2 keeps a neighbour to
    // average with.
    std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(kSampleRate / frequency));
    Noise noise{seed};
    // The string starts as soft noise (already low-passed once) and rings down.
    Buffer line(period);
    float previous = 0;
    for (float& s : line) {
        float n = noise.Next();
        s = 0.5f * (n + previous);
        previous = n;
    }
    float keep = 0.5f * (1.0f - 0.5f * damping);
    for (std::size_t i = 0; i < b.size(); ++i) {
        std::size_t k = i % period, next = (i + 1) % period;
        b[i] = line[k];
        // Runs after the sample is output, so the first period is the raw noise. The weights add
        // to 1, so 0.996 is what makes even a constant level die away.
        line[k] = 0.996f * (keep * line[k] + (1.0f - keep) * line[next]);
    }
    return b;
}

Buffer NoiseBurst(float seconds, float cutoff, float gain, float decaySeconds, std::uint32_t seed) {
    Buffer b(Samples(seconds));
    Noise noise{seed};
    const float alpha = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / kSampleRate);
    float low = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        low += alpha * (noise.Next() - low);
        float t = static_cast<float>(i) / kSampleRate;
        b[i] = gain * std::exp(-t / decaySeconds) * low;
    }
    return b;
}

void FadeOut(Buffer& b, float seconds) {
    std::size_t n = std::min(b.size(), Samples(seconds));
    // With n = 4 the gains are 0.75, 0.5, 0.25 and 0, so the last sample is exactly zero.
    for (std::size_t i = 0; i < n; ++i) b[b.size() - n + i] *= 1.0f - static_cast<float>(i + 1) / static_cast<float>(n);
}

void Normalize(Buffer& b, float peak) {
    float loudest = 0;
    for (float s : b) loudest = std::max(loudest, std::abs(s));
    // A silent or empty buffer stays as it is, which avoids dividing by zero.
    if (loudest <= 0) return;
    for (float& s : b) s *= peak / loudest;
}

float Semitones(float base, float semitones) { return base * std::pow(2.0f, semitones / 12.0f); }

std::vector<std::int16_t> ToPcm16(const Buffer& b) {
    std::vector<std::int16_t> pcm(b.size());
    for (std::size_t i = 0; i < b.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

}  // namespace synth
