/*
 * Runs whole cave generations from fixed seed values and checks what comes out, from the filled
 * grid through rooms and passages to the mesh. The Generation tests hand settings and values
 * straight to generateCave. The MapGenerator tests go through an object that keeps its seed values
 * and a failed load between calls, so the order of loadSeedText and GenerateMap matters there. A
 * load returns an error or nothing, which is why success is asserted with ASSERT_FALSE.
 */
#include "CaveGenerator.h"
#include "CaveTestUtil.h"

#include <gtest/gtest.h>

using namespace cave;

namespace {

// The interior is 98 x 77 = 7546 cells, which stays under the 8000 that generation refuses.
GenerationSettings standard(int fill = 47) {
    return GenerationSettings{.width = 100, .height = 79, .randomFillPercent = fill};
}

TEST(Generation, RunsEveryStageAndRepeatsExactly) {
    const SeedValues values = cavetest::randomSeeds(3);
    const CaveGeneration a = generateCave(standard(), values);
    ASSERT_TRUE(a.ok()) << a.error->text();
    EXPECT_EQ(a.stagesDone, 4);
    // The border adds ten cells on each side: 100 + 20 = 120 and 79 + 20 = 99.
    EXPECT_EQ(a.bordered.width(), 120);
    EXPECT_EQ(a.bordered.height(), 99);
    EXPECT_TRUE(a.rooms.front().isMainRoom);
    for (const Room& room : a.rooms) EXPECT_TRUE(room.isAccessibleFromMainRoom);
    for (std::size_t i = 1; i < a.rooms.size(); ++i) EXPECT_GE(a.rooms[i - 1].roomSize, a.rooms[i].roomSize);
    // Joining n rooms takes at least n - 1 passages. The 1 is added on the left because
    // subtracting it from an unsigned size would wrap at zero.
    EXPECT_EQ(a.passages.size() + 1 >= a.rooms.size(), true);
    // After the passages the cave is one open region.
    EXPECT_EQ(GetRegions(a.processed, 0).size(), 1u);
    EXPECT_EQ(a.mesh.edgeColliders.size(), a.mesh.outlines.size());
    for (const auto& outline : a.mesh.outlines) EXPECT_EQ(outline.front(), outline.back());

    const CaveGeneration b = generateCave(standard(), values);
    EXPECT_EQ(a.filled, b.filled);
    EXPECT_EQ(a.bordered, b.bordered);
    EXPECT_EQ(a.passages, b.passages);
    EXPECT_EQ(a.mesh.cave.triangles, b.mesh.cave.triangles);
    EXPECT_EQ(a.mesh.outlines, b.mesh.outlines);
}

TEST(Generation, WallModeHangsFourVerticesPerOutlineSegment) {
    GenerationSettings settings = standard(50);
    settings.is2D = false;
    const CaveGeneration run = generateCave(settings, cavetest::randomSeeds(5));
    ASSERT_TRUE(run.ok());
    std::size_t segments = 0;
    // A closed outline repeats its first vertex at the end, so 5 entries are 4 segments, giving 16
    // wall vertices and 24 triangle indices.
    for (const auto& outline : run.mesh.outlines) segments += outline.size() - 1;
    // Without this, a run with no outlines would pass the size checks below as 0 == 0.
    EXPECT_GT(segments, 0u);
    EXPECT_EQ(run.mesh.walls.vertices.size(), 4 * segments);
    EXPECT_EQ(run.mesh.walls.triangles.size(), 6 * segments);
    EXPECT_TRUE(run.mesh.edgeColliders.empty());
}

TEST(Generation, FailuresStopTheRunWithTheirCause) {
    struct Case {
        const char* name;
        GenerationSettings settings;
        const char* cause;
        int stagesDone;
    };
    // stagesDone tells how far a run got: 0 means the settings were refused up front, 2 that the
    // failure came after two finished stages. The 82 x 102 grid has an interior of exactly 80 x
    // 100 = 8000. The flat grid is 2 wide and so has no interior at all, which means only a check
    // on the full size can stop it.
    const Case cases[] = {
        {"interior of 8000", {.width = 82, .height = 102, .randomFillPercent = 45}, "8000", 0},
        {"negative size", {.width = -3, .height = 10, .randomFillPercent = 45}, "negative", 0},
        {"absurd flat grid", {.width = 2, .height = 100000000, .randomFillPercent = 45}, "too large", 0},
        {"all walls", {.width = 40, .height = 40, .randomFillPercent = 100}, "no open region", 2},
        {"zero size", {.width = 0, .height = 0, .randomFillPercent = 45}, "no open region", 2},
        {"open grid too small to keep its rim", {.width = 10, .height = 10, .randomFillPercent = 0}, "edge", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CaveGeneration run = generateCave(c.settings, cavetest::randomSeeds(1));
        ASSERT_FALSE(run.ok());
        EXPECT_NE(run.error->message.find(c.cause), std::string::npos) << run.error->message;
        EXPECT_EQ(run.stagesDone, c.stagesDone);
        EXPECT_TRUE(run.mesh.cave.vertices.empty());
        EXPECT_TRUE(run.passages.empty());
    }
}

TEST(MapGenerator, ABadSeedFileIsRefusedWholeAndBlocksGeneration) {
    MapGenerator generator;
    generator.width = 60;
    generator.height = 50;
    generator.randomFillPercent = 45;
    std::string good;
    const SeedValues values = cavetest::randomSeeds(9);
    // The 60 x 50 grid has 58 x 48 = 2784 interior cells, so 3000 values cover the interior
    // without falling back on zeros.
    for (int k = 0; k < 3000; ++k) good += std::to_string(values[static_cast<std::size_t>(k)]) + "\n";
    ASSERT_FALSE(generator.loadSeedText(good, "MapsSeed/good.txt"));
    const CaveGeneration first = generator.GenerateMap();
    ASSERT_TRUE(first.ok());

    const auto error = generator.loadSeedText("1\n2\nthree\n", "MapsSeed/bad.txt");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text().rfind("MapsSeed/bad.txt:3: ", 0), 0u) << error->text();
    EXPECT_EQ(generator.valor()[0], values[0]); // nothing of the bad file was taken
    // The failed load is remembered: generation returns that error, line number included, rather
    // than running on the good values still held.
    const CaveGeneration refused = generator.GenerateMap();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error->line, 3);
    EXPECT_EQ(refused.stagesDone, 0);

