// The space-coin spawner: holds one coin at a time while it is shown, counts
// every coin taken in the whole game and shows the count, and after a coin is
// taken hides and moves to another place of the level's coin list until the
// level controller's coin schedule shows it again. The list and the count are
// shared game state: the level controller fills the list, the level end stores
// the count (state/SharedState.h).
#pragma once

#include "platform/Behaviour.h"
#include "platform/Components.h"
#include "platform/Registry.h"
#include "platform/Ui.h"
#include "state/SharedState.h"

#include <vector>

class SpaceCoin_Controller : public tether::Behaviour {
public:
    static inline tether::PositionList<5>& positions = tether::shared::SpaceCoin_Controller::positions;
    static inline int& spaceCoinScore = tether::shared::SpaceCoin_Controller::spaceCoinScore;

    /// The coin templates; entry 0 is the coin handed out at low health (set by the scene).
    std::vector<tether::TemplateRef> spaceCoins;
    tether::Ref<tether::Object> player;          // the ship, found on start
    tether::Ref<tether::Object> timerController; // the timer, found on start
    tether::Ref<tether::Text> spaceCoinText;     // "x" and the count (set by the scene)
    /// Plays the taken coin's own clip; on an object that stays active (set by the scene).
    tether::Ref<tether::AudioSource> coinSound;

    /// A new coin at the spawner: the healing one when the ship is low on health.
    void instantiateCoin();
    /// A coin was taken: count it, move to another place, hide.
    void changePositionSpaceCoinItem();

    void onLoad() override;
    void onStart() override;
    TETHER_BEHAVIOUR(SpaceCoin_Controller)

private:
    void makeCoin(int index);
    void showCount();
};
