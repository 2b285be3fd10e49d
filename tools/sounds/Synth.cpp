/*
 * Builds sounds as plain float buffers and turns them into 16-bit samples. The generators each
 * return a new mono buffer, Mix and Place combine buffers, and the filter, fades and scaling work
 * in place. Mixing simply adds, so levels may pass 1 on the way; Normalize therefore belongs after
 * the other steps and before ToPcm16, which clips. Noise comes from a generator seeded within each
 * call, so calls share no state.
 */
#include "tools/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

// Rounds down to whole samples, so 0.002 s is 88; a negative length gives none.
std::size_t Samples(float seconds) { return static_cast<std::size_t>(std::max(0.0f, seconds) * kSampleRate); }

// A small fixed generator (xorshift32): the same noise on every machine.
struct Noise {
    // Must not start at 0: the shifts would keep it there and Next would return -1 for ever.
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
    // Mixing 50 samples at 80 into a buffer of 100 grows it to 130. Starting past the end leaves
    // silence in the gap, and starting at the current size appends.
    if (into.size() < at + source.size()) into.resize(at + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) into[at + i] += source[i];
}

void Mix(Stereo& into, const Stereo& source, std::size_t at) {
    Mix(into.left, source.left, at);
    Mix(into.right, source.right, at);
    // Both sides stay the same length, whichever was shorter.
    std::size_t n = std::max(into.left.size(), into.right.size());
    into.left.resize(n, 0.0f);
    into.right.resize(n, 0.0f);
}

Stereo Place(const Buffer& mono, float pan) { return Place(mono, pan, pan); }

Stereo Place(const Buffer& mono, float fromPan, float toPan) {
    Stereo s{mono, mono};
    for (std::size_t i = 0; i < mono.size(); ++i) {
        // Reaches exactly 1 on the last sample; a single sample stays at the starting place,
        // avoiding 0 / 0.
        float along = mono.size() > 1 ? static_cast<float>(i) / static_cast<float>(mono.size() - 1) : 0.0f;
        float pan = std::clamp(fromPan + (toPan - fromPan) * along, -1.0f, 1.0f);
        // Constant power, scaled so a sound in the middle keeps its level on each side.
        float angle = (pan + 1.0f) * std::numbers::pi_v<float> / 4.0f;
        // The squares of cosine and sine add up to 1, which holds the power steady. In the middle
        // both factors are 1; at pan -1 the left is about 1.41 and the right 0, so a sample can
        // leave the -1 to 1 range here.
        s.left[i] *= std::cos(angle) * std::numbers::sqrt2_v<float>;
        s.right[i] *= std::sin(angle) * std::numbers::sqrt2_v<float>;
    }
    return s;
}

Buffer Partial(float seconds, float from, float to, float gain, float decaySeconds, float attackSeconds) {
    Buffer b(Samples(seconds));
    double phase = 0;
    // Both frequencies must be above zero for the logarithm. The slide is even in pitch, not in
    // Hz: halfway from 330 to 990 it stands at about 572, not 660.
    const double ratio = std::log(static_cast<double>(to) / from);
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double frequency = from * std::exp(ratio * std::min(1.0, t / seconds));
        // The phase is summed step by step, because computing it from time and the current
        // frequency would bend the pitch during a slide.
        phase += 2 * std::numbers::pi * frequency / kSampleRate;
        double attack = attackSeconds > 0 ? std::min(1.0, t / attackSeconds) : 1.0;
        b[i] = static_cast<float>(gain * attack * std::exp(-t / decaySeconds) * std::sin(phase));
    }
    return b;
}

Buffer Pluck(float seconds, float frequency, float damping, std::uint32_t seed) {
    Buffer b(Samples(seconds));
    // The loop length sets the pitch, cut down to whole samples: 196 Hz gives 225. At least 2 are
    // needed so that a sample and its neighbour differ.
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
        // The line is a ring, rewritten just after each sample is read, so the averaging acts
        // again one period later. That wears away the high overtones first, while 0.996 makes the
        // whole string fade.
        line[k] = 0.996f * (keep * line[k] + (1.0f - keep) * line[next]);
    }
    return b;
}

