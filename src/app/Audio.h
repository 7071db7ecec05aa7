// Plays the scene's audio sources through SDL_mixer: each play() of a source
// starts its clip once; stop, mute, deactivation and destruction silence it.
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

    /// Opens the sound device and makes the clips; false (and one log line) without one.
    bool open(Log& log);
    bool isOpen() const { return open_; }
    /// Follows the sources of the current scene; call once per drawn frame.
    void update(Runtime& rt);

private:
    struct Voice {
        uint32_t serial = 0;
        int channel = -1;
        bool seen = false;
    };
    struct Key {
        uint32_t index, generation;
        const AudioSource* source;
        auto operator<=>(const Key&) const = default;
    };
    void halt(const Key& k, Voice& v);
    Mix_Chunk* chunk(const std::string& clip);

    bool open_ = false;
    std::map<std::string, std::pair<std::unique_ptr<Clip>, Mix_Chunk*>> chunks_;
    std::map<Key, Voice> voices_;
    std::vector<Key> owners_; // which voice each mixer channel belongs to
};

} // namespace tether::app
