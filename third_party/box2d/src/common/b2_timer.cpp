// This game's change to Box2D 2.4.1: the step profile's timer reads no clock.
//
// b2World::Step times each of its phases, and every island of the step three
// times more, into the profile that GetProfile() returns. The game never reads
// that profile, and on some machines a clock read costs about 50 ns: with tens
// of islands a step (every flying shot is one), the reads took about a fifth of
// a headless level's time. The profile reads 0 everywhere.
#include "box2d/b2_timer.h"

b2Timer::b2Timer() {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }
