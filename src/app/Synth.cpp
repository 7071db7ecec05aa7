/*
 * Makes the game's sounds by arithmetic: a clip name selects a function that writes notes and
 * noise bursts into a Track, and ClipMaker turns that list into 16-bit samples. Its State goes
 * through Mix, Scan, Convert and Done: the parts are added into a float buffer, the loudest sample
 * is found, and the buffer is scaled to the track's peak. Progress is kept between step() calls,
 * so the slice size decides when work happens, not what comes out. Call step() until it returns
 * true, then take() once; synthesize() does both in one go.
 */
#include "app/Synth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <string>
#include <variant>

namespace tether::app {

namespace {

constexpr float kSynthPi = 3.14159265358979323846f;
enum class Wave { Sine, Triangle, Soft }; // Soft: a rounded square, odd harmonics

// Equal temperament around note 69 at 440 Hz. Twelve steps double the frequency, so midi(81) is
// 880 and midi(57) is 220.
float midi(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12); }

// Dropping whole cycles leaves the position within one. Triangle starts at its top: 1 at p = 0 and
// -1 at p = 0.5. Soft is not normalised, which does not matter because the finished mix is scaled
// by its own loudest sample.
float osc(Wave w, float phase) { // phase in cycles
    float p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine: return std::sin(2 * kSynthPi * p);
    case Wave::Triangle: return 4 * std::fabs(p - 0.5f) - 1;
    case Wave::Soft:
        return std::sin(2 * kSynthPi * p) + std::sin(6 * kSynthPi * p) / 5 + std::sin(10 * kSynthPi * p) / 14;
    }
    return 0;
}

// A mono mix; notes that run past the end of a looping clip wrap to its start.
// The clip functions below only write down their notes; ClipMaker plays them
// into the mix a slice at a time, so that a long clip never holds up a frame.
class Track {
public:
    Track() = default; // an unknown clip: silence
    Track(float seconds, bool loop) : seconds_(seconds), loop_(loop) {}

    // Sounds for `length` plus `release` seconds, whereas a Noise has its release inside its
    // length. The clips fill this with designated initialisers, which must follow declaration
    // order, so reordering the fields breaks them.
    struct Note {
        float start, length, freq, amp;
        Wave wave = Wave::Sine;
        float attack = 0.01f, release = 0.08f;
        float decay = 0;   // exponential fall per second over the note (0: held)
        float glide = 0;   // frequency multiplier per second (sweeps)
        float vibrato = 0; // depth in semitones
    };
    // Noise through a one-pole low-pass; `cutoff` in Hz.
    struct Noise {
        float start, length, amp, cutoff, attack, release;
        // Fixes the random sequence, so a clip gets the same noise whenever it is made.
        uint32_t seed;
    };

    void note(const Note& n) { parts_.push_back(n); }
    void noise(float start, float length, float amp, float cutoff, float attack, float release, uint32_t seed = 7) {
        parts_.push_back(Noise{start, length, amp, cutoff, attack, release, seed});
    }
    // The finished clip is scaled to `peak`.
    Track finish(float peak) {
        peak_ = peak;
        // Moves the track out of the object it is called on, so it has to be the last call on that
        // object.
        return std::move(*this);
    }

    float seconds() const { return seconds_; }
    bool loop() const { return loop_; }
    float peak() const { return peak_; }
    const std::vector<std::variant<Note, Noise>>& parts() const { return parts_; }

private:
    float seconds_ = 0;
    bool loop_ = false;
    float peak_ = 0;
    std::vector<std::variant<Note, Noise>> parts_;
};

using Note = Track::Note;

// The longer note takes length + release = 0.06 s, inside the 0.07 s clip. A decay of 60 makes it
// a tick: after 0.01 s the level is exp(-0.6), about 0.55.
Track click() {
    Track t(0.07f, false);
    t.note({.start = 0, .length = 0.01f, .freq = 1400, .amp = 1, .attack = 0.001f, .release = 0.05f, .decay = 60});
    t.note({.start = 0, .length = 0.01f, .freq = 2800, .amp = 0.25f, .attack = 0.001f, .release = 0.03f, .decay = 90});
    return t.finish(0.3f);
}

