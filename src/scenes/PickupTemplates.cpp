// The coin templates and the shield object. Each coin has its own face and
// colour, so its kind reads at a glance even while it spins edge-on, and its
// own clip for when it is taken.
#include "scenes/PickupTemplates.h"

#include "planets/SpaceCoinItem.h"
#include "platform/Physics.h"
#include "player/HealthShield.h"
#include "scenes/Build.h"

namespace tether::build {

namespace {

struct CoinKind {
    const char* name;
    const char* shape;
    const char* clip;
};

const CoinKind kCoins[] = {
    {"SpaceCoin_Heal", "coin heal", "coin_heal"},
    {"SpaceCoin_SpeedUp", "coin speed", "coin_speed"},
    {"SpaceCoin_Time", "coin time", "coin_time"},
    {"SpaceCoin_DoubleScore", "coin score", "coin_score"},
};

Object* coin(Runtime& rt, const CoinKind& k) {
    Object& c = sprite(rt, k.name, k.shape, {3.2f, 3.2f});
    c.get<SpriteRenderer>()->order = 3;
    c.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 1.8f, .isTrigger = true});
    c.add<SpaceCoinItem>().takenClip = k.clip;
    return &c;
}

Object* healthShieldTemplate(Runtime& rt) {
    Object& s = sprite(rt, "HealthShield", "shield", {7.5f, 7.5f});
    s.get<SpriteRenderer>()->order = 6;
    // What the black holes touch while the shield is up: a trigger, so that it
    // stops nothing, and never tagged "Player".
    s.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 3.75f, .isTrigger = true});
    hitFlash(rt, s, "shield", {7.5f, 7.5f}, 7);
    s.add<HealthShield>();
    return &s;
}

[[maybe_unused]] const bool pickupTemplatesDeclared = [] {
    for (const CoinKind& k : kCoins) declareTemplate(k.name, [&k](Runtime& rt) { return coin(rt, k); });
    declareTemplate("HealthShield", healthShieldTemplate);
    return true;
}();

} // namespace

std::vector<TemplateRef> coinTemplates() {
    std::vector<TemplateRef> out;
    for (const CoinKind& k : kCoins) out.push_back(Registry::instance().findTemplate(k.name));
    return out;
}

} // namespace tether::build
