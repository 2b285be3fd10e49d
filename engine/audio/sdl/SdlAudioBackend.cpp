#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"

namespace kel {

namespace {

// Samples of `format` at `rate` on `channels`, as the device plays them
// (16-bit, its rate and channels); false when SDL cannot convert them.
bool Convert(const Uint8* data, std::size_t bytes, SDL_AudioFormat format, int channels, int rate,
             const SDL_AudioSpec& device, std::vector<std::int16_t>& out) {
    SDL_AudioCVT cvt;
    if (bytes > static_cast<std::size_t>(SDL_MAX_SINT32) / 8 ||
        SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, device.format, device.channels,
                          device.freq) < 0)
        return false;
    cvt.len = static_cast<int>(bytes);
    std::vector<Uint8> buffer(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buffer.data(), data, bytes);
    cvt.buf = buffer.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return false;
    const auto length = static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len);
    out.resize(length / sizeof(std::int16_t));
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(std::int16_t));
    return true;
}

}  // namespace

SdlAudioBackend::SdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Info(std::string("audio: no sound device (") + SDL_GetError() + "), playing silently");
        return;
    }
    // Playing silently, the audio subsystem goes at once: it keeps a thread
    // of its own (ALSA's asks for the device list every few seconds, reading
    // its whole configuration each time) that would only cost the frames.
    const auto silently = [](const std::string& why) {
        log::Info("audio: " + why + ", playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    };
    // A driver that lists no output device at all would only print its own
    // complaints on opening one; -1 means it cannot tell, so try.
    if (SDL_GetNumAudioDevices(0) == 0) {
        silently(std::string("no sound device (") + SDL_GetCurrentAudioDriver() + " lists none)");
        return;
    }
    // 16-bit samples always (SDL converts if the device wants others); the
    // device's own rate and channels, which the clips are converted to.
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::MixVoices;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        silently(std::string("no sound device (") + SDL_GetError() + ")");
        return;
    }
    if (have.format != AUDIO_S16SYS || have.channels < 1 || have.channels > 8 || have.freq <= 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        silently("the sound device offers no 16-bit output");
        return;
    }
    initedAudio_ = true;
    open_ = true;
    deviceChannels_ = have.channels;
    deviceRate_ = have.freq;
    release_ = std::exp(-1.0f / (0.08f * static_cast<float>(have.freq)));  // back to full gain in about 80 ms
    voices_.reserve(kChannels);
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioBackend::~SdlAudioBackend() {
    if (open_) SDL_CloseAudioDevice(device_);  // waits for the callback: no voice is read after this
    voices_.clear();
    chunks_.clear();
    if (initedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const SdlAudioBackend::Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end() && it->second.clip.lock() == clip) return it->second.chunk.get();
    DropUnused();  // also frees a stale entry at this address
    SDL_AudioSpec device{};
    device.freq = deviceRate_;
    device.format = AUDIO_S16SYS;
    device.channels = static_cast<Uint8>(deviceChannels_);
    auto chunk = std::make_unique<Chunk>();
    bool ok = false;
    if (!clip->samples.empty() || clip->readSamples) {
        const std::vector<std::int16_t> pcm = clip->Samples();  // read again when the clip holds none
        if (pcm.empty()) SDL_SetError("its samples could not be read");
        ok = !pcm.empty() && clip->sampleRate > 0 && clip->channels > 0 &&
             Convert(reinterpret_cast<const Uint8*>(pcm.data()), pcm.size() * sizeof(std::int16_t), AUDIO_S16SYS,
                     clip->channels, clip->sampleRate, device, *chunk);
    } else if (!clip->path.empty()) {
        SDL_AudioSpec file{};
        Uint8* data = nullptr;
        Uint32 bytes = 0;
        if (SDL_LoadWAV(clip->path.c_str(), &file, &data, &bytes)) {
            ok = Convert(data, bytes, file.format, file.channels, file.freq, device, *chunk);
            SDL_FreeWAV(data);
        }
    }
    ++conversions_;
    if (!ok) {
        log::Error(ErrorItem::ClipUnplayable, {clip->name, SDL_GetError()});
        chunks_[clip.get()] = {clip, nullptr};  // one error line per clip, not one per play
        return nullptr;
    }
    const Chunk* made = chunk.get();
    chunks_[clip.get()] = {clip, std::move(chunk)};
    return made;
}

void SdlAudioBackend::DropUnused() {
    std::erase_if(chunks_, [this](auto& kv) {
        if (!kv.second.clip.expired()) return false;
        if (kv.second.chunk) {
            // A chunk still sounding must not be freed under the audio thread.
            std::lock_guard lock(voicesMutex_);
            std::erase_if(voices_, [&](const Voice& v) { return v.chunk == kv.second.chunk.get(); });
        }
        return true;
    });
}

void SdlAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, const Voicing& voicing) {
    if (!open_ || !clip) return;
    const Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    const Voicing v = voicing.Clamped();
    // A balance: the middle keeps both sides whole, so a clip played there
    // sounds exactly as recorded and never louder.
    Voice voice{chunk, 0.0, v.pitch, v.volume, std::min(1.0f, 1.0f - v.pan), std::min(1.0f, 1.0f + v.pan)};
    std::lock_guard lock(voicesMutex_);
    if (voices_.size() == kChannels) voices_.erase(voices_.begin());  // the oldest sound gives way
    voices_.push_back(voice);
}