// Glide is a factor per second, so over the note's 0.26 s the pitch falls from 880 Hz to 880 *
// 0.04^0.26, about 381 Hz.
Track shot() {
    Track t(0.28f, false);
    t.note({.start = 0,
            .length = 0.12f,
            .freq = 880,
            .amp = 1,
            .wave = Wave::Soft,
            .attack = 0.004f,
            .release = 0.14f,
            .decay = 10,
            .glide = 0.04f});
    t.noise(0, 0.08f, 0.3f, 3000, 0.002f, 0.06f);
    return t.finish(0.42f);
}

// Both noise layers span the whole clip, and their different seeds keep them from repeating one
// sequence. The low note under them is over at 0.67 s.
Track thrust() {
    Track t(0.7f, false);
    t.noise(0, 0.7f, 1, 500, 0.07f, 0.25f, 3);
    t.noise(0, 0.7f, 0.4f, 1500, 0.1f, 0.3f, 11);
    t.note({.start = 0, .length = 0.45f, .freq = 62, .amp = 0.25f, .attack = 0.08f, .release = 0.22f});
    return t.finish(0.32f);
}

// The thump falls from 170 Hz to about 76 Hz in 0.32 s (170 * 0.08^0.32).
Track hit() {
    Track t(0.36f, false);
    t.note({.start = 0,
            .length = 0.12f,
            .freq = 170,
            .amp = 1,
            .attack = 0.003f,
            .release = 0.2f,
            .decay = 8,
            .glide = 0.08f});
    t.noise(0, 0.18f, 0.6f, 900, 0.002f, 0.15f, 5);
    return t.finish(0.5f);
}

Track heal() {
    Track t(0.8f, false);
    float notes[] = {72, 76, 79, 84};
    // The fourth note starts at 0.27 s and would end at 0.82 s. The clip does not loop, so the
    // 0.02 s past its end are dropped, by then nearly silent.
    for (int i = 0; i < 4; ++i)
        t.note({.start = 0.09f * float(i),
                .length = 0.25f,
                .freq = midi(notes[i]),
                .amp = 0.8f,
                .attack = 0.01f,
                .release = 0.3f,
                .decay = 5,
                .vibrato = 0.15f});
    return t.finish(0.32f);
}

Track coin() {
    Track t(0.42f, false);
    t.note({.start = 0,
            .length = 0.07f,
            .freq = midi(83),
            .amp = 0.8f,
            .wave = Wave::Soft,
            .attack = 0.003f,
            .release = 0.02f});
    // Starts while the first note is still releasing (that one ends at 0.09 s), so the two join
    // without a gap. It ends at 0.415 s, just inside the clip.
    t.note({.start = 0.075f,
            .length = 0.12f,
            .freq = midi(88),
            .amp = 0.8f,
            .wave = Wave::Soft,
            .attack = 0.003f,
            .release = 0.22f,
            .decay = 6});
    return t.finish(0.3f);
}

Track goal() {
    Track t(1.5f, false);
    float notes[] = {72, 76, 79, 84};
    // Three short steps and a held top note, which lasts until 0.33 + 0.7 + 0.35 = 1.38 s.
    for (int i = 0; i < 4; ++i)
        t.note({.start = 0.11f * float(i),
                .length = i == 3 ? 0.7f : 0.12f,
                .freq = midi(notes[i]),
                .amp = 0.7f,
                .wave = Wave::Triangle,
                .attack = 0.01f,
                .release = 0.35f,
                .decay = i == 3 ? 1.5f : 0});
    // The chord comes in together with the held note at 0.33 s and outlasts it slightly, to 1.43
    // s.
    for (float n : {60.f, 64.f, 67.f})
        t.note({.start = 0.33f,
                .length = 0.7f,
                .freq = midi(n),
                .amp = 0.3f,
                .wave = Wave::Triangle,
                .attack = 0.05f,
                .release = 0.4f,
                .decay = 1.2f});
    return t.finish(0.38f);
}

