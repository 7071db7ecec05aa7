// What the stored best scores open, by the rules the level pages and the ship
// cards show: a level after one with a best of 15 on its page (and the sums
// before it), a page after a page whose five levels have 15 each, ships 2 to 6
// from the last levels and the planets' totals.
#pragma once

#include "platform/Store.h"
#include "state/Planet.h"

namespace tether {

/// The page of a level: 1 for levels 1-5, ..., 6 for 26-30.
inline int pageOfLevel(int level) { return (level - 1) / kLevelsPerGroup + 1; }
/// Page `page` (1-6) of planet `p` can be reached: page 1 always, each later
/// one once the page before has 15 on its last level and 75 over its five.
bool pageOpen(Store& store, Planet p, int page);
/// Level `level` (1-30) can be played: its page is open and, after the
/// page's first, the levels before it on the page score 15 each (by the
/// page's sum rules).
bool levelOpen(Store& store, Planet p, int level);
/// The highest ship that can be chosen, 1 ... 6, from the stored best scores
/// (the planets' totals summed from their 30 levels, as the ranking stores them).
int shipsOpen(Store& store);

} // namespace tether
