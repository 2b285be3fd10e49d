#include "engine/audio/sdl/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace kel {

namespace {

// SDL_mixer is opened when the first backend is made: a run without sound never loads it.
struct MixerApi {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_HookMusic) HookMusic = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
};

// nullptr when the library or one of its functions is missing (problem says which).
const MixerApi* Mixer(std::string& problem) {
    static SharedLibrary library({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"});
    static const MixerApi* api = [] {
        static MixerApi a;
        bool ok = library.Bind(a.OpenAudio, "Mix_OpenAudio") && library.Bind(a.CloseAudio, "Mix_CloseAudio") &&
                  library.Bind(a.QuerySpec, "Mix_QuerySpec") && library.Bind(a.HookMusic, "Mix_HookMusic") &&
                  library.Bind(a.QuickLoad_RAW, "Mix_QuickLoad_RAW") && library.Bind(a.LoadWAV, "Mix_LoadWAV") &&
                  library.Bind(a.FreeChunk, "Mix_FreeChunk");
        return ok ? &a : nullptr;
    }();
    if (!api) problem = library.Error();
    return api;
}

const MixerApi& Mix() {
    std::string unused;
    return *Mixer(unused);  // only called once a backend has opened the device through it
}

// PCM samples in the opened device's format, owned by SDL (freed with the chunk).
Mix_Chunk* ConvertSamples(const AudioClip& clip) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix().QuerySpec(&rate, &format, &channels) || clip.sampleRate <= 0 || clip.channels <= 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate, format,
                          static_cast<Uint8>(channels), rate) < 0)
        return nullptr;
    std::size_t bytes = clip.samples.size() * sizeof(std::int16_t);
    cvt.len = static_cast<int>(bytes);
    cvt.buf = static_cast<Uint8*>(SDL_malloc(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1))));
    if (!cvt.buf) return nullptr;
    std::memcpy(cvt.buf, clip.samples.data(), bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    Uint32 length = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    Mix_Chunk* chunk = Mix().QuickLoad_RAW(cvt.buf, length);
    if (!chunk) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the converted samples too
    return chunk;
}

}  // namespace

bool SdlMixerBackend::OpenLibrary() {
    std::string problem;
    return Mixer(problem) != nullptr;
}

SdlMixerBackend::SdlMixerBackend() {
    std::string problem;
    const MixerApi* mixer = Mixer(problem);
    if (!mixer) {
        log::Info("audio: no SDL_mixer (" + problem + "), playing silently");
        return;
    }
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
    if (mixer->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        silently(std::string("no sound device (") + Mix_GetError() + ")");
        return;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!mixer->QuerySpec(&rate, &format, &channels) || format != AUDIO_S16SYS || channels < 1 || channels > 8) {
        mixer->CloseAudio();
        silently("the sound device offers no 16-bit output");
        return;
    }
    initedAudio_ = true;
    open_ = true;
    deviceChannels_ = channels;
    release_ = std::exp(-1.0f / (0.08f * static_cast<float>(rate)));  // back to full gain in about 80 ms
    voices_.reserve(kChannels);
    mixer->HookMusic(&SdlMixerBackend::MixVoices, this);
}

SdlMixerBackend::~SdlMixerBackend() {
    if (open_) {
        Mix().HookMusic(nullptr, nullptr);
        voices_.clear();
        for (auto& [key, entry] : chunks_) Mix().FreeChunk(entry.chunk);
        Mix().CloseAudio();
    }
    if (initedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end() && it->second.clip.lock() == clip) return it->second.chunk;
    DropUnused();  // also frees a stale entry at this address
    Mix_Chunk* chunk = nullptr;
    if (!clip->samples.empty()) {
        chunk = ConvertSamples(*clip);
    } else if (!clip->path.empty()) {
        chunk = Mix().LoadWAV(clip->path.c_str());
    }
    ++conversions_;
    if (!chunk) {
        log::Error(ErrorItem::ClipUnplayable, {clip->name, Mix_GetError()});
        chunks_[clip.get()] = {clip, nullptr};  // one error line per clip, not one per play
        return nullptr;
    }
    chunks_[clip.get()] = {clip, chunk};
    return chunk;
}

void SdlMixerBackend::DropUnused() {
    std::erase_if(chunks_, [this](auto& kv) {
        if (!kv.second.clip.expired()) return false;
        if (kv.second.chunk) {
            // A chunk still sounding must not be freed under the mixer.
            {
                std::lock_guard lock(voicesMutex_);
                std::erase_if(voices_, [&](const Voice& v) { return v.chunk == kv.second.chunk; });
            }
            Mix().FreeChunk(kv.second.chunk);
        }
        return true;
    });
}

void SdlMixerBackend::Play(const std::shared_ptr<const AudioClip>& clip, const Voicing& voicing) {
    if (!open_ || !clip) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    const Voicing v = voicing.Clamped();
    // A balance: the middle keeps both sides whole, so a clip played there
    // sounds exactly as recorded and never louder.
    Voice voice{chunk, 0.0, v.pitch, v.volume, std::min(1.0f, 1.0f - v.pan), std::min(1.0f, 1.0f + v.pan)};
    std::lock_guard lock(voicesMutex_);
    if (voices_.size() == kChannels) voices_.erase(voices_.begin());  // the oldest sound gives way
    voices_.push_back(voice);
}

void SdlMixerBackend::SetPaused(bool paused) {
    std::lock_guard lock(voicesMutex_);
    paused_ = paused;
}

int SdlMixerBackend::PlayingChannels() const {
    std::lock_guard lock(voicesMutex_);
    return static_cast<int>(voices_.size());
}

// The audio thread: sums the voices frame by frame and limits the sum. The
// gain follows the loudest frame at once and recovers slowly, so no sample
// ever passes the ceiling and the recovery is heard as a swell, not a click.
void SdlMixerBackend::MixVoices(void* self, unsigned char* stream, int length) {
    auto& b = *static_cast<SdlMixerBackend*>(self);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const int channels = b.deviceChannels_;
    const auto width = static_cast<std::size_t>(channels);
    const std::size_t frames = static_cast<std::size_t>(length) / sizeof(std::int16_t) / width;
    const auto framesOf = [width](const Voice& v) { return v.chunk->alen / sizeof(std::int16_t) / width; };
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
            const auto* here = reinterpret_cast<const std::int16_t*>(v.chunk->abuf) + at * width;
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