// Four bars, one chord each; pads, a walking bass and a small tune over them.
Track menuMusic() {
    // A beat is about 0.714 s, so the 16-beat loop runs about 11.4 s.
    const float beat = 60.0f / 84;
    Track t(16 * beat, true);
    const float chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}; // Am F C G
    const float tune[16] = {76, 72, 74, 76, 72, 69, 72, 77, 76, 72, 67, 72, 74, 71, 67, 74};
    for (int bar = 0; bar < 4; ++bar) {
        float at = float(bar) * 4 * beat;
        // With its release a pad lasts 0.3 s longer than its bar, so it fades out while the next
        // chord fades in. The last bar's tail wraps to the start and hides the seam.
        for (float n : chords[bar])
            t.note({.start = at,
                    .length = 4 * beat - 0.3f,
                    .freq = midi(n),
                    .amp = 0.16f,
                    .wave = Wave::Triangle,
                    .attack = 0.4f,
                    .release = 0.6f,
                    .vibrato = 0.04f});
        // The chord's first note an octave down, with the fifth above it on the third beat: 45,
        // 45, 52, 45 in the first bar.
        for (int b = 0; b < 4; ++b)
            t.note({.start = at + float(b) * beat,
                    .length = beat * 0.6f,
                    .freq = midi(chords[bar][0] - 12 + (b == 2 ? 7 : 0)),
                    .amp = 0.35f,
                    .attack = 0.02f,
                    .release = 0.2f,
                    .decay = 1.5f});
    }
    // One tune note per beat. Length and release come to about 0.757 s, a little over a beat, so
    // neighbours overlap slightly.
    for (int i = 0; i < 16; ++i)
        t.note({.start = float(i) * beat,
                .length = beat * 0.5f,
                .freq = midi(tune[i]),
                .amp = 0.22f,
                .attack = 0.02f,
                .release = 0.4f,
                .decay = 2.5f,
                .vibrato = 0.08f});
    return t.finish(0.3f);
}

// Quicker: a pulsing bass, an arpeggio, a soft beat.
Track levelMusic() {
    // About 0.536 s, which makes the loop about 8.6 s long.
    const float beat = 60.0f / 112;
    Track t(16 * beat, true);
    const float chords[4][3] = {{50, 53, 57}, {46, 50, 53}, {53, 57, 60}, {48, 52, 55}}; // Dm Bb F C
    const float tune[8] = {69, 72, 74, 72, 70, 69, 65, 67};
    for (int bar = 0; bar < 4; ++bar) {
        float at = float(bar) * 4 * beat;
        // Eighth notes: eight steps of half a beat fill the bar.
        for (int e = 0; e < 8; ++e) {
            float s = at + float(e) * beat / 2;
            t.note({.start = s,
                    .length = beat * 0.3f,
                    .freq = midi(chords[bar][0] - 12),
                    .amp = 0.32f,
                    .wave = Wave::Soft,
                    .attack = 0.01f,
                    .release = 0.08f,
                    .decay = 4});
            // The arpeggio goes 0, 1, 2, 0, 1, 2, 0, 1 through the chord and starts over with the
            // next bar.
            t.note({.start = s,
                    .length = beat * 0.25f,
                    .freq = midi(chords[bar][e % 3] + 12),
                    .amp = 0.12f,
                    .wave = Wave::Triangle,
                    .attack = 0.005f,
                    .release = 0.12f,
                    .decay = 6});
            // A hiss on the off-beats. The seed comes from bar and step, so no two hits in the
            // loop share a seed.
            if (e % 2) t.noise(s, 0.05f, 0.05f, 6000, 0.002f, 0.04f, uint32_t(bar * 8 + e + 1));
        }
        // A kick on beats one and three: a sine that drops from 110 Hz to about 73 Hz in its 0.18
        // s.
        for (int b = 0; b < 4; b += 2)
            t.note({.start = at + float(b) * beat,
                    .length = 0.08f,
                    .freq = 110,
                    .amp = 0.5f,
                    .attack = 0.002f,
                    .release = 0.1f,
                    .decay = 12,
                    .glide = 0.1f});
        // Two tune notes per bar, two beats apart, so bar 3 ends on tune[7], the last entry. The
        // final note rings past the end of the loop and wraps.
        for (int h = 0; h < 2; ++h)
            t.note({.start = at + float(h) * 2 * beat,
                    .length = 1.6f * beat,
                    .freq = midi(tune[bar * 2 + h]),
                    .amp = 0.18f,
                    .attack = 0.03f,
                    .release = 0.3f,
                    .decay = 0.8f,
                    .vibrato = 0.1f});
    }
    return t.finish(0.3f);
}