    // A good file again clears the refusal and gives the first cave back.
    ASSERT_FALSE(generator.loadSeedText(good, "MapsSeed/good.txt"));
    EXPECT_EQ(generator.GenerateMap().bordered, first.bordered);
}

TEST(MapGenerator, AShorterFileLeavesLaterValuesAsTheyWere) {
    MapGenerator generator;
    ASSERT_FALSE(generator.loadSeedText("5\n6\n7", "a.txt"));
    // Only value 0 is overwritten; 6 and 7 stay from a.txt, and value 3 was never given and is
    // still 0.
    ASSERT_FALSE(generator.loadSeedText("1", "b.txt"));
    EXPECT_EQ(generator.valor()[0], 1);
    EXPECT_EQ(generator.valor()[1], 6);
    EXPECT_EQ(generator.valor()[2], 7);
    EXPECT_EQ(generator.valor()[3], 0);
}

TEST(MapGenerator, RandomSeedOnlyRecordsTheTime) {
    MapGenerator generator;
    generator.width = 60;
    generator.height = 50;
    generator.randomFillPercent = 45;
    ASSERT_FALSE(generator.loadSeedText("50\n60\n", "a.txt"));
    const CaveGeneration plain = generator.GenerateMap();
    generator.useRandomSeed = true;
    // The time 12.5 ends up as text in recordedSeed, while the fill still comes from the loaded
    // values, so both runs fill the same grid.
    const CaveGeneration timed = generator.GenerateMap(1.0f, true, 12.5f);
    EXPECT_FALSE(plain.recordedSeed);
    ASSERT_TRUE(timed.recordedSeed);
    EXPECT_EQ(*timed.recordedSeed, "12.5");
    EXPECT_EQ(plain.filled, timed.filled);
}

} // namespace
