// The tools' option parser: values land where they were declared, --help is an answer and not
// a fault, and every refusal names the option and what was wrong with it.
#include "platform/Options.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tether {
namespace {

// The initial values are what an option that was not given leaves behind.
struct Parsed {
    Options::Result result;
    std::string out, err;
    int ship = 1;
    uint32_t seed = 0;
    bool quick = false;
    std::string planet;
    std::vector<std::string> rest;
};

// Builds a new parser for each call, binds its options to the fields of p, and returns p with the
// result and both output texts. Bare words are accepted only when withRest declares a place for
// them.
Parsed parse(std::vector<std::string> words, bool withRest = false) {
    Parsed p;
    Options o("tool", "Does one thing.");
    o.whole("--ship", "S", p.ship, 1, 6, "a ship");
    o.seed("--seed", p.seed, "a seed");
    o.flag("--quick", p.quick, "be quick");
    o.text("--planet", "P", p.planet, "a planet");
    if (withRest) o.rest("LEVEL...", p.rest);
    // The program name takes the first place, as in main. It must go in before the pointers are
    // taken, because inserting moves the strings they point into.
    words.insert(words.begin(), "tool");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    std::ostringstream out, err;
    p.result = o.parse(int(argv.size()), argv.data(), out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(ToolOptions, ValuesLandWhereDeclared) {
    // Both numbers are the highest allowed, which shows that the limits are inclusive; 4294967295
    // is the largest 32-bit unsigned value.
    const Parsed p = parse({"--seed", "4294967295", "--ship", "6", "--quick", "--planet", "Dark", "7", "9"}, true);
    ASSERT_EQ(p.result, Options::Result::Run) << p.err;
    EXPECT_EQ(p.seed, 4294967295u);
    EXPECT_EQ(p.ship, 6);
    EXPECT_TRUE(p.quick);
    EXPECT_EQ(p.planet, "Dark");
    EXPECT_EQ(p.rest, (std::vector<std::string>{"7", "9"}));
    EXPECT_TRUE(p.out.empty() && p.err.empty());
}

TEST(ToolOptions, HelpPrintsTheUsageAndRunsNothing) {
    for (const char* h : {"--help", "-h"}) {
        // The bad seed after the help option must not turn the answer into a refusal.
        const Parsed p = parse({"--ship", "2", h, "--seed", "-1"});
        EXPECT_EQ(p.result, Options::Result::Help);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(p.out.rfind("usage: tool [--ship S] [--seed N] [--quick] [--planet P]\nDoes one thing.\n", 0), 0u)
            << p.out;
        EXPECT_NE(p.out.find("  --seed N          a seed\n"), std::string::npos) << p.out;
        EXPECT_TRUE(p.err.empty());
    }
}

TEST(ToolOptions, RefusalsNameTheOption) {
    // The values 4294967296 and 7 are one past their limits. "12abc" and " 2" show that the whole
    // word must be a number, with no tail and no leading space.
    struct Case {
        std::vector<std::string> words;
        const char* error;
    } cases[] = {
        {{"--seed", "-1"}, "tool: --seed: a seed is a whole number from 0 to 4294967295, not '-1'"},
        {{"--seed", "4294967296"}, "tool: --seed: a seed is a whole number from 0 to 4294967295, not '4294967296'"},
        {{"--seed", "12abc"}, "tool: --seed: a seed is a whole number from 0 to 4294967295, not '12abc'"},
        {{"--ship", "7"}, "tool: --ship: a whole number from 1 to 6, not '7'"},
        {{"--ship", " 2"}, "tool: --ship: a whole number from 1 to 6, not ' 2'"},
        {{"--ship"}, "tool: --ship needs a value"},
        {{"--planet", ""}, "tool: --planet needs a value"},
        {{"--sheep", "2"}, "tool: unknown option '--sheep'"},
        {{"7"}, "tool: unknown option '7'"}, // no words besides the options declared
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.words);
        EXPECT_EQ(p.result, Options::Result::Refused) << c.error;
        // Only the first line is the error itself; the usage text follows it.
        EXPECT_EQ(p.err.substr(0, p.err.find('\n')), c.error);
        EXPECT_NE(p.err.find("\nusage: tool "), std::string::npos) << p.err;
        EXPECT_TRUE(p.out.empty());
    }
}

} // namespace
} // namespace tether