// --- Pickups: one short clip per kind of coin taken, and the shield going up.
// Rising for what helps the ship, quick for speed, a tick-tock for time.
Track coinHeal() {
    Track t(0.55f, false);
    // Notes 79, 83 and 87, four semitones apart; the last ends at 0.46 s.
    for (int i = 0; i < 3; ++i)
        t.note({.start = 0.07f * float(i),
                .length = 0.12f,
                .freq = midi(79.f + 4 * float(i)),
                .amp = 0.7f,
                .wave = Wave::Soft,
                .attack = 0.005f,
                .release = 0.2f,
                .decay = 5,
                .vibrato = 0.12f});
    return t.finish(0.3f);
}

Track coinSpeed() {
    Track t(0.4f, false);
    // A glide of 4 climbs two octaves per second; in 0.32 s the pitch goes from about 659 Hz to
    // 1027 Hz.
    t.note({.start = 0,
            .length = 0.2f,
            .freq = midi(76),
            .amp = 0.8f,
            .wave = Wave::Soft,
            .attack = 0.004f,
            .release = 0.12f,
            .glide = 4.0f});
    t.noise(0, 0.22f, 0.25f, 4000, 0.01f, 0.12f, 17);
    return t.finish(0.3f);
}

Track coinTime() {
    Track t(0.5f, false);
    // Two very short sines, the high one (91) first and then the lower (84).
    for (int i = 0; i < 2; ++i)
        t.note({.start = 0.16f * float(i),
                .length = 0.03f,
                .freq = midi(i ? 84.f : 91.f),
                .amp = 0.9f,
                .attack = 0.001f,
                .release = 0.1f,
                .decay = 30});
    // Ends at 0.3 + 0.08 + 0.12 = 0.5 s, the clip's full length, so a longer release here would be
    // cut off.
    t.note({.start = 0.3f,
            .length = 0.08f,
            .freq = midi(88),
            .amp = 0.5f,
            .wave = Wave::Soft,
            .attack = 0.004f,
            .release = 0.12f,
            .decay = 8});
    return t.finish(0.3f);
}

Track coinScore() {
    Track t(0.6f, false);
    for (int i = 0; i < 2; ++i)
        t.note({.start = 0.1f * float(i),
                .length = 0.09f,
                .freq = midi(88),
                .amp = 0.75f,
                .wave = Wave::Soft,
                .attack = 0.003f,
                .release = 0.2f,
                .decay = 6});
    // Seven semitones above the two repeated notes; it ends at 0.57 s of the 0.6 s.
    t.note({.start = 0.2f,
            .length = 0.15f,
            .freq = midi(95),
            .amp = 0.6f,
            .wave = Wave::Soft,
            .attack = 0.003f,
            .release = 0.22f,
            .decay = 5});
    return t.finish(0.3f);
}

Track shieldUp() {
    Track t(0.75f, false);
    // A glide of 2 is one octave per second, so over 0.7 s the pitch rises from about 262 Hz to
    // 425 Hz.
    t.note({.start = 0,
            .length = 0.45f,
            .freq = midi(60),
            .amp = 0.6f,
            .wave = Wave::Triangle,
            .attack = 0.05f,
            .release = 0.25f,
            .glide = 2.0f,
            .vibrato = 0.2f});
    // A fifth higher and 0.05 s later, but also over at 0.7 s. Its glide counts from its own
    // start, so it trails the first note a little.
    t.note({.start = 0.05f,
            .length = 0.4f,
            .freq = midi(67),
            .amp = 0.3f,
            .wave = Wave::Triangle,
            .attack = 0.06f,
            .release = 0.25f,
            .glide = 2.0f});
    return t.finish(0.3f);
}

// An unknown name gives a Track without parts, which plays as nothing and raises no error.
Track pickupClip(std::string_view name) {
    if (name == "coin_heal") return coinHeal();
    if (name == "coin_speed") return coinSpeed();
    if (name == "coin_time") return coinTime();
    if (name == "coin_score") return coinScore();
    if (name == "shield_up") return shieldUp();
    return {};
}
// Has to match the names in pickupClip(): one added here alone is listed but comes out silent, and
// one added there alone is missing from clipNames().
const std::string_view kPickupClips[] = {"coin_heal", "coin_speed", "coin_time", "coin_score", "shield_up"};
// --- end of the pickup clips.

// --- Planet music: Wind, Water, Light and Dark each have a loop of their own,
// made from one pattern with the planet's key, tempo and voice.
struct PlanetTune {
    // Also the clip's name, both in clipNames() and in track().
    const char* name;
    float bpm;
    // One chord per bar. The first note of each is also the bass, an octave lower.
    float chords[4][3];
    // Two notes per bar, two beats apart.
    float tune[8];
    // The voice of the arpeggio and the tune; pads are triangles and the bass a sine for all
    // planets.
    Wave lead;
    float vibrato;
    bool beat; // a soft kick and hat under it
};