void SdlAudioBackend::SetPaused(bool paused) {
    std::lock_guard lock(voicesMutex_);
    paused_ = paused;
}

int SdlAudioBackend::PlayingChannels() const {
    std::lock_guard lock(voicesMutex_);
    return static_cast<int>(voices_.size());
}

// The audio thread: sums the voices frame by frame and limits the sum. The
// gain follows the loudest frame at once and recovers slowly, so no sample
// ever passes the ceiling and the recovery is heard as a swell, not a click.
void SdlAudioBackend::MixVoices(void* self, unsigned char* stream, int length) {
    auto& b = *static_cast<SdlAudioBackend*>(self);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const int channels = b.deviceChannels_;
    const auto width = static_cast<std::size_t>(channels);
    const std::size_t frames = static_cast<std::size_t>(length) / sizeof(std::int16_t) / width;
    const auto framesOf = [width](const Voice& v) { return v.chunk->size() / width; };
    std::lock_guard lock(b.voicesMutex_);
    if (b.paused_) {
        std::memset(stream, 0, static_cast<std::size_t>(length));
        return;
    }
    for (std::size_t f = 0; f < frames; ++f) {
        float mixed[8] = {};
        for (Voice& v : b.voices_) {
            const std::size_t count = framesOf(v);
            const auto at = static_cast<std::size_t>(v.at);
            if (at >= count) continue;
            const std::int16_t* here = v.chunk->data() + at * width;
            const std::int16_t* next = at + 1 < count ? here + width : nullptr;  // past the end: silence
            const auto between = static_cast<float>(v.at - static_cast<double>(at));
            for (int c = 0; c < channels; ++c) {
                float a = here[c], z = next ? next[c] : 0.0f;
                float side = c == 0 && channels > 1 ? v.left : c == 1 ? v.right : 1.0f;
                mixed[c] += (a + (z - a) * between) * v.gain * side / 32768.0f;
            }
            v.at += v.step;
        }
        float peak = 0.0f;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(mixed[c]));
        b.envelope_ = std::max(peak, b.envelope_ * b.release_);
        float gain = b.envelope_ > kCeiling ? kCeiling / b.envelope_ : 1.0f;
        for (int c = 0; c < channels; ++c)
            out[f * width + static_cast<std::size_t>(c)] = static_cast<std::int16_t>(std::lround(mixed[c] * gain * 32767.0f));
    }
    std::erase_if(b.voices_, [&](const Voice& v) { return static_cast<std::size_t>(v.at) >= framesOf(v); });
}
}  // namespace kel
