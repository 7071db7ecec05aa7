// "Endless_Cave", the endless mode's play scene: the play scene of the planet whose look the
// run's current cave wears (its colours, music, enemies and goal), with the generated cave in
// place of a baked one, the cave's layout given to the planet's controller, and the run's
// controller with its cards. The scene is loaded afresh for every cave of a run.
#include "cave/MeshGenerator.h"
#include "endless/EndlessCave.h"
#include "endless/Endless_Controller.h"
#include "level/Phase_Controller.h"
#include "level/PlayCanvasParts.h"
#include "level/TimeControle.h"
#include "platform/Physics.h"
#include "scenes/Build.h"
#include "scenes/MenuLook.h"
#include "scenes/ResultsCard.h"
#include "scenes/Templates.h"
#include "state/Endless_Run.h"

#include <algorithm>

namespace tether::build {

void endlessCave(Runtime& rt) {
    const endless::CavePlan plan =
        endless::planCave(Endless_Run::runSeed, Endless_Run::caveNumber, std::max(0, Endless_Run::caveAttempt));
    const endless::EndlessCave& made = endless::cachedCave(plan);
    const SceneDef* planetScene = Registry::instance().scene(playScene(plan.planet));
    if (planetScene) planetScene->build(rt);

    Object* pcObject = rt.findWithTag("PhaseController");
    Phase_Controller* pc = pcObject ? pcObject->get<Phase_Controller>() : nullptr;
    if (made.ok()) {
        const cave::CaveMesh mesh = cave::buildTemplateMesh(*made.cave, true);
        Object& o = rt.create("EndlessCave");
        o.add<MeshHolder>().mesh = toPlayPlane(mesh.cave);
        MeshRenderer& r = o.add<MeshRenderer>();
        r.color = caveColor(plan.planet);
        r.secondaryColor = caveRimColor(plan.planet);
        r.material = "cave";
        setEdgeColliders(o, mesh);
        if (pc) pc->givenLayout = made.layout;
    } else {
        rt.log().line("endless cave " + std::to_string(plan.number) + ": " + made.error);
    }

    Object* c = rt.findWithTag("canvas");
    if (!c) return;
    const PlayCanvasParts parts = findPlayCanvasParts(*c);
    TimeControle* timer = parts.clock ? parts.clock->get<TimeControle>() : nullptr;
    if (timer) timer->endsLevel = false; // the run ends itself

    using namespace menulook;
    Endless_Controller& run = rt.create("EndlessController").add<Endless_Controller>();
    run.timer = parts.clock;
    run.pauseButton = parts.pauseButton;
    run.runInfo = &label(rt, *c, "RunInfo",
                         {.anchor = {0.5f, 1},
                          .pivot = {0.5f, 1},
                          .position = {0, -60},
                          .size = {900, 32},
                          .fit = 24,
                          .upright = Vec2{0, -164}},
                         "", 26, kSoft);
    Object& banner = label(rt, *c, "CaveBanner", {.position = {0, 40}, .size = {1000, 200}, .fit = 24}, "", 60, kGold);
    banner.setActive(false);
    run.banner = &banner;
    // The results card, filled in by the run's controller when the run ends.
    Ref<Endless_Controller> self(&run);
    auto call = [self](void (Endless_Controller::*fn)()) {
        return [self, fn] {
            if (Endless_Controller* r = self.get()) (r->*fn)();
        };
    };
    Object& card = resultsCard(rt, *c, {.title = "ENDLESS", .titleColor = planetColor(plan.planet)},
                               {{"RetryButton", "RETRY", call(&Endless_Controller::retryRun), true},
                                {"MenuButton", "MENU", call(&Endless_Controller::leaveRun), false}});
    card.setActive(false);
    Object* box = card.findChild("Box");
    run.card = &card;
    for (const char* line : {"Title", "Headline", "Score", "Best", "Facts"})
        run.cardLines.push_back(box->findChild(line));
    run.retryButton = box->findChild("RetryButton");
    run.menuButton = box->findChild("MenuButton");
    run.retryButton->get<Widget>()->keys = {"Return"};
    run.menuButton->get<Widget>()->keys = {"M"};
}

TETHER_SCENE("Endless_Cave", sceneOrder::other + 10, endlessCave);

} // namespace tether::build
