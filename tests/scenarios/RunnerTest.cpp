// The runner's answers to bad lines: each names what is wrong, and a bad line
// changes nothing.
#include "GameFixture.h"

namespace {

using tether::test::GameFixture;

// Adds nothing to the fixture; the derived class only gives these tests their own suite name.
class Runner : public GameFixture {};

// Each row pairs a line with the exact text of its error. A wrong number of words gets the usage
// text, while a bad value is quoted back: "seed 1 2 3" against "seed -1".
TEST_F(Runner, BadLinesSayWhatIsWrong) {
    // Some rows need real objects to reach their error: "tap tag:Player" must first find Nave_1
    // before it can say that this is not a widget.
    run("load Health_Lab");
    struct Case {
        const char* line;
        const char* error;
    };
    // Many numbers sit just past a limit. 4294967296 is one more than the largest seed, and would
    // turn into 0 if cut to 32 bits, so "load #4294967296" must not end up as "load #0".
    // 2147483648 is one past the 32-bit signed maximum. The margin of 200 is over a quarter of the
    // short side, 720 / 4 = 180.
    const Case cases[] = {
        {"fly away", "unknown command 'fly'"},
        {"seed", "usage: seed N [DRAWS]"},
        {"seed -1", "seed: a seed is a whole number from 0 to 4294967295, not '-1'"},
        {"seed 4294967296", "seed: a seed is a whole number from 0 to 4294967295, not '4294967296'"},
        {"seed 1 2 3", "usage: seed N [DRAWS]"},
        {"seed 1 -2", "seed: not a count of draws from 0 to 268435456: '-2'"},
        {"store", "usage: store set KEY N | store clear"},
        {"store wipe", "usage: store set KEY N | store clear"},
        {"store set k", "usage: store set KEY N | store clear"},
        {"store set k 2147483648", "store set: not a 32-bit whole number: '2147483648'"},
        {"set Bola.weight", "usage: set CLASS.FIELD VALUE"},
        {"load", "usage: load SCENE | load #N"},
        {"load Nowhere", "no scene 'Nowhere'"},
        {"load #99", "no scene '#99'"},
        {"load #4294967296", "no scene '#4294967296'"},
        {"frames -1", "frames: not a count from 0 to 216000: '-1'"},
        {"frames 1 2", "usage: frames N"},
        {"run soon", "run: not a number of seconds from 0 to 3600: 'soon'"},
        {"tap", "usage: tap PATH"},
        {"tap Nobody", "no object at path 'Nobody'"},
        {"tap tag:Player", "'Nave_1' is not a widget"},
        {"press Canvas/HealthBar Canvas", "usage: press PATH"},
        {"release Nobody", "no object at path 'Nobody'"},
        {"touch down 1 2", "usage: touch down ID X Y | touch move ID X Y | touch up ID"},
        {"touch up 1 2", "usage: touch down ID X Y | touch move ID X Y | touch up ID"},
        {"touch hold 1", "usage: touch down ID X Y | touch move ID X Y | touch up ID"},
        {"touch move x 1 2", "usage: touch down ID X Y | touch move ID X Y | touch up ID"},
        {"screen 1560", "usage: screen W H [LEFT RIGHT BOTTOM TOP]"},
        {"screen 1560 720 8", "usage: screen W H [LEFT RIGHT BOTTOM TOP]"},
        {"screen 99 720", "screen: a size from 100 to 10000 units each way"},
        {"screen 1560 wide", "screen: not a number: 'wide'"},
        {"screen 1560 720 8 8 8 200", "screen: margins from 0 to a quarter of the short side"},
        {"screen 1560 720 -1 8 8 8", "screen: margins from 0 to a quarter of the short side"},
        {"key press Up", "usage: key down NAME | key up NAME"},
        {"key down Warp", "unknown key 'Warp'"},
        {"call Canvas", "usage: call PATH METHOD [ARG]"},
        {"call Canvas Fly", "'Canvas' has no method 'Fly'"},
        {"move Canvas 1", "usage: move PATH X Y"},
        {"move Canvas 1 y", "move: X and Y must be numbers from -1e6 to 1e6"},
        {"activate", "usage: activate PATH"},
        {"activate Nobody", "no object at path 'Nobody'"},
        {"deactivate Canvas Canvas", "usage: deactivate PATH"},
        {"deactivate Nobody/Canvas", "no object at path 'Nobody/Canvas'"},
        {"dump now", "usage: dump"},
        {"screenshot x.png", "screenshot needs a window (run without --headless)"},
        {"quit now", "usage: quit"},
    };
    // The log may say why a scene could not be found; nothing else may change.
    auto withoutLog = [&] {
        nlohmann::json d = dump();
        d.erase("log");
        return d;
    };
    // Taken once, ahead of the loop, and compared once after it, so a change made by any row shows
    // up in the end.
    const nlohmann::json before = withoutLog();
    for (const Case& c : cases) {
        // Fresh for each row, so neither output nor an error left by an earlier row can satisfy
        // the checks.
        std::ostringstream out;
        std::string error;
        EXPECT_FALSE(runner->runLine(c.line, out, error)) << c.line;
        EXPECT_EQ(error, c.error) << c.line;
        EXPECT_TRUE(out.str().empty()) << c.line;
    }
    // Covers "quit now": a refused quit must not leave the request set.
    EXPECT_FALSE(runner->quitRequested());
    // Compared inside EXPECT_TRUE so that a failure prints the short message instead of two whole
    // dumps.
    EXPECT_TRUE(withoutLog() == before) << "a bad line changed the game";
}

// A script can lay the game out on another screen: the controls keep to their corners.
TEST_F(Runner, ScreenLaysTheWidgetsOutAgain) {
    startVulcanLevel();
    // Width, height, then the left, right, bottom and top margins: 40 on both sides, 20 below,
    // none above.
    run("screen 1560 720 40 40 20 0");
    const nlohmann::json d = dump();
    for (const auto& o : d["objects"]) {
        if (o["path"] != "Canvas/ThrustButton" && o["path"] != "Canvas/LeftButton") continue;
        const auto& r = o["components"]["Widget"]["screenRect"];
        // The right-hand button is measured by its right edge, x plus width: 1560 - 40 - 36 =
        // 1484. The left-hand one is measured by x alone: 40 + 36 = 76. Both stand 36 inside the
        // margin on their own side.
        if (o["path"] == "Canvas/ThrustButton") EXPECT_FLOAT_EQ(r[0].get<float>() + r[2].get<float>(), 1560 - 40 - 36);
        else EXPECT_FLOAT_EQ(r[0].get<float>(), 40 + 36);
    }
    EXPECT_EQ(rt->screen().size, (tether::Vec2{1560, 720}));
}

TEST_F(Runner, CommentsAndBlankLinesAreNoCommands) {
    std::ostringstream out;
    std::string error;
    // To the runner an "#expect" line is a comment like the others: it succeeds without being
    // evaluated. The scenario tests rely on this.
    for (const char* line : {"", "   ", "# a note", "  # indented note", "#expect frame == 1"})
        EXPECT_TRUE(runner->runLine(line, out, error)) << line << ": " << error;
    // The words after # must be cut off before the arguments are counted, or this would fail with
    // the usage text as "frames 1 2" does.
    EXPECT_TRUE(runner->runLine("frames 1 # one frame", out, error)) << error;
    // Exactly one frame in total: the comment lines before it advanced nothing.
    EXPECT_EQ(rt->frameCount(), 1);
    EXPECT_TRUE(out.str().empty());
}

} // namespace