// The tempo sets the loop's length, always 16 beats: 8 s at 120 and about 12.6 s at 76. A row
// added here is listed and playable with no other change.
const PlanetTune kPlanetTunes[] = {
    {"wind_music",
     104,
     {{52, 55, 59}, {48, 52, 55}, {55, 59, 62}, {50, 54, 57}}, // Em C G D
     {71, 74, 76, 74, 72, 71, 67, 69},
     Wave::Triangle,
     0.2f,
     true},
    {"water_music",
     76,
     {{53, 57, 60}, {50, 53, 57}, {46, 50, 53}, {48, 52, 55}}, // F Dm Bb C
     {72, 69, 70, 72, 74, 72, 69, 67},
     Wave::Soft,
     0.12f,
     false},
    {"light_music",
     120,
     {{48, 52, 55}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}}, // C G Am F
     {76, 79, 84, 83, 81, 79, 77, 76},
     Wave::Triangle,
     0.05f,
     true},
    {"dark_music",
     88,
     {{45, 48, 52}, {41, 45, 48}, {44, 47, 50}, {40, 44, 47}}, // Am F G#dim E
     {64, 63, 64, 67, 65, 64, 60, 59},
     Wave::Soft,
     0.25f,
     true},
};

Track planetMusic(const PlanetTune& p) {
    const float beat = 60.0f / p.bpm;
    Track t(16 * beat, true);
    for (int bar = 0; bar < 4; ++bar) {
        float at = float(bar) * 4 * beat;
        // Lasts 0.5 s into the next bar, as long as that bar's pad takes to fade in, so the chords
        // cross over.
        for (float n : p.chords[bar])
            t.note({.start = at,
                    .length = 4 * beat - 0.2f,
                    .freq = midi(n),
                    .amp = 0.13f,
                    .wave = Wave::Triangle,
                    .attack = 0.5f,
                    .release = 0.7f,
                    .vibrato = 0.05f});
        for (int e = 0; e < 8; ++e) {
            float s = at + float(e) * beat / 2;
            t.note({.start = s,
                    .length = beat * 0.3f,
                    .freq = midi(p.chords[bar][e % 3] + 12),
                    .amp = 0.1f,
                    .wave = p.lead,
                    .attack = 0.005f,
                    .release = 0.15f,
                    .decay = 5});
            // The off-beat seeds run from 18 to 48, a different one for each hit.
            if (p.beat && e % 2) t.noise(s, 0.05f, 0.04f, 5000, 0.002f, 0.04f, uint32_t(bar * 8 + e + 17));
        }
        // The chord's first note on all four beats, an octave down.
        for (int b = 0; b < 4; ++b)
            t.note({.start = at + float(b) * beat,
                    .length = beat * 0.5f,
                    .freq = midi(p.chords[bar][0] - 12),
                    .amp = 0.3f,
                    .attack = 0.02f,
                    .release = 0.15f,
                    .decay = 2});
        if (p.beat)
            for (int b = 0; b < 4; b += 2)
                t.note({.start = at + float(b) * beat,
                        .length = 0.08f,
                        .freq = 100,
                        .amp = 0.45f,
                        .attack = 0.002f,
                        .release = 0.1f,
                        .decay = 12,
                        .glide = 0.1f});
        // Reads tune[0] to tune[7] across the four bars. A note holds for 1.7 beats and its
        // release runs on into the next one.
        for (int h = 0; h < 2; ++h)
            t.note({.start = at + float(h) * 2 * beat,
                    .length = 1.7f * beat,
                    .freq = midi(p.tune[bar * 2 + h]),
                    .amp = 0.17f,
                    .wave = p.lead,
                    .attack = 0.04f,
                    .release = 0.35f,
                    .decay = 0.7f,
                    .vibrato = p.vibrato});
    }
    return t.finish(0.3f);
}
// --- end of planet music

