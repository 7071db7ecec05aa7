// The music and effects switches, kept in the store beside the progress: read
// when the program starts, written when a switch changes, kept through an
// erase of the progress. An absent key reads 0, so a fresh store plays both.
#pragma once

#include "platform/Log.h"
#include "platform/Store.h"

namespace tether {

inline constexpr const char* kMusicOffKey = "gameMusicOff";
inline constexpr const char* kEffectsOffKey = "gameEffectsOff";

/// Sets the two class-wide switches from the store; a value other than 0 or 1
/// is named in the log and leaves its switch on.
void loadSoundSettings(const Store& store, Log& log);
/// Stores the two switches as they stand now.
void saveSoundSettings(Store& store);

} // namespace tether
