#include "app/Audio.h"

#include "platform/Components.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <string>

namespace tether::app {

namespace {
constexpr int kChannels = 32;

// The SDL_mixer calls the game makes. The desktop loads the library when the
// sound opens, not with the program: with the decoders it brings (MIDI, MP3,
// FLAC, Opus ...) it is a third of the libraries the game would otherwise load
// before its first frame, some 10 ms of the start. The page links it in.
struct Mixer {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_GetChunk) GetChunk = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
};
Mixer mix;

#ifndef __EMSCRIPTEN__
template <class F> bool call(void* lib, const char* name, F& f, std::string& why) {
    f = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
    if (!f) why = std::string("SDL_mixer has no ") + name;
    return f != nullptr;
}
#endif

// The table filled, once; false with `why` when the library or a call of it is missing.
bool loadMixer(std::string& why) {
    if (mix.OpenAudio) return true;
#ifdef __EMSCRIPTEN__
    mix = {&Mix_OpenAudio,     &Mix_QuerySpec, &Mix_CloseAudio,  &Mix_AllocateChannels,
           &Mix_QuickLoad_RAW, &Mix_FreeChunk, &Mix_PlayChannel, &Mix_HaltChannel,
           &Mix_Playing,       &Mix_GetChunk,  &Mix_Volume};
    return true;
#else
    static void* lib = nullptr;
    if (!lib) lib = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (!lib) {
        why = std::string("cannot load SDL_mixer: ") + SDL_GetError();
        return false;
    }
    Mixer m;
    if (!call(lib, "Mix_OpenAudio", m.OpenAudio, why) || !call(lib, "Mix_QuerySpec", m.QuerySpec, why) ||
        !call(lib, "Mix_CloseAudio", m.CloseAudio, why) ||
        !call(lib, "Mix_AllocateChannels", m.AllocateChannels, why) ||
        !call(lib, "Mix_QuickLoad_RAW", m.QuickLoad_RAW, why) || !call(lib, "Mix_FreeChunk", m.FreeChunk, why) ||
        !call(lib, "Mix_PlayChannel", m.PlayChannel, why) || !call(lib, "Mix_HaltChannel", m.HaltChannel, why) ||
        !call(lib, "Mix_Playing", m.Playing, why) || !call(lib, "Mix_GetChunk", m.GetChunk, why) ||
        !call(lib, "Mix_Volume", m.Volume, why))
        return false;
    mix = m;
    return true;
#endif
}
} // namespace

