#include "app/Audio.h"

#include "platform/Components.h"

#include <SDL.h>
#include <algorithm>
#include <string>

namespace tether::app {

namespace {
int volumeOf(const AudioSource& src) {
    return int((src.mute ? 0 : std::clamp(src.volume, 0.0f, 1.0f)) * Mixer::kFullVolume + 0.5f);
}
} // namespace

void SDLCALL Audio::fill(void* self, Uint8* stream, int bytes) {
    static_cast<Audio*>(self)->mixer_.mix(reinterpret_cast<int16_t*>(stream), bytes / int(2 * sizeof(int16_t)));
}

Audio::~Audio() {
    if (!open_) return;
    SDL_CloseAudioDevice(device_); // waits for the device's thread to leave fill()
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::open(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.line(std::string("no sound device (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    // The clips are made at 44.1 kHz: a device that runs at another rate or with
    // more channels gets them through SDL's converter.
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log.line(std::string("no sound device (") + SDL_GetError() + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer_.reserve(have.samples);
    owners_.assign(Mixer::kChannels, Key{0, 0, nullptr});
    // Effects are made ahead, a slice at a time; music only when it is played, as
    // each loop is a megabyte or more and a level hears only its own.
    for (std::string_view name : clipNames())
        if (!ClipMaker(name).loop()) ahead_.emplace_back(name);
    std::reverse(ahead_.begin(), ahead_.end()); // taken from the back, in the list's order
    open_ = true;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

int Audio::playing() { return open_ ? Locked(*this)->playing() : 0; }

void Audio::pause(bool paused) {
    if (open_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void Audio::keep(const std::string& name, Clip made) { clips_[name] = std::move(made); }

const Clip* Audio::clip(const std::string& name, bool& ready) {
    ready = true;
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second.samples.empty() ? nullptr : &it->second;
    auto m = makers_.find(name);
    if (m == makers_.end()) m = makers_.emplace(name, ClipMaker(name)).first;
    if (m->second.loop()) {
        ready = false; // work() makes it
        return nullptr;
    }
    // An effect played before it was made ahead: a millisecond or two, made now.
    while (!m->second.step(size_t(1) << 20)) {
    }
    keep(name, m->second.take());
    makers_.erase(m);
    std::erase(ahead_, name);
    const Clip& c = clips_[name];
    return c.samples.empty() ? nullptr : &c;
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
            if (!clips_.count(next)) makers_.emplace(next, ClipMaker(next));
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
    for (auto it = clips_.begin(); it != clips_.end();) {
        if (it->first == playing || !it->second.loop || Locked(*this)->plays(it->second)) {
            ++it;
            continue;
        }
        it = clips_.erase(it); // no channel has it, and only this thread starts one
    }
}

void Audio::start(const Key& k, Voice& v, const AudioSource& src, const Clip& c) {
    v.waiting = false;
    int ch = Locked(*this)->play(c, src.loop, volumeOf(src));
    if (ch < 0) return; // every channel busy
    owners_[size_t(ch)] = k;
    v.channel = ch;
}

void Audio::halt(const Key& k, Voice& v) {
    if (v.channel >= 0 && owners_[size_t(v.channel)] == k) {
        Locked(*this)->halt(v.channel);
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
        if (v.channel >= 0 && (owners_[size_t(v.channel)] != k || !Locked(*this)->playing(v.channel))) v.channel = -1;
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
            const Clip* c = clip(src->clip, ready);
            if (ready) {
                if (c) { // an unknown clip is silence
                    if (src->loop) dropIdleMusic(src->clip);
                    start(k, v, *src, *c);
                }
                v.waiting = false;
            }
        }
        if (v.channel >= 0) Locked(*this)->setVolume(v.channel, volumeOf(*src));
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
