#include "planets/SpaceCoin_Controller.h"

#include "platform/Runtime.h"
#include "player/Health.h"

#include <string>

using namespace tether;

TETHER_SHARED_FIELD(SpaceCoin_Controller, positions, tether::PositionList<5>{});
TETHER_SHARED_FIELD(SpaceCoin_Controller, spaceCoinScore, 0);

// The count goes on from the total stored at the last level that ran out of
// time; coins of a level that ended otherwise are dropped here.
void SpaceCoin_Controller::onLoad() {
    spaceCoinScore = 0;
    int stored = runtime().store().getInt("scoreSpaceCoinsTotalRanking");
    if (stored > 0) spaceCoinScore = stored;
    showCount(); // "x0" from the start, not a bare "0"
}

// Start-hook order: starts run in the order behaviours were added, and the
// play scenes add the level controller before they build the pickups (the
// pickup builder is handed the controller). So the controller's start has
// already put the spawner at entry 0 of the level's coin list when this start
// makes the level's first coin. Where the load position differs from that
// entry (Vulcan level 15), the first coin stands on the spawner, at entry 0.
void SpaceCoin_Controller::onStart() {
    makeCoin(runtime().random().range(1, 4));
    player = findWithTag("Player");
    timerController = findWithTag("Time_Controller");
}

void SpaceCoin_Controller::instantiateCoin() {
    // Shown before its first start (a spawner that begins hidden), the start
    // hook, due before the next step, makes this showing's one coin.
    if (!started()) return;
    Object* ship = player.get();
    Health* health = ship ? ship->get<Health>() : nullptr;
    if (health && health->currentHealth <= 20) makeCoin(0);
    else makeCoin(runtime().random().range(1, 4));
}

void SpaceCoin_Controller::makeCoin(int index) {
    if (index < 0 || size_t(index) >= spaceCoins.size()) return;
    runtime().instantiate(spaceCoins[size_t(index)], object().position(), object().rotation());
}

void SpaceCoin_Controller::changePositionSpaceCoinItem() {
    spaceCoinScore = addClamped(spaceCoinScore, 1); // a stored total at the limit stays there
    showCount();
    int r = runtime().random().range(0, int(positions.size()));
    object().setPosition(Vec3{positions[size_t(r)].x, positions[size_t(r)].y, 0});
    object().setActive(false);
}

void SpaceCoin_Controller::showCount() {
    if (Text* t = spaceCoinText.get()) t->text = "x" + std::to_string(spaceCoinScore);
}

TETHER_DESCRIBE(SpaceCoin_Controller, d) {
    d.required("spaceCoins", &SpaceCoin_Controller::spaceCoins)
        .field("player", &SpaceCoin_Controller::player)
        .field("timerController", &SpaceCoin_Controller::timerController)
        .required("spaceCoinText", &SpaceCoin_Controller::spaceCoinText)
        .field("coinSound", &SpaceCoin_Controller::coinSound)
        .method("instantiateCoin", &SpaceCoin_Controller::instantiateCoin)
        .method("changePositionSpaceCoinItem", &SpaceCoin_Controller::changePositionSpaceCoinItem);
}
