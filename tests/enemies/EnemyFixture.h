// A bare scene for enemy tests: enemies made by the game's own builders, a
// ship that floats where it is put, and a note of every clone as it appears.
#pragma once

#include "GameFixture.h"
#include "platform/Physics.h"
#include "player/Health.h"
#include "player/HealthShield.h"
#include "scenes/EnemyKinds.h"
#include "state/SharedState.h"

#include <set>

namespace tether::test {

class EnemyFixture : public GameFixture {
protected:
    Object& ship(Vec2 at, std::string tag = "Player") {
        Object& s = rt->create("Ship");
        s.setTag(std::move(tag));
        s.setPosition(at);
        s.add<Body>(BodyDef{.gravityScale = 0, .fixedRotation = true});
        s.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 1});
        s.add<Health>();
        return s;
    }
    Object& shieldOn(Object& s) {
        Object& sh = rt->create("Shield");
        sh.setParent(&s, false);
        sh.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 3.75f, .isTrigger = true});
        sh.add<HealthShield>();
        shared::DarkPhase_Controller::isActivatedHealthShield = true;
        return sh;
    }
    static int health(Object& s) { return s.get<Health>()->currentHealth; }

    struct Spawn {
        double time;
        std::string name;
        Vec2 at, velocity;
        ObjectId id;
    };
    /// Runs frames for `seconds`, noting every clone the frame it appears.
    void watch(double seconds) {
        double until = rt->time() + seconds - 1e-9;
        while (rt->time() < until) {
            rt->frame(1.0 / 60);
            for (Object* o : rt->allObjects()) {
                if (o->name().find("(Clone)") == std::string::npos || seen.count(o->id())) continue;
                seen.insert(o->id());
                Body* b = o->get<Body>();
                spawns.push_back({rt->time(), o->name(), o->position().xy(), b ? b->velocity() : Vec2{}, o->id()});
            }
        }
    }
    std::vector<double> timesOf(const std::string& name) const {
        std::vector<double> out;
        for (auto& s : spawns)
            if (s.name == name) out.push_back(s.time);
        return out;
    }
    int live(const std::string& name) const {
        int n = 0;
        for (Object* o : rt->allObjects())
            if (o->name() == name) n++;
        return n;
    }

    std::set<ObjectId, bool (*)(const ObjectId&, const ObjectId&)> seen{[](const ObjectId& a, const ObjectId& b) {
        return std::tie(a.index, a.generation) < std::tie(b.index, b.generation);
    }};
    std::vector<Spawn> spawns;
};

} // namespace tether::test