Buffer NoiseBurst(float seconds, float cutoff, float gain, float decaySeconds, std::uint32_t seed) {
    Buffer b(Samples(seconds));
    Noise noise{seed};
    // The share of the way the output moves towards each new noise sample: about 0.18 at 1400 Hz,
    // and nearer 1 as the cutoff rises.
    const float alpha = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / kSampleRate);
    float low = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        low += alpha * (noise.Next() - low);
        float t = static_cast<float>(i) / kSampleRate;
        b[i] = gain * std::exp(-t / decaySeconds) * low;
    }
    return b;
}

Buffer SweptNoise(float seconds, float from, float to, std::uint32_t seed) {
    Buffer b(Samples(seconds));
    Noise noise{seed};
    const double ratio = std::log(static_cast<double>(to) / from);
    // A state-variable filter, its band-pass output; damping 0.5 is a fairly wide band.
    double low = 0, band = 0;
    constexpr double kDamping = 0.5;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double along = static_cast<double>(i) / static_cast<double>(b.size());
        double centre = from * std::exp(ratio * along);
        double f = 2 * std::sin(std::numbers::pi * centre / kSampleRate);
        // The order matters: high is taken from the previous low and band, then band is updated,
        // then low from the new band.
        double high = noise.Next() - low - kDamping * band;
        band += f * high;
        low += f * band;
        // Squared below, this rises from 0 to 1 at the middle and falls back almost to 0, with no
        // sudden start or stop.
        double swell = std::sin(std::numbers::pi * along);
        b[i] = static_cast<float>(band * swell * swell);
    }
    return b;
}

void HighPass(Buffer& b, float cutoff) {
    const float rc = 1.0f / (2.0f * std::numbers::pi_v<float> * cutoff);
    // Just under 1 for a low cutoff, about 0.996 at 25 Hz. A constant input adds no change, so the
    // output shrinks by this factor each sample and the offset dies away.
    const float a = rc / (rc + 1.0f / kSampleRate);
    float previousIn = 0, previousOut = 0;
    for (float& s : b) {
        float out = a * (previousOut + s - previousIn);
        // Saved before the sample is overwritten, since the next step needs the unfiltered value.
        previousIn = s;
        previousOut = out;
        s = out;
    }
}

void FadeIn(Buffer& b, float seconds) {
    std::size_t n = std::min(b.size(), Samples(seconds));
    for (std::size_t i = 0; i < n; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void FadeOut(Buffer& b, float seconds) {
    std::size_t n = std::min(b.size(), Samples(seconds));
    // Counting from i + 1 brings the very last sample to exactly 0: a fade of 4 samples scales by
    // 0.75, 0.5, 0.25 and 0.
    for (std::size_t i = 0; i < n; ++i) b[b.size() - n + i] *= 1.0f - static_cast<float>(i + 1) / static_cast<float>(n);
}

void Normalize(Buffer& b, float peak) {
    float loudest = 0;
    for (float s : b) loudest = std::max(loudest, std::abs(s));
    // Silence stays as it is; scaling it would divide by zero.
    if (loudest <= 0) return;
    for (float& s : b) s *= peak / loudest;
}

void Normalize(Stereo& s, float peak) {
    // One maximum over both sides gives them one factor, which keeps the balance: peaks of 0.5 and
    // 0.25 brought to 1 become 1 and 0.5.
    float loudest = 0;
    for (const Buffer* side : {&s.left, &s.right})
        for (float v : *side) loudest = std::max(loudest, std::abs(v));
    if (loudest <= 0) return;
    for (Buffer* side : {&s.left, &s.right})
        for (float& v : *side) v *= peak / loudest;
}

// Twelve semitones double the frequency; 7 above 523.25 Hz is about 784.
float Semitones(float base, float semitones) { return base * std::pow(2.0f, semitones / 12.0f); }

std::vector<std::int16_t> ToPcm16(const Buffer& b) {
    std::vector<std::int16_t> pcm(b.size());
    // Scaling by 32767 lets +1 fit in 16 bits, and -1 becomes -32767.
    for (std::size_t i = 0; i < b.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

std::vector<std::int16_t> ToPcm16(const Stereo& s) {
    std::vector<std::int16_t> left = ToPcm16(s.left), right = ToPcm16(s.right);
    std::vector<std::int16_t> pcm;
    pcm.reserve(left.size() * 2);
    // Stops at the shorter side, dropping the rest of the longer one; Mix leaves both equally
    // long.
    for (std::size_t i = 0; i < left.size() && i < right.size(); ++i) {
        pcm.push_back(left[i]);
        pcm.push_back(right[i]);
    }
    return pcm;
}

}  // namespace synth