// --- Enemies and hazards: turret shots, drains, meteors, wind, lasers, black holes.
Track enemyShot() {
    // Falls from 520 Hz to about 342 Hz in 0.26 s.
    Track t(0.3f, false);
    t.note({.start = 0,
            .length = 0.08f,
            .freq = 520,
            .amp = 1,
            .wave = Wave::Soft,
            .attack = 0.003f,
            .release = 0.18f,
            .decay = 14,
            .glide = 0.2f});
    t.noise(0, 0.1f, 0.25f, 2500, 0.002f, 0.08f, 11);
    return t.finish(0.3f);
}
Track enemyDrain() {
    Track t(0.25f, false);
    // A vibrato of 1.5 semitones swings 90 Hz between about 83 and 98 Hz. The note is over in 0.23
    // s, so it wobbles little more than once.
    t.note({.start = 0,
            .length = 0.15f,
            .freq = 90,
            .amp = 1,
            .wave = Wave::Soft,
            .attack = 0.01f,
            .release = 0.08f,
            .vibrato = 1.5f});
    t.noise(0, 0.2f, 0.3f, 900, 0.01f, 0.1f, 23);
    return t.finish(0.22f);
}
Track meteorLaunch() {
    Track t(0.6f, false);
    // The release takes 0.4 of the 0.55 s, so the noise starts fading at 0.15 s.
    t.noise(0, 0.55f, 0.8f, 700, 0.01f, 0.4f, 31);
    t.note({.start = 0,
            .length = 0.3f,
            .freq = 140,
            .amp = 0.6f,
            .attack = 0.005f,
            .release = 0.25f,
            .decay = 5,
            .glide = 0.3f});
    return t.finish(0.35f);
}
Track tornadoWhoosh() {
    Track t(0.7f, false);
    // Swells for 0.2 s, holds until 0.3 s, then fades to the end of the clip.
    t.noise(0, 0.7f, 1, 1500, 0.2f, 0.4f, 41);
    return t.finish(0.25f);
}
Track laserZap() {
    Track t(0.3f, false);
    // Drops about an octave, from 1800 Hz to 877 Hz, in its 0.24 s.
    t.note({.start = 0,
            .length = 0.12f,
            .freq = 1800,
            .amp = 1,
            .wave = Wave::Triangle,
            .attack = 0.002f,
            .release = 0.12f,
            .decay = 8,
            .glide = 0.05f});
    return t.finish(0.25f);
}
Track blackHolePulse() {
    Track t(0.5f, false);
    // Sinks from 60 Hz to about 43 Hz over 0.48 s. The quieter note above it falls faster and
    // stops at 0.35 s.
    t.note({.start = 0,
            .length = 0.3f,
            .freq = 60,
            .amp = 1,
            .attack = 0.02f,
            .release = 0.18f,
            .decay = 3,
            .glide = 0.5f});
    t.note({.start = 0,
            .length = 0.2f,
            .freq = 240,
            .amp = 0.3f,
            .wave = Wave::Triangle,
            .attack = 0.01f,
            .release = 0.15f,
            .decay = 6,
            .glide = 0.4f});
    return t.finish(0.3f);
}
// As with the pickups, this list and enemyClip() have to name the same clips.
constexpr std::string_view kEnemyClips[] = {"enemy_shot",     "enemy_drain", "meteor_launch",
                                            "tornado_whoosh", "laser_zap",   "black_hole_pulse"};
// track() takes a Track without parts to mean the name is not an enemy clip, so a clip here needs
// at least one part.
Track enemyClip(std::string_view name) {
    if (name == "enemy_shot") return enemyShot();
    if (name == "enemy_drain") return enemyDrain();
    if (name == "meteor_launch") return meteorLaunch();
    if (name == "tornado_whoosh") return tornadoWhoosh();
    if (name == "laser_zap") return laserZap();
    if (name == "black_hole_pulse") return blackHolePulse();
    return {};
}
// --- end of enemies and hazards.

} // namespace

std::vector<std::string_view> clipNames() {
    // These names are matched one by one in track(); a new one belongs in both places.
    std::vector<std::string_view> names{"thrust", "shot",  "goal",       "hit",        "heal",
                                        "coin",   "click", "menu_music", "level_music"};
    names.insert(names.end(), std::begin(kEnemyClips), std::end(kEnemyClips));
    names.insert(names.end(), std::begin(kPickupClips), std::end(kPickupClips));
    for (const PlanetTune& p : kPlanetTunes) names.push_back(p.name); // planet music
    return names;
}

