// The cave generator as the scene uses it: seed file on load, a cave on start
// and on "Start", edge colliders that replace those of the last cave.
#include "GameFixture.h"

#include "cave/MapGenerator.h"
#include "cave/MeshGenerator.h"
#include "platform/Physics.h"

#include <filesystem>
#include <fstream>

using namespace tether;
namespace fs = std::filesystem;

namespace {

// Runs the scene on a scratch asset folder with one copied seed file and one broken one. The
// process id in its path keeps test processes that run side by side apart.
class CaveScene : public test::GameFixture {
protected:
    RuntimeConfig config() override {
        RuntimeConfig cfg = GameFixture::config();
        assets = fs::temp_directory_path() / ("tether-cave-" + std::to_string(::getpid()));
        fs::create_directories(assets / "MapsSeed");
        // Tests in one process share the path, so a copy left by a run that ended early must not
        // make this throw.
        fs::copy_file(fs::path(TETHER_ASSETS_DIR) / "MapsSeed/seed1.txt", assets / "MapsSeed/seed1.txt",
                      fs::copy_options::overwrite_existing);
        // The third line is not a number. The temporary stream closes at the end of the statement,
        // so the file is complete before a scene reads it.
        std::ofstream(assets / "MapsSeed/bad.txt") << "12\n40\nforty\n";
        cfg.assetsRoot = assets.string();
        return cfg;
    }
    void TearDown() override {
        // The base fixture goes first, so the folder outlasts whatever it tears down.
        GameFixture::TearDown();
        fs::remove_all(assets);
    }
    // Counts chain shapes only, so a collider of another shape does not upset the comparison with
    // outlines().
    int edgeColliders() {
        int n = 0;
        for (Collider* c : at("Floor").getAll<Collider>())
            if (c->def().shape == ShapeType::Chain) n++;
        return n;
    }
    // Needs a finished generation, since lastGeneration() is null when no cave has been made.
    int outlines() { return int(at("Floor").get<MapGenerator>()->lastGeneration()->mesh.outlines.size()); }
    fs::path assets;
};

TEST_F(CaveScene, EachGenerationLeavesOneEdgeColliderPerOutline) {
    run("load Cave_Generator");
    ASSERT_NE(at("Floor").get<MapGenerator>()->lastGeneration(), nullptr);
    EXPECT_GT(outlines(), 0);
    EXPECT_EQ(edgeColliders(), outlines());
    // A second cave from other values: the old colliders are gone.
    at("Floor").get<MapGenerator>()->randomFillPercent = 52;
    run("call Floor Start");
    EXPECT_EQ(edgeColliders(), outlines());
    EXPECT_EQ(at("Floor").get<MeshHolder>()->mesh->triangles.size(),
              at("Floor").get<MapGenerator>()->lastGeneration()->mesh.cave.triangles.size());
}

TEST_F(CaveScene, ABadSeedFileIsReportedAndNoCaveIsMadeFromIt) {
    // The name is class-wide and used while the scene loads, so it has to be set before the load.
    MapGenerator::phaseArq = "bad.txt";
    run("load Cave_Generator");
    auto log = rt->log().takeRecent();
    bool named = false;
    for (auto& l : log) named = named || l.find("MapsSeed/bad.txt:3") != std::string::npos;
    EXPECT_TRUE(named) << "the message names the file and line";
    // The new scene's generator never made a cave; nothing crashed.
    EXPECT_EQ(at("Floor").get<MapGenerator>()->lastGeneration(), nullptr);
    EXPECT_EQ(edgeColliders(), 0);
}

TEST_F(CaveScene, ASeedFileOutsideItsFolderIsRefused) {
    // The leading .. climbs out of MapsSeed, which is what gets the name refused.
    MapGenerator::phaseArq = "../layouts/vulcan.txt";
    run("load Cave_Generator");
    bool refused = false;
    for (auto& l : rt->log().takeRecent()) refused = refused || l.find("refused") != std::string::npos;
    EXPECT_TRUE(refused);
}

TEST_F(CaveScene, AFailedRunKeepsThePreviousCave) {
    run("load Cave_Generator");
    MapGenerator& gen = *at("Floor").get<MapGenerator>();
    // Taken before the failing run, to compare with what is left after it.
    size_t triangles = at("Floor").get<MeshHolder>()->mesh->triangles.size();
    int colliders = edgeColliders();
    gen.randomFillPercent = 100; // all wall: no room survives
    run("call Floor Start");
    EXPECT_EQ(at("Floor").get<MeshHolder>()->mesh->triangles.size(), triangles);
    EXPECT_EQ(edgeColliders(), colliders);
}

} // namespace
