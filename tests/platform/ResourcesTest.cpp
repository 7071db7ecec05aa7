/*
 * Checks that resource reads stay within one folder, whether the path's text leads out of it or a
 * link on disk does. Each test builds a real file tree in its own temporary folder and then opens
 * Resources on the assets folder in it. Refused reads give no value, and the error text tells a
 * forbidden path from a missing file.
 */
#include "TempDir.h"

#include "platform/Resources.h"

#include <gtest/gtest.h>

namespace tether::test {
namespace {

namespace fs = std::filesystem;

class RefusedPath : public ::testing::TestWithParam<std::string> {};

TEST_P(RefusedPath, IsNotRead) {
    TempDir dir;
    TempDir::write(dir.path() / "assets/ok.txt", "fine");
    // The file really exists, so refusing "../secret.txt" cannot be mistaken for a failed open.
    TempDir::write(dir.path() / "secret.txt", "outside");
    Resources res((dir.path() / "assets").string());
    EXPECT_FALSE(Resources::isSafePath(GetParam()));
    EXPECT_EQ(res.resolve(GetParam()), std::nullopt);
    std::string error;
    EXPECT_EQ(res.readText(GetParam(), &error), std::nullopt);
    EXPECT_NE(error.find("outside the assets folder"), std::string::npos) << error;
}

// The explicit length 8 keeps the null byte and the 'x' after it; cut at the null, the path would
// name the existing "ok.txt".
INSTANTIATE_TEST_SUITE_P(, RefusedPath,
                         ::testing::Values("../secret.txt", "layouts/../../secret.txt", "..", "ok/..", "/etc/passwd",
                                           "//etc/passwd", "", std::string("ok.txt\0x", 8)));

TEST(Resources, ReadsAFileInside) {
    TempDir dir;
    TempDir::write(dir.path() / "assets/layouts/vulcan.csv", "a,b\n1,2\n");
    Resources res((dir.path() / "assets").string());
    EXPECT_TRUE(Resources::isSafePath("layouts/vulcan.csv"));
    EXPECT_EQ(res.readText("layouts/vulcan.csv"), "a,b\n1,2\n");
    EXPECT_EQ(res.readText("./layouts/vulcan.csv"), "a,b\n1,2\n");
    std::string error;
    EXPECT_EQ(res.readText("layouts/missing.csv", &error), std::nullopt);
    EXPECT_NE(error.find("cannot read resource 'layouts/missing.csv'"), std::string::npos) << error;
}

TEST(Resources, LinkLeadingOutIsRefused) {
    TempDir dir;
    TempDir::write(dir.path() / "assets/ok.txt", "fine");
    TempDir::write(dir.path() / "secret.txt", "outside");
    fs::create_symlink(dir.path() / "secret.txt", dir.path() / "assets/link.txt");
    // "up/secret.txt" holds no "..", so only following the link shows that it leaves the folder.
    fs::create_directory_symlink(dir.path(), dir.path() / "assets/up");
    Resources res((dir.path() / "assets").string());
    EXPECT_EQ(res.readText("link.txt"), std::nullopt);
    EXPECT_EQ(res.readText("up/secret.txt"), std::nullopt);
    EXPECT_EQ(res.readText("ok.txt"), "fine");
}

TEST(Resources, SiblingFolderWithSamePrefixIsOutside) {
    TempDir dir;
    TempDir::write(dir.path() / "assets2/x.txt", "sibling");
    fs::create_directories(dir.path() / "assets");
    // The link's target begins with the same characters as the assets folder's path, so a plain
    // string prefix comparison would wrongly accept it.
    fs::create_symlink(dir.path() / "assets2/x.txt", dir.path() / "assets/x.txt");
    Resources res((dir.path() / "assets").string());
    EXPECT_EQ(res.readText("x.txt"), std::nullopt);
}

} // namespace
} // namespace tether::test