Audio::~Audio() {
    if (!open_) return;
    mix.HaltChannel(-1);
    for (auto& [name, c] : chunks_)
        if (c.chunk) mix.FreeChunk(c.chunk);
    mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::open(Log& log) {
    if (std::string why; !loadMixer(why)) {
        log.line("no sound (" + why + "); the game runs silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.line(std::string("no sound device (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    if (mix.OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        log.line(std::string("no sound device (") + SDL_GetError() + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    mix.QuerySpec(&freq, &format, &channels);
    if (freq != kSampleRate || format != AUDIO_S16SYS || channels != 2) {
        // The clips are raw samples in this one format.
        log.line("sound device has an unexpected format; the game runs silent");
        mix.CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mix.AllocateChannels(kChannels);
    owners_.assign(kChannels, Key{0, 0, nullptr});
    // Effects are made ahead, a slice at a time; music only when it is played, as
    // each loop is a few megabytes and a level hears only its own.
    for (std::string_view name : clipNames())
        if (!ClipMaker(name).loop()) ahead_.emplace_back(name);
    std::reverse(ahead_.begin(), ahead_.end()); // taken from the back, in the list's order
    open_ = true;
    return true;
}

int Audio::playing() const { return open_ ? mix.Playing(-1) : 0; }

void Audio::keep(const std::string& clip, Clip made) {
    auto c = std::make_unique<Clip>(std::move(made));
    Mix_Chunk* m = nullptr;
    if (!c->samples.empty())
        m = mix.QuickLoad_RAW(reinterpret_cast<Uint8*>(c->samples.data()), Uint32(c->samples.size() * sizeof(int16_t)));
    chunks_[clip] = {std::move(c), m};
}

Mix_Chunk* Audio::chunk(const std::string& clip, bool& ready) {
    ready = true;
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second.chunk;
    auto m = makers_.find(clip);
    if (m == makers_.end()) m = makers_.emplace(clip, ClipMaker(clip)).first;
    if (m->second.loop()) {
        ready = false; // work() makes it
        return nullptr;
    }
    // An effect played before it was made ahead: a millisecond or two, made now.
    while (!m->second.step(size_t(1) << 20)) {
    }
    keep(clip, m->second.take());
    makers_.erase(m);
    std::erase(ahead_, clip);
    return chunks_[clip].chunk;
}

bool Audio::work(double seconds) {
    if (!open_) return false;
    const uint64_t begin = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    // A slice of 2048 samples is a tenth of a millisecond or less here.
    constexpr size_t kSlice = 2048;
    while (busy() && double(SDL_GetPerformanceCounter() - begin) / freq < seconds) {
        if (makers_.empty()) {
            std::string next = std::move(ahead_.back());
            ahead_.pop_back();
            if (!chunks_.count(next)) makers_.emplace(next, ClipMaker(next));
            continue;
        }
        auto m = makers_.begin();
        if (!m->second.step(kSlice)) continue;
        keep(m->first, m->second.take());
        makers_.erase(m);
    }
    return busy();
}

// Music not heard any more is let go: the next loop takes its place in memory.
void Audio::dropIdleMusic(const std::string& playing) {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        Made& m = it->second;
        bool inUse = it->first == playing || !m.clip || !m.clip->loop || !m.chunk;
        for (int ch = 0; ch < kChannels && !inUse; ++ch) inUse = mix.Playing(ch) && mix.GetChunk(ch) == m.chunk;
        if (inUse) {
            ++it;
            continue;
        }
        mix.FreeChunk(m.chunk);
        it = chunks_.erase(it);
    }
}

void Audio::start(const Key& k, Voice& v, const AudioSource& src, Mix_Chunk* c) {
    v.waiting = false;
    int ch = mix.PlayChannel(-1, c, src.loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return; // every channel busy
    owners_[size_t(ch)] = k;
    v.channel = ch;
}

void Audio::halt(const Key& k, Voice& v) {
    if (v.channel >= 0 && owners_[size_t(v.channel)] == k) {
        mix.HaltChannel(v.channel);
        owners_[size_t(v.channel)] = Key{0, 0, nullptr};
    }
    v.channel = -1;
}

void Audio::update(Runtime& rt) {
    if (!open_) return;
    for (auto& [k, v] : voices_) v.seen = false;
    for (Component* listed : rt.listed(Runtime::Listed::AudioSources)) {
        Object* o = &listed->object();
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        AudioSource* src = static_cast<AudioSource*>(listed);
        Key k{o->id().index, o->id().generation, src};
        Voice& v = voices_[k];
        v.seen = true;
        if (v.channel >= 0 && (owners_[size_t(v.channel)] != k || !mix.Playing(v.channel))) v.channel = -1;
        bool playing = src->isPlaying();
        if (src->playSerial() != v.serial) {
            v.serial = src->playSerial();
            v.waiting = false;
            halt(k, v);
            if (!playing) continue;
            v.waiting = true;
        } else if (!playing) {
            v.waiting = false;
            halt(k, v);
        }
        if (v.waiting) {
            bool ready = false;
            Mix_Chunk* c = chunk(src->clip, ready);
            if (ready) {
                if (c) { // an unknown clip is silence
                    if (src->loop) dropIdleMusic(src->clip);
                    start(k, v, *src, c);
                }
                v.waiting = false;
            }
        }
        if (v.channel >= 0) {
            float vol = src->mute ? 0 : std::clamp(src->volume, 0.0f, 1.0f);
            mix.Volume(v.channel, int(vol * MIX_MAX_VOLUME + 0.5f));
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
