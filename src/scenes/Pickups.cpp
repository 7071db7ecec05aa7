// The pickups of a play scene: the heal pickup, hidden until its schedule shows
// it, and the coin spawner, shown from the start so that its own load and start
// make the level's first coin (a spawner first shown by the schedule would get
// its start only after the schedule's instantiateCoin). Their sounds sit on an
// object of their own, because a pickup hides the moment it is taken.
#include "planets/HealItem.h"
#include "planets/HealShieldItem.h"
#include "planets/SpaceCoin_Controller.h"
#include "scenes/Build.h"
#include "scenes/PickupTemplates.h"
#include "scenes/PlayScenePieces.h"

namespace tether::build {

namespace {

// One source per kind of pickup sound, so a heal and a coin taken together both sound.
AudioSource& pickupSource(Object& sounds, const char* clip, float length) {
    AudioSource& a = sounds.add<AudioSource>();
    a.clip = clip;
    a.clipLength = length;
    a.volume = 0.8f;
    return a;
}

Object& pickupSounds(Runtime& rt) {
    if (Object* s = rt.find("PickupSounds")) return *s;
    return rt.create("PickupSounds");
}

} // namespace

void pickups(Runtime& rt, Phase_Controller& pc, const PlayCanvasParts& canvas) {
    Object& sounds = pickupSounds(rt);

    Object& heal = sprite(rt, "HealItem", "heal pickup", {4, 4}, Color::white());
    heal.get<SpriteRenderer>()->order = 2;
    heal.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 2, .isTrigger = true});
    heal.add<HealItem>().pickupSound = &pickupSource(sounds, "heal", 0.8f);
    heal.setActive(false);
    pc.healItem = &heal;

    Object& coins = sprite(rt, "SpaceCoins_Respawn", "coin spawner", {5, 5}, Color::white());
    coins.setTag("SpaceCoins_Respawn");
    coins.get<SpriteRenderer>()->order = 1;
    SpaceCoin_Controller& spawner = coins.add<SpaceCoin_Controller>();
    spawner.spaceCoins = coinTemplates();
    if (Object* count = canvas.coinCount.get()) spawner.spaceCoinText = count->get<Text>();
    spawner.coinSound = &pickupSource(sounds, "coin", 0.5f);
    pc.spaceCoinRespawn = &coins;
}

Object& shieldPickup(Runtime& rt, const PlayCanvasParts& canvas) {
    Object& s = sprite(rt, "HealShieldItem", "shield pickup", {4.5f, 4.5f}, Color::white());
    s.get<SpriteRenderer>()->order = 2;
    s.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 2, .isTrigger = true});
    HealShieldItem& item = s.add<HealShieldItem>();
    item.healthShield = Registry::instance().findTemplate("HealthShield");
    item.healthShieldPlayerBar = canvas.shieldBar;
    item.pickupSound = &pickupSource(pickupSounds(rt), "shield_up", 0.7f);
    s.setActive(false);
    return s;
}

} // namespace tether::build
