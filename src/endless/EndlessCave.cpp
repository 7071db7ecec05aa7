#include "endless/EndlessCave.h"

#include "level/LayoutDesigner.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace tether::endless {

namespace {

uint64_t mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Draws from one stream of a seed: the same numbers on every machine (no std distribution).
struct Draw {
    uint64_t state;
    uint64_t next() { return state = mix(state); }
    int range(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo + 1)); } // lo..hi
};

// Clearance radius each kind of place is baked open with, as for the planets' caves.
constexpr float kStartRoom = 10, kPlaceRoom = 7, kGoalRoom = 9;
// Room the ship needs along the way with the ball on its spring.
constexpr float kEndlessTravel = 6.5f;

} // namespace

// All the scene holds: Wind's fourth, which no level places, is placed here too.
int sceneEnemies(Planet p) { return int(planetDef(p).enemies.size()); }

CavePlan planCave(int runSeed, int number, int attempt) {
    CavePlan p;
    p.runSeed = runSeed;
    p.number = std::max(1, number);
    p.attempt = std::max(0, attempt);
    // The planets come round in an order of the run's own: five caves, five looks.
    Draw order{mix(uint64_t(uint32_t(runSeed)) ^ 0x51ED2701u)};
    std::array<Planet, 5> planets = kPlanets;
    for (int i = 4; i > 0; --i) std::swap(planets[size_t(i)], planets[size_t(order.range(0, i))]);
    p.planet = planets[size_t((p.number - 1) % 5)];

    Draw d{mix(uint64_t(uint32_t(runSeed)) * 0x100000001B3ull + uint64_t(p.number) * 7919u + uint64_t(p.attempt))};
    p.caveSeed = uint32_t(d.next());
    // The baked caves span 72-96 by 60-90 cells at fill 47-51 and 3.5-5 units a cell; the
    // interior stays within the generator's 8000 seed values.
    p.width = d.range(72, 96);
    p.height = d.range(60, std::min(90, 2 + 7999 / (p.width - 2)));
    p.fill = d.range(47, 51);
    p.cellSize = 3.5f + 0.5f * float(d.range(0, 3));
    // Harder with every cave: more of the planet's enemies out (its later ones are the harder
    // kinds), the goal farther along the way.
    const int all = sceneEnemies(p.planet);
    const float share = std::min(1.0f, 0.25f + 0.15f * float(p.number - 1));
    p.activeEnemies = std::clamp(int(std::ceil(share * float(all))), 1, all);
    p.goalFlight = std::min(0.75f, 0.3f + 0.1f * float(p.number - 1));
    return p;
}

cave::SeedValues seedValues(uint32_t caveSeed) {
    cave::SeedValues v{};
    uint32_t state = (caveSeed * 2654435761u + 0x9E3779B9u) | 1u;
    for (int32_t& x : v) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        x = int32_t(state % 100);
    }
    return v;
}

EndlessCave makeCave(const CavePlan& plan) {
    EndlessCave out;
    out.plan = plan;
    const cave::SeedValues valor = seedValues(plan.caveSeed);
    cave::BakeRequest request;
    request.name = "Endless";
    request.seedFile = "seed " + std::to_string(plan.caveSeed);
    request.width = plan.width;
    request.height = plan.height;
    request.fill = plan.fill;
    request.cellSize = plan.cellSize;
    cave::BakeResult plain = cave::bakeCaveTemplate(request, valor);
    if (!plain.value) {
        out.error = plain.error ? plain.error->text() : "the generator made no cave";
        return out;
    }
    const cave::CaveTemplate& t = *plain.value;
    const cave::CaveMesh mesh = cave::buildTemplateMesh(t, true);
    const float halfW = float(t.grid.width()) * t.cellSize / 2, halfH = float(t.grid.height()) * t.cellSize / 2;
    LevelLayout& l = out.layout;
    std::string why;
    DesignOptions options{.goalFlight = plan.goalFlight,
                          .darkFarLeft = false,
                          .enemies = sceneEnemies(plan.planet),
                          .portable = true};
    if (!designLayout(cave::segmentsOfChains(mesh.edgeColliders), {-halfW, halfW, -halfH, halfH}, plan.caveSeed,
                      plan.planet, {}, l, why, options)) {
        out.error = why;
        return out;
    }
    for (size_t i = size_t(plan.activeEnemies); i < l.enemies.size(); ++i) l.enemies[i].hidden = true;

    // Bake the places open, with room to fly between them, as the planets' caves are baked.
    auto add = [&](std::optional<Position> p, float r) {
        if (p) request.points.push_back({p->x, p->y, r});
    };
    add(l.start, kStartRoom);
    add(l.ball, kPlaceRoom);
    add(l.coinSpawn, kPlaceRoom);
    for (const EnemyPlace& e : l.enemies) add(e.at, kPlaceRoom);
    for (const Position& p : *l.ballRespawns) add(p, kPlaceRoom);
    add(l.goal, kGoalRoom);
    for (const Position& p : l.goalList) add(p, kGoalRoom);
    for (const Position& p : l.healList) add(p, kPlaceRoom);
    for (const Position& p : l.coinList) add(p, kPlaceRoom);
    if (l.shieldList)
        for (const Position& p : *l.shieldList) add(p, kPlaceRoom);
    request.travelRadius = kEndlessTravel;
    cave::BakeResult baked = cave::bakeCaveTemplate(request, valor);
    if (!baked.value) {
        out.error = baked.error ? baked.error->text() : "the places could not be baked open";
        return out;
    }
    out.cave = std::move(baked.value);
    return out;
}

const EndlessCave& cachedCave(const CavePlan& plan) {
    static std::deque<EndlessCave> kept;
    for (const EndlessCave& c : kept)
        if (c.plan.caveSeed == plan.caveSeed && c.plan.runSeed == plan.runSeed && c.plan.number == plan.number &&
            c.plan.attempt == plan.attempt)
            return c;
    kept.push_back(makeCave(plan));
    if (kept.size() > 3) kept.pop_front();
    return kept.back();
}

} // namespace tether::endless
