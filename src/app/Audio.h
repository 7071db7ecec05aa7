// Plays the scene's audio sources through SDL_mixer: each play() of a source
// starts its clip once; stop, mute, deactivation and destruction silence it.
// Clips are made when first needed, never all at the start: an effect at once
// when it is played before it was made ahead, a loop of music in slices between
// frames (work()), starting when it is made.
#pragma once

#include "app/Synth.h"
#include "platform/Components.h"
#include "platform/Runtime.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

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
    bool made(const std::string& clip) const { return chunks_.count(clip) > 0; }
    /// How many mixer channels are playing (for tests).
    int playing() const;

private:
    struct Voice {
        uint32_t serial = 0;
        int channel = -1;
        bool seen = false;
        bool waiting = false; // its clip is being made: starts when it is
    };
    struct Made {
        std::unique_ptr<Clip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    struct Key {
        uint32_t index, generation;
        const AudioSource* source;
        auto operator<=>(const Key&) const = default;
    };
    void halt(const Key& k, Voice& v);
    void start(const Key& k, Voice& v, const AudioSource& src, Mix_Chunk* c);
    /// The clip's chunk if made (null for an unknown clip: silence); `ready` false
    /// while a loop of music is still being made.
    Mix_Chunk* chunk(const std::string& clip, bool& ready);
    void keep(const std::string& clip, Clip made);
    void dropIdleMusic(const std::string& playing);

    bool open_ = false;
    std::map<std::string, Made> chunks_;
    std::map<std::string, ClipMaker> makers_; // music being made, for a source waiting
    std::vector<std::string> ahead_;          // effects not made yet, made when there is time
    std::map<Key, Voice> voices_;
    std::vector<Key> owners_; // which voice each mixer channel belongs to
};

} // namespace tether::app
