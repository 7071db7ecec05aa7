// The one command line of the window and of --headless.
#include "headless/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tether;

namespace {
// Passes made-up command lines to parseCommandLine and checks either the filled CommandLine or the
// exact error text. The helper puts a program name in front, as main's arguments have, so the
// tests list options only. Window and headless runs share the parser, and options that need the
// window are refused together with --headless, whichever comes first. Errors are compared whole,
// so a message reworded in the parser must be changed here too.
bool parse(std::vector<const char*> args, CommandLine& o, std::string& error) {
    args.insert(args.begin(), "tether");
    // The cast only fits main's argument type: the strings are literals and must not be written
    // to. No null pointer follows the last argument, so the parser has to go by the count.
    return parseCommandLine(int(args.size()), const_cast<char**>(args.data()), o, error);
}
} // namespace

TEST(CommandLine, ScreenshotRun) {
    CommandLine o;
    std::string error;
    ASSERT_TRUE(parse({"--screenshot", "a.png", "--after", "1.5", "--scene", "Health_Lab", "--seed", "7", "--store",
                       "/tmp/x.db", "--script", "s.txt", "--fullscreen", "--debug-view", "--window", "720x1280",
                       "--dpi", "300"},
                      o, error))
        << error;
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_DOUBLE_EQ(o.after, 1.5);
    EXPECT_EQ(o.scene, "Health_Lab");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.storePath, "/tmp/x.db");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.debugView);
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_EQ(o.dpi, 300);
}

TEST(CommandLine, HeadlessTakesTheSameOptionsWhereverItStands) {
    CommandLine o;
    std::string error;
    // --headless stands in the middle here: options before it and after it must both be kept.
    ASSERT_TRUE(
        parse({"--seed", "4294967295", "--headless", "--script", "-", "--store", "s.db", "--scene", "Menu"}, o, error))
        << error;
    EXPECT_TRUE(o.headless);
    // This is 2^32 - 1, the largest value the 32-bit seed can hold; it must not pass through a
    // signed int on the way.
    EXPECT_EQ(o.seed, 4294967295u);
    // A single dash is a value for --script, although it starts like an option.
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.storePath, "s.db");
    EXPECT_EQ(o.scene, "Menu");
}

TEST(CommandLine, SeedsAreWholeNumbersFrom0To4294967295) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t seed;
    };
    // Only plain digits pass. C's strtoul would also take a sign or a leading space and turn -1
    // into a huge number, so the text itself has to be checked. The longest case is too big even
    // for 64 bits, so an overflow in the conversion must be refused as well.
    const Case cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"4294967295", true, 4294967295u},
        {"-1", false, 0},
        {"-0", false, 0},
        {"4294967296", false, 0},
        {"99999999999999999999", false, 0},
        {"+3", false, 0},
        {"3.0", false, 0},
        {"1e3", false, 0},
        {"12x", false, 0},
        {" 5", false, 0},
        {"0x10", false, 0},
    };
    for (bool headless : {false, true}) {
        for (const Case& c : cases) {
            CommandLine o;
            // 123 is the seed of no case, so a refused value that was stored anyway, even a 0,
            // would show.
            o.seed = 123;
            std::string error;
            std::vector<const char*> args = {"--seed", c.text};
            // The flag comes after the seed, and the answer must be the same with it and without
            // it.
            if (headless) args.push_back("--headless");
            EXPECT_EQ(parse(args, o, error), c.ok) << c.text << (headless ? " headless" : " window");
            if (c.ok) {
                EXPECT_EQ(o.seed, c.seed) << c.text;
            } else {
                EXPECT_EQ(o.seed, 123u) << c.text << ": a refused seed must not be used";
                EXPECT_EQ(error,
                          std::string("--seed: a seed is a whole number from 0 to 4294967295, not '") + c.text + "'");
            }
        }
    }
}

TEST(CommandLine, BadLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    // Some cases guard against easy slips. "nan" is neither below 0 nor above 3600, so a test for
    // being outside the range would let it through. An empty text counts as a missing value.
    // --screenshot comes before --headless while the other window options follow it, so the
    // conflict must be found in either order.
    const std::vector<Case> cases = {
        {{"--after", "1"}, "--after goes with --screenshot FILE"},
        {{"--screenshot", "a.png", "--after", "soon"}, "--after needs a number of seconds from 0 to 3600, not 'soon'"},
        {{"--screenshot", "a.png", "--after", "-1"}, "--after needs a number of seconds from 0 to 3600, not '-1'"},
        {{"--screenshot", "a.png", "--after", "nan"}, "--after needs a number of seconds from 0 to 3600, not 'nan'"},
        {{"--screenshot", "a.png", "--after", "3601"}, "--after needs a number of seconds from 0 to 3600, not '3601'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--scene"}, "--scene needs a value"},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--screenshot", ""}, "--screenshot needs a value"},
        {{"--store", ""}, "--store needs a value"},
        {{"--windowed"}, "unknown option '--windowed'"},
        {{"--headless", "--windowed"}, "unknown option '--windowed'"},
        {{"scene"}, "unknown option 'scene'"},
        {{"--headless", "--fullscreen"}, "--fullscreen needs the window, not --headless"},
        {{"--screenshot", "a.png", "--headless"}, "--screenshot needs the window, not --headless"},
        {{"--headless", "--debug-view"}, "--debug-view needs the window, not --headless"},
        {{"--window", "720"}, "--window needs WIDTHxHEIGHT, each from 160 to 8192, not '720'"},
        {{"--window", "720x-5"}, "--window needs WIDTHxHEIGHT, each from 160 to 8192, not '720x-5'"},
        {{"--window", "99999x720"}, "--window needs WIDTHxHEIGHT, each from 160 to 8192, not '99999x720'"},
        {{"--headless", "--window", "720x1280"}, "--window needs the window, not --headless"},
        {{"--dpi", "0"}, "--dpi needs a whole number of dots per inch from 1 to 10000, not '0'"},
        {{"--dpi", "96.5"}, "--dpi needs a whole number of dots per inch from 1 to 10000, not '96.5'"},
        {{"--headless", "--dpi", "300"}, "--dpi needs the window, not --headless"},
    };
    for (const Case& c : cases) {
        CommandLine o;
        std::string error;
        // The expected message names the case here, since a line wrongly accepted leaves no error
        // to tell it by.
        EXPECT_FALSE(parse(c.args, o, error)) << c.says;
        EXPECT_EQ(error, c.says);
    }
}
