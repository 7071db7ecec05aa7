// The program start that every front end shares (the window, the browser, the
// script runner, the tools and the tests): the game's scenes registered, every
// class-wide field at its start value, the stored settings open and the first
// scene loaded. It knows nothing of how the game is then driven.
#pragma once

#include "platform/Runtime.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tether {

/// A program start: the game's scenes registered, every class-wide field at its
/// start value, and a runtime with the start scene (`scene`, or scene 0) loaded.
/// An empty `storePath` is the player's own file (Store::defaultPath).
/// nullptr, with `error` set, for an unknown scene. With `endlessSeed` (0 or more) the endless
/// run of that seed is set up and its scene loads at the end of the first frame. A front end
/// that draws passes `storeChecksLater` and has the store finish its open after its first
/// frame (Store::completeOpen).
std::unique_ptr<Runtime> startProgram(const std::string& storePath, const std::string& scene, uint32_t seed,
                                      std::string& error, int endlessSeed = -1, bool storeChecksLater = false);

/// The endless mode's play scene, and a run of `seed` set up to start in it (the runner's
/// `endless SEED`, `tether --endless SEED`).
inline constexpr const char* kEndlessScene = "Endless_Cave";
void startEndlessRun(int seed);

} // namespace tether
