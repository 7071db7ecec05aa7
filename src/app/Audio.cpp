#include "app/Audio.h"

#include "platform/Components.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>

namespace tether::app {

namespace {
constexpr int kChannels = 32;
} // namespace

Audio::~Audio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_)
        if (c.second) Mix_FreeChunk(c.second);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::open(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.line(std::string("no sound device (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        log.line(std::string("no sound device (") + Mix_GetError() + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    if (freq != kSampleRate || format != AUDIO_S16SYS || channels != 2) {
        // The clips are raw samples in this one format.
        log.line("sound device has an unexpected format; the game runs silent");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    owners_.assign(kChannels, Key{0, 0, nullptr});
    for (std::string_view name : clipNames()) chunk(std::string(name));
    open_ = true;
    return true;
}

Mix_Chunk* Audio::chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second.second;
    auto c = std::make_unique<Clip>(synthesize(clip));
    Mix_Chunk* m = nullptr;
    if (!c->samples.empty())
        m = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c->samples.data()), Uint32(c->samples.size() * sizeof(int16_t)));
    chunks_[clip] = {std::move(c), m};
    return m;
}

void Audio::halt(const Key& k, Voice& v) {
    if (v.channel >= 0 && owners_[size_t(v.channel)] == k) {
        Mix_HaltChannel(v.channel);
        owners_[size_t(v.channel)] = Key{0, 0, nullptr};
    }
    v.channel = -1;
}

void Audio::update(Runtime& rt) {
    if (!open_) return;
    for (auto& [k, v] : voices_) v.seen = false;
    for (Object* o : rt.allObjects()) {
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        for (AudioSource* src : o->getAll<AudioSource>()) {
            Key k{o->id().index, o->id().generation, src};
            Voice& v = voices_[k];
            v.seen = true;
            if (v.channel >= 0 && (owners_[size_t(v.channel)] != k || !Mix_Playing(v.channel))) v.channel = -1;
            bool playing = src->isPlaying();
            if (src->playSerial() != v.serial) {
                v.serial = src->playSerial();
                halt(k, v);
                if (!playing) continue;
                Mix_Chunk* c = chunk(src->clip);
                if (!c) continue; // unknown clip: silence
                int ch = Mix_PlayChannel(-1, c, src->loop ? -1 : 0);
                if (ch < 0 || ch >= kChannels) continue; // every channel busy
                owners_[size_t(ch)] = k;
                v.channel = ch;
            } else if (!playing) {
                halt(k, v);
            }
            if (v.channel >= 0) {
                float vol = src->mute ? 0 : std::clamp(src->volume, 0.0f, 1.0f);
                Mix_Volume(v.channel, int(vol * MIX_MAX_VOLUME + 0.5f));
            }
        }
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        halt(it->first, it->second);
        it = voices_.erase(it);
    }
}

} // namespace tether::app
