// Cave files a hostile user might hand the game: numbers past every sane
// bound, grids too large to hold, and "files" that are pipes, folders or
// endless devices. Each is refused with its file and reason, before any memory
// is taken for it.
#include "CaveTemplate.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace cave;

namespace {

namespace fs = std::filesystem;

std::string templateText(const std::string& cellSize, int width, int height, const std::string& points = "[]") {
    std::string columns;
    if (int64_t{width} * height <= 10000)
        for (int x = 0; x < width; ++x) columns += (x ? ", \"" : "\"") + std::string(size_t(height), '1') + "\"";
    return "{\"format\": \"tether-cave-template\", \"version\": 1, \"cellSize\": " + cellSize +
           ", \"width\": " + std::to_string(width) + ", \"height\": " + std::to_string(height) + ", \"columns\": [" +
           columns + "], \"points\": " + points + "}";
}

TEST(CaveTemplateBounds, NumbersPastTheirBoundsAreRefused) {
    struct Case {
        std::string text;
        const char* error;
    };
    std::string manyPoints = "[";
    for (size_t k = 0; k <= kMaxTemplatePoints; ++k)
        manyPoints += (k ? ", " : "") + std::string("{\"x\": 0, \"y\": 0}");
    manyPoints += "]";
    const Case cases[] = {
        {templateText("1e38", 4, 4), "cellSize: expected a number of a sensible size"},
        {templateText("1e29", 4, 4), "cellSize: expected a number from 0.01 to 100"},
        {templateText("0.001", 4, 4), "cellSize: expected a number from 0.01 to 100"},
        {templateText("-4", 4, 4), "cellSize: expected a number from 0.01 to 100"},
        {templateText("100", 20002, 200), "width, height: the cave reaches past 1000000 world units"},
        {templateText("1", 4096, 4096), "width, height: a grid of 4096 x 4096 cells is too large to hold"},
        {templateText("1", 100000, 100000), "width, height: a grid of 100000 x 100000 cells is too large to hold"},
        {templateText("1", 4, 4, manyPoints), "points: 1025 points, at most 1024 are read"},
        {templateText("1", 4, 4, "[{\"x\": 1e20, \"y\": 0}]"), "points[0]: lies far outside the cave"},
        {templateText("4", 4, 4, "[{\"x\": 0, \"y\": 0, \"radius\": 1e9}]"),
         "points[0].radius: expected a number from 0 to 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 120));
        const TemplateLoad load = parseCaveTemplate(c.text, "caves/hostile.json");
        EXPECT_FALSE(load.value);
        ASSERT_TRUE(load.error);
        EXPECT_EQ(load.error->text(), std::string("caves/hostile.json: ") + c.error);
    }
    // At its bounds a template still loads and builds.
    const TemplateLoad ok =
        parseCaveTemplate(templateText("100", 20, 20, "[{\"x\": 0, \"y\": 0, \"radius\": 6400}]"), "caves/edge.json");
    ASSERT_TRUE(ok.value) << ok.error->text();
    EXPECT_NO_THROW(buildTemplateMesh(*ok.value));
}

CaveTemplate checkerboard(int32_t cells) {
    CaveTemplate t;
    t.cellSize = 4;
    t.grid = Grid(cells, cells, 0);
    for (int32_t x = 0; x < cells; ++x)
        for (int32_t y = 0; y < cells; ++y) t.grid.at(x, y) = (x + y) % 2;
    return t;
}

int64_t edgeColliderEdges(const CaveTemplate& t) {
    int64_t edges = 0;
    for (const auto& outline : buildTemplateMesh(t).edgeColliders) edges += int64_t(outline.size()) - 1;
    return edges;
}

// The cap is checked on the cells alone, so the count it is checked on must never be below what
// the mesh then makes.
TEST(CaveTemplateBounds, TheOutlineBoundIsNeverBelowTheMeshsEdges) {
    uint32_t state = 12345;
    auto draw = [&] { return (state = state * 1664525u + 1013904223u) >> 16; };
    for (int k = 0; k < 500; ++k) {
        CaveTemplate t;
        t.grid = Grid(2 + int32_t(draw() % 14), 2 + int32_t(draw() % 14), 0);
        for (int32_t& cell : t.grid.cells()) cell = draw() % 2;
        ASSERT_LE(edgeColliderEdges(t), outlineEdgeBound(t.grid)) << "grid " << k;
    }
    const CaveTemplate board = checkerboard(50);
    EXPECT_LE(edgeColliderEdges(board), outlineEdgeBound(board.grid));
}

// A checkerboard gives the most outline edges a grid of its size can: the largest one accepted
// stays within the cap, and one cell more is refused where its outlines pass it.
TEST(CaveTemplateBounds, OutlinesPastTheCapAreRefusedAtTheirColumn) {
    const TemplateLoad largest = parseCaveTemplate(writeCaveTemplate(checkerboard(222)), "caves/board.json");
    ASSERT_TRUE(largest.value) << largest.error->text();
    const int64_t edges = edgeColliderEdges(*largest.value);
    EXPECT_LE(edges, kMaxTemplateOutlineEdges);
    EXPECT_GT(edges, kMaxTemplateOutlineEdges * 9 / 10);

    const std::string text = writeCaveTemplate(checkerboard(223)); // one column a line
    const TemplateLoad refused = parseCaveTemplate(text, "caves/board.json");
    ASSERT_FALSE(refused.value);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->file, "caves/board.json");
    const std::size_t firstColumn = text.find("\"columns\"");
    const int columnsLine = int(std::count(text.begin(), text.begin() + long(firstColumn), '\n')) + 2;
    const int column = refused.error->line - columnsLine;
    EXPECT_GT(column, 200);
    EXPECT_LT(column, 223);
    EXPECT_EQ(refused.error->message, "columns[" + std::to_string(column) +
                                          "]: the walls' outlines pass 100000 edges by this column (a collider "
                                          "each; the baked caves have about 1,200)");
    // Written on one line, the file's line is that line.
    std::string oneLine = text;
    std::erase(oneLine, '\n');
    EXPECT_EQ(parseCaveTemplate(oneLine, "caves/board.json").error->line, 1);
}

class BoundedFile : public ::testing::Test {
protected:
    BoundedFile() : dir_(fs::temp_directory_path() / ("tether-cave-" + std::to_string(getpid()))) {
        fs::create_directories(dir_);
    }
    ~BoundedFile() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(BoundedFile, OnlyRegularFilesWithinTheLimitAreRead) {
    std::ofstream(path("seed.txt")) << "1\n-2\n";
    std::ofstream(path("big.txt")) << std::string(kMaxSeedFileBytes + 1, '1');
    fs::create_directories(path("folder"));
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    struct Case {
        std::string file;
        const char* why;
    };
    const Case cases[] = {
        {path("folder"), "is a folder"},           {path("pipe"), "is not a regular file"}, // would block forever
        {"/dev/zero", "is not a regular file"},                                             // would never end
        {path("big.txt"), "more than the 512000"},                                          // refused unread
        {path("missing.txt"), "cannot open"},
    };
    for (const Case& c : cases) {
        std::string text;
        const auto error = readBoundedFile(c.file, kMaxSeedFileBytes, text);
        ASSERT_TRUE(error) << c.file;
        EXPECT_EQ(error->file, c.file);
        EXPECT_NE(error->message.find(c.why), std::string::npos) << error->message;
    }
    std::string text;
    EXPECT_FALSE(readBoundedFile(path("seed.txt"), kMaxSeedFileBytes, text));
    EXPECT_EQ(text, "1\n-2\n");
    // A cave template is read the same way.
    EXPECT_NE(loadCaveTemplate(path("pipe")).error->message.find("not a regular file"), std::string::npos);
}

} // namespace