namespace {

Track track(std::string_view name) {
    if (name == "thrust") return thrust();
    if (name == "shot") return shot();
    if (name == "goal") return goal();
    if (name == "hit") return hit();
    if (name == "heal") return heal();
    if (name == "coin") return coin();
    if (name == "click") return click();
    if (name == "menu_music") return menuMusic();
    if (name == "level_music") return levelMusic();
    for (const PlanetTune& p : kPlanetTunes) // planet music
        if (name == p.name) return planetMusic(p);
    // No parts means the name was not found there, so the search goes on to the pickups, whose
    // empty result stands for an unknown clip.
    if (Track t = enemyClip(name); !t.parts().empty()) return t;
    return pickupClip(name);
}

} // namespace

struct ClipMaker::State {
    enum class Stage { Mix, Scan, Convert, Done };
    Track track;
    std::vector<float> buf;
    Stage stage = Stage::Mix;
    bool started = false;
    // The part being mixed and how far it has come.
    size_t part = 0;
    // This and the next three fields belong to the current part and let a later slice resume it in
    // mid-sound.
    int i = 0;
    double phase = 0;
    uint32_t seed = 0;
    float y = 0;
    size_t pos = 0; // Scan, Convert: the next sample
    // The loudest absolute sample found by Scan, and the factor that brings it to the track's
    // peak.
    float m = 0, gain = 0;
    Clip clip;

    void add(int at, float v) {
        // Guards the modulo below against a division by zero.
        if (buf.empty()) return;
        // A looping clip folds the overrun onto its start: in a buffer of 1000 samples, position
        // 1030 lands on 30. This relies on starts not being negative.
        if (track.loop()) at %= int(buf.size());
        else if (at < 0 || at >= int(buf.size())) return;
        buf[size_t(at)] += v;
    }

    // Mixes up to `budget` samples of note `n`; true when it is done.
    bool mix(const Track::Note& n, int budget) {
        // The release comes after the length, so both count.
        int total = int((n.length + n.release) * kSampleRate);
        int begin = int(n.start * kSampleRate);
        int end = std::min(total, i + budget);
        for (; i < end; ++i) {
            float t = float(i) / kSampleRate;
            float env = t < n.attack ? t / n.attack : 1.0f;
            // The decay runs from the note's start, through the attack and the release as well.
            if (n.decay > 0) env *= std::exp(-n.decay * t);
            // A straight fade to zero that multiplies whatever the decay has left.
            if (t > n.length) env *= std::max(0.0f, 1 - (t - n.length) / n.release);
            float f = n.freq * (n.glide != 0 ? std::pow(n.glide, t) : 1.0f);
            // A wobble of 5.5 cycles per second, up to n.vibrato semitones either way; 0.15 shifts
            // the pitch by about 0.9 percent.
            if (n.vibrato > 0) f *= std::pow(2.0f, n.vibrato * std::sin(2 * kSynthPi * 5.5f * t) / 12);
            // The phase is summed step by step because the frequency changes within a note;
            // working it out as f * t would make the wave jump.
            phase += f / kSampleRate;
            add(begin + i, n.amp * env * osc(n.wave, float(phase)));
        }
        return i >= total;
    }

    bool mix(const Track::Noise& n, int budget) {
        // The release lies inside the length here. Attack and release are divisors below, so
        // neither may be zero.
        int total = int(n.length * kSampleRate);
        int begin = int(n.start * kSampleRate);
        // The share of the gap to the input that the one-pole filter closes per sample; a higher
        // cutoff brings it nearer 1.
        float a = 1 - std::exp(-2 * kSynthPi * n.cutoff / kSampleRate);
        // At the part's first sample only: a resumed slice has to carry on the random sequence and
        // the filter.
        if (i == 0) seed = n.seed, y = 0;
        int end = std::min(total, i + budget);
        for (; i < end; ++i) {
            // A linear congruential generator that wraps at 32 bits. Its low bits repeat quickly,
            // so the next line uses the upper 24, scaled to -1 up to just below 1.
            seed = seed * 1664525u + 1013904223u;
            float white = float(seed >> 8) / float(1 << 23) - 1;
            y += a * (white - y);
            float t = float(i) / kSampleRate;
            // The lowest of full level, the rising attack and the falling release, so a part too
            // short for both peaks where they cross.
            float env = std::min({1.0f, t / n.attack, (n.length - t) / n.release});
            add(begin + i, n.amp * std::max(env, 0.0f) * y);
        }
        return i >= total;
    }

