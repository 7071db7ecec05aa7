#include "player/Health.h"

#include "platform/Components.h"
#include "platform/Object.h"
#include "platform/Runtime.h"

#include <algorithm>
#include <climits>

using namespace tether;

void Health::onStart() {
    canvas = findWithTag("canvas");
    Object* frame = canvas ? canvas->child(kCanvasBar) : nullptr;
    Object* bar = frame ? frame->child(0) : nullptr;
    healthBar = bar ? bar->get<Widget>() : nullptr;
    if (bar) bar->setActive(true);
}

void Health::CollisionDamage(int damage) {
    // In 64 bits and held to the int range: there is no lower limit, but no wrap either.
    currentHealth = int(std::clamp<long long>((long long)currentHealth - damage, INT_MIN, INT_MAX));
    showHealth();
    startSequence(FadeColorPlayer());
    lastHit_ = time();
    startSequence(flashHit(*this, &lastHit_));
}

void Health::healPlayer(int amount) {
    // In 64 bits: a huge heal must not wrap round and kill. A negative amount is
    // still a heal of nothing rather than damage.
    long long healed = (long long)currentHealth + std::max(amount, 0);
    currentHealth = int(std::min<long long>(healed, maxHealth));
    showHealth();
}

void Health::showHealth() {
    if (Widget* bar = healthBar.get()) bar->size.x = float(currentHealth);
}

Sequence Health::FadeColorPlayer() { return fadeHitColor(*this, time()); }

Sequence fadeHitColor(Behaviour& self, float gameTime) {
    Ref<SpriteRenderer> sprite = self.object().get<SpriteRenderer>();
    // Sampled once, when the hit lands.
    if (SpriteRenderer* s = sprite.get()) s->color = lerp(Color::white(), Color::red(), pingPong(gameTime, 1));
    co_await wait(1.0f);
    if (SpriteRenderer* s = sprite.get()) s->color = Color::white();
}

Sequence flashHit(Behaviour& self, const float* lastHit) {
    Object* f = self.object().findChild("HitFlash");
    if (!f) co_return;
    Ref<Object> flash(f);
    f->setActive(true);
    co_await wait(kHitFlashSeconds);
    // A later hit keeps it showing until its own moment is over.
    if (float(Runtime::current().time()) - *lastHit < kHitFlashSeconds - 1e-4f) co_return;
    if (Object* o = flash.get()) o->setActive(false);
}

TETHER_DESCRIBE(Health, d) {
    d.field("currentHealth", &Health::currentHealth)
        .computed("maxHealth", [](const Health&) { return Health::maxHealth; })
        .field("healthBar", &Health::healthBar)
        .field("canvas", &Health::canvas)
        .method("CollisionDamage", &Health::CollisionDamage)
        .method("healPlayer", &Health::healPlayer);
}
