// The play canvas read back by its parts' names: every planet's play scene has
// all of them, the two bars at the places where the ship's health and shield
// take them, and the scene's behaviours wired on the right parts.
#include "GameFixture.h"

#include "level/GameOverController.h"
#include "level/PlayCanvasParts.h"
#include "level/ScoreControle.h"
#include "level/TimeControle.h"
#include "menus/Pause_Menu.h"
#include "player/Health.h"
#include "player/HealthShield.h"
#include "player/PlayerButton.h"
#include "state/Planet.h"

namespace tether::test {

class PlayCanvas : public GameFixture {};

TEST_F(PlayCanvas, EveryPlanetsCanvasHasItsPartsWhereTheSceneWiresThem) {
    for (Planet p : kPlanets) {
        SCOPED_TRACE(planetName(p));
        run(std::string("load ") + playScene(p));
        Object* canvas = rt->findWithTag("canvas");
        ASSERT_NE(canvas, nullptr);
        const PlayCanvasParts parts = findPlayCanvasParts(*canvas);
        ASSERT_TRUE(parts.complete());
        EXPECT_EQ(canvas->child(Health::kCanvasBar), parts.healthBar.get());
        EXPECT_EQ(canvas->child(HealthShield::kCanvasBar), parts.shieldBar.get());
        EXPECT_EQ(parts.healthBar->child(0), parts.healthFill.get());
        EXPECT_EQ(parts.shieldBar->child(0), parts.shieldFill.get());

        EXPECT_NE(parts.scoreLabel->get<ScoreControle>(), nullptr);
        const TimeControle* clock = parts.clock->get<TimeControle>();
        ASSERT_NE(clock, nullptr);
        EXPECT_EQ(clock->timeOut, parts.timeOutBanner);
        EXPECT_EQ(clock->gameOver, parts.gameOverBanner);
        EXPECT_NE(parts.gameOverBanner->get<GameOverController>(), nullptr);
        for (const Ref<Object>* b : {&parts.thrustButton, &parts.rightButton, &parts.leftButton})
            EXPECT_NE((*b)->get<PlayerButton>(), nullptr) << (*b)->name();
        Object* pause = rt->find("PauseMenu");
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(pause->get<Pause_Menu>()->pauseBtn, parts.pauseButton);
    }
}

TEST_F(PlayCanvas, ACanvasWithoutThePartsReadsBackEmptyHandles) {
    run("load Menu");
    Object* canvas = rt->findWithTag("canvas");
    ASSERT_NE(canvas, nullptr);
    const PlayCanvasParts parts = findPlayCanvasParts(*canvas);
    EXPECT_FALSE(parts.complete());
    EXPECT_FALSE(parts.healthFill);
    EXPECT_FALSE(parts.thrustButton);
}

} // namespace tether::test