    // Spends about `budget` samples of work, passing from stage to stage while some is left.
    void step(size_t budget) {
        if (!started) { // the mix is allocated by the first slice, not by the maker
            buf.assign(size_t(track.seconds() * kSampleRate), 0.0f);
            started = true;
        }
        while (budget > 0 && stage != Stage::Done) {
            const size_t before = budget;
            switch (stage) {
            case Stage::Mix: {
                if (part == track.parts().size()) {
                    if (!track.loop()) { // no click at either end
                        // Five milliseconds, or half of a shorter clip. The first and last samples
                        // become exactly 0.
                        size_t fade = std::min<size_t>(buf.size() / 2, kSampleRate / 200);
                        for (size_t k = 0; k < fade; ++k) {
                            float g = float(k) / float(fade);
                            buf[k] *= g;
                            buf[buf.size() - 1 - k] *= g;
                        }
                    }
                    stage = Stage::Scan;
                    break;
                }
                const int from = i;
                // The cap keeps the value within int and leaves room for `i + budget` in mix().
                const int slice = int(std::min<size_t>(budget, 1u << 30));
                bool finished = std::visit([&](const auto& p) { return mix(p, slice); }, track.parts()[part]);
                // A part that adds no samples still costs one, so that it uses up budget too.
                budget -= std::min(budget, size_t(std::max(i - from, 1)));
                // The next part starts from its own first sample and at phase 0.
                if (finished) ++part, i = 0, phase = 0;
                break;
            }
            case Stage::Scan: {
                const size_t from = pos, end = std::min(buf.size(), pos + budget);
                for (; pos < end; ++pos) m = std::max(m, std::fabs(buf[pos]));
                budget -= end - from;
                if (pos == buf.size()) {
                    // With a loudest sample of 1.5 and a peak of 0.3 the gain is 0.2. A silent or
                    // empty mix gets 0 and avoids dividing by zero.
                    gain = m > 0 ? track.peak() / m : 0;
                    clip.loop = track.loop();
                    clip.samples.reserve(buf.size());
                    pos = 0;
                    stage = Stage::Convert;
                }
                break;
            }
            case Stage::Convert: {
                const size_t from = pos, end = std::min(buf.size(), pos + budget);
                for (; pos < end; ++pos) {
                    // With that gain 1.5 becomes 0.3 and is stored as 9830. The clamp keeps
                    // rounding from pushing a value out of the 16-bit range.
                    clip.samples.push_back(int16_t(std::lround(std::clamp(buf[pos] * gain, -1.0f, 1.0f) * 32767)));
                }
                budget -= end - from;
                if (pos == buf.size()) {
                    // Swapping with an empty vector gives the memory back; clear() would keep it
                    // allocated.
                    std::vector<float>().swap(buf);
                    stage = Stage::Done;
                }
                break;
            }
            case Stage::Done: break;
            }
            // An empty clip still takes three passes, one for each working stage, at a cost of one
            // each.
            if (budget == before) --budget; // every pass counts, so a step always ends
        }
    }
};

// Writes the note list down at once; no samples are made until step().
ClipMaker::ClipMaker(std::string_view name) : s_(std::make_unique<State>()) { s_->track = track(name); }

ClipMaker::~ClipMaker() = default;
// A moved-from maker has no State left, so it can be destroyed or assigned to, but not stepped or
// asked anything.
ClipMaker::ClipMaker(ClipMaker&&) noexcept = default;
ClipMaker& ClipMaker::operator=(ClipMaker&&) noexcept = default;

// True once the clip is ready, and harmless to call after that. step(0) allocates the mix but
// makes no progress, so a loop needs a budget above zero.
bool ClipMaker::step(size_t samples) {
    s_->step(samples);
    return done();
}

bool ClipMaker::done() const { return s_->stage == State::Stage::Done; }

// Comes from the note list, so it is known before any step.
bool ClipMaker::loop() const { return s_->track.loop(); }

// Moves the samples out while done() stays true, so a second call does not get the clip again. The
// assert is absent from builds with NDEBUG.
Clip ClipMaker::take() {
    assert(done());
    return std::move(s_->clip);
}

Clip synthesize(std::string_view name) {
    ClipMaker maker(name);
    // The budget far exceeds the work in any clip here, so the first step normally finishes it.
    while (!maker.step(size_t(1) << 30)) {
    }
    return maker.take();
}

} // namespace tether::app
