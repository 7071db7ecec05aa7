// A seed file the scene cannot use is named, with the reason, both when it is
// read and in the failed generation's error: never only "no open region".
#include "GameFixture.h"

#include "cave/MapGenerator.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

using namespace tether;
namespace fs = std::filesystem;

namespace {

class SeedProblem : public test::GameFixture {
protected:
    RuntimeConfig config() override {
        RuntimeConfig cfg = GameFixture::config();
        assets = fs::temp_directory_path() / ("tether-seedproblem-" + std::to_string(::getpid()));
        fs::create_directories(assets / "MapsSeed/folder.txt");
        std::ofstream(assets / "MapsSeed/huge.txt") << std::string(cave::kMaxSeedFileBytes + 1, '7');
        mkfifo((assets / "MapsSeed/pipe.txt").c_str(), 0600);
        cfg.assetsRoot = assets.string();
        return cfg;
    }
    void TearDown() override {
        GameFixture::TearDown();
        fs::remove_all(assets);
    }
    fs::path assets;
};

TEST_F(SeedProblem, TheFileAndTheReasonAreNamed) {
    struct Case {
        const char* phaseArq;
        const char* reason;
    };
    const Case cases[] = {
        {"missing.txt", "MapsSeed/missing.txt"}, {"folder.txt", "it is a folder"},
        {"pipe.txt", "not a regular file"}, // would block the game forever
        {"huge.txt", "more than the 512000"},    {"../layouts/vulcan.txt", "refused"},
    };
    for (const Case& c : cases) {
        MapGenerator::phaseArq = c.phaseArq;
        run("load Cave_Generator");
        bool logged = false;
        for (auto& l : rt->log().takeRecent())
            logged |= l.find(c.reason) != std::string::npos && l.find(c.phaseArq) != std::string::npos;
        EXPECT_TRUE(logged) << c.phaseArq;
        MapGenerator* gen = at("Floor").get<MapGenerator>();
        ASSERT_NE(gen, nullptr);
        if (gen->lastGeneration()) continue; // values left from an earlier file may still make a cave
        nlohmann::json d = dump();
        std::string error;
        for (auto& o : d["objects"])
            if (o["name"] == "Floor") error = o["components"]["MapGenerator"]["error"].get<std::string>();
        EXPECT_NE(error.find(c.phaseArq), std::string::npos) << error;
    }
}

} // namespace
