#include "engine/audio/sdl/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace kel {

namespace {

// PCM samples in the opened device's format, owned by SDL (freed with the chunk).
Mix_Chunk* ConvertSamples(const AudioClip& clip) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || clip.sampleRate <= 0 || clip.channels <= 0) return nullptr;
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
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(cvt.buf, length);
    if (!chunk) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the converted samples too
    return chunk;
}

}  // namespace

SdlMixerBackend::SdlMixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Info(std::string("audio: no sound device (") + SDL_GetError() + "), playing silently");
        return;
    }
    initedAudio_ = true;
    // A driver that lists no output device at all would only print its own
    // complaints on opening one; -1 means it cannot tell, so try.
    if (SDL_GetNumAudioDevices(0) == 0) {
        log::Info(std::string("audio: no sound device (") + SDL_GetCurrentAudioDriver() + " lists none), playing silently");
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log::Info(std::string("audio: no sound device (") + Mix_GetError() + "), playing silently");
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
}

SdlMixerBackend::~SdlMixerBackend() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [key, entry] : chunks_) Mix_FreeChunk(entry.chunk);
        Mix_CloseAudio();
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
        chunk = Mix_LoadWAV(clip->path.c_str());
    }
    ++conversions_;
    if (!chunk) {
        log::Error("audio: cannot play clip '" + clip->name + "': " + Mix_GetError());
        chunks_[clip.get()] = {clip, nullptr};  // one error line per clip, not one per play
        return nullptr;
    }
    chunks_[clip.get()] = {clip, chunk};
    return chunk;
}

void SdlMixerBackend::DropUnused() {
    std::erase_if(chunks_, [](auto& kv) {
        if (!kv.second.clip.expired()) return false;
        if (kv.second.chunk) {
            // A chunk still sounding must not be freed under the mixer.
            for (int c = 0; c < kChannels; ++c)
                if (Mix_GetChunk(c) == kv.second.chunk) Mix_HaltChannel(c);
            Mix_FreeChunk(kv.second.chunk);
        }
        return true;
    });
}

void SdlMixerBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume) {
    if (!open_ || !clip) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {  // every channel busy: the oldest sound gives way
        int oldest = Mix_GroupOldest(-1);
        if (oldest < 0) return;
        Mix_HaltChannel(oldest);
        channel = Mix_PlayChannel(oldest, chunk, 0);
        if (channel < 0) return;
    }
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

int SdlMixerBackend::PlayingChannels() const { return open_ ? Mix_Playing(-1) : 0; }

}  // namespace kel
