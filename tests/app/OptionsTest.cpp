#include "app/Options.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tether::app;

namespace {
bool parse(std::vector<const char*> args, AppOptions& o, std::string& error) {
    args.insert(args.begin(), "tether");
    return parseAppOptions(int(args.size()), const_cast<char**>(args.data()), o, error);
}
} // namespace

TEST(AppOptions, ScreenshotRun) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--screenshot", "a.png", "--after", "1.5", "--scene", "Health_Lab", "--seed", "7", "--store",
                       "/tmp/x.db", "--script", "s.txt"},
                      o, error))
        << error;
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_DOUBLE_EQ(o.after, 1.5);
    EXPECT_EQ(o.scene, "Health_Lab");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.storePath, "/tmp/x.db");
    EXPECT_EQ(o.script, "s.txt");
}

TEST(AppOptions, BadLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    std::vector<Case> cases = {
        {{"--after", "1"}, "--screenshot"},
        {{"--screenshot", "a.png", "--after", "soon"}, "--after"},
        {{"--screenshot", "a.png", "--after", "-1"}, "--after"},
        {{"--screenshot", "a.png", "--after", "nan"}, "--after"},
        {{"--seed", "-3"}, "--seed"},
        {{"--seed", "12x"}, "--seed"},
        {{"--scene"}, "needs a value"},
        {{"--screenshot", ""}, "needs a value"},
        {{"--windowed"}, "unknown option '--windowed'"},
    };
    for (const Case& c : cases) {
        AppOptions o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}
