// Plays the scene's audio sources on SDL's sound device, through the game's
// own channels (Mixer): each play() of a source starts its clip once; stop,
// mute, deactivation and destruction silence it.
// Clips are made when first needed, never all at the start: an effect at once
// when it is played before it was made ahead, a loop of music in slices between
// frames (work()), starting when it is made.
#pragma once

#include "app/Mixer.h"
#include "app/Synth.h"
#include "platform/Components.h"
#include "platform/Runtime.h"

#include <SDL_audio.h>
#include <map>
#include <string>
#include <vector>

namespace tether::app {

class Audio {
public:
    Audio() = default;
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// Opens the sound device, making no clip yet; false (and one log line) without one.
    bool open(Log& log);
    bool isOpen() const { return open_; }
    /// Follows the sources of the current scene; call once per drawn frame.
    void update(Runtime& rt);
    /// Makes clips for up to `seconds` (the music that waits first, then the effects
    /// ahead of their first play); call between frames. True while work is left.
    bool work(double seconds);
    /// Clips still to be made: the music that waits, the effects ahead.
    bool busy() const { return !makers_.empty() || !ahead_.empty(); }
    /// True once the clip is made and kept (for tests).
    bool made(const std::string& clip) const { return clips_.count(clip) > 0; }
    /// How many channels are playing (for tests).
    int playing();
    /// Holds every channel where it is (a hidden page), or lets them go on.
    void pause(bool paused);

private:
    struct Voice {
        uint32_t serial = 0;
        int channel = -1;
        bool seen = false;
        bool waiting = false; // its clip is being made: starts when it is
    };
    struct Key {
        uint32_t index, generation;
        const AudioSource* source;
        auto operator<=>(const Key&) const = default;
    };
    void halt(const Key& k, Voice& v);
    void start(const Key& k, Voice& v, const AudioSource& src, const Clip& c);
    /// The clip if made (null for an unknown clip: silence); `ready` false while
    /// a loop of music is still being made.
    const Clip* clip(const std::string& name, bool& ready);
    void keep(const std::string& name, Clip made);
    void dropIdleMusic(const std::string& playing);

    static void SDLCALL fill(void* self, Uint8* stream, int bytes);
    /// The mixer, with the device's thread kept out of it while it lives.
    struct Locked {
        explicit Locked(Audio& a) : device(a.device_), mixer(a.mixer_) { SDL_LockAudioDevice(device); }
        ~Locked() { SDL_UnlockAudioDevice(device); }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;
        Mixer* operator->() { return &mixer; }
        SDL_AudioDeviceID device;
        Mixer& mixer;
    };

    bool open_ = false;
    SDL_AudioDeviceID device_ = 0;
    Mixer mixer_;
    std::map<std::string, Clip> clips_;       // made and kept; a map keeps each where it is while it plays
    std::map<std::string, ClipMaker> makers_; // music being made, for a source waiting
    std::vector<std::string> ahead_;          // effects not made yet, made when there is time
    std::map<Key, Voice> voices_;
    std::vector<Key> owners_; // which voice each channel belongs to
};

} // namespace tether::app
