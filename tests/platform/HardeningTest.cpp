// Values no caller should pass, refused at the platform's edge: transforms and
// body motion that would hang the physics, number conversions that would be
// undefined, data files that are not files, and code that throws inside a frame.
#include "Probe.h"
#include "TempDir.h"

#include "platform/Arg.h"
#include "platform/Resources.h"

#include <sys/stat.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace tether::test {
namespace {

namespace fs = std::filesystem;
using Hardening = RuntimeTest;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool logSays(Runtime& rt, const std::string& part) {
    for (auto& l : rt.log().recent())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// Each row makes one bad call on a ball whose position, rotation and scale are known. All three
// are compared after every call, so a setter that stored part of a bad value, or touched another
// property, would show.
TEST_F(Hardening, BadTransformsAreRefusedAndTheOldValueKept) {
    Object& ball = rt->create("Ball");
    ball.setPosition(Vec2{1, 2});
    ball.add<Body>();
    ball.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 0.5f});
    ball.setRotation(Quat::fromZ(30));
    const Quat turned = ball.rotation();
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // `what` serves twice: it labels a failure and is the end of the expected log text, as in
    // "Ball: refused local position". It must therefore match the runtime's wording.
    const Case cases[] = {
        {"position",
         [&] {
             ball.setPosition(Vec2{kNan, kNan});
         }},
        {"position",
         [&] {
             ball.setPosition(Vec3{0, kInf, 0});
         }},
        {"position",
         [&] {
             // Finite values have a limit as well: 1e7 is refused here, while 1e6 is accepted at
             // the end of the test.
             ball.setPosition(Vec2{1e7f, 0});
         }},
        {"local position",
         [&] {
             ball.setLocalPosition({-1e30f, 0, 0});
         }},
        {"rotation", [&] { ball.setRotation(Quat::fromZ(kNan)); }},
        {"rotation",
         [&] {
             ball.setRotation(Quat{0, 0, 0, 0});
         }},
        {"local rotation",
         [&] {
             ball.setLocalRotation({kInf, 0, 0, 1});
         }},
        {"turn",
         [&] {
             ball.rotate({0, 0, 1}, kNan);
         }},
        {"turn",
         [&] {
             ball.rotate({0, 0, 1}, 2e6f);
         }},
        {"scale",
         [&] {
             ball.setLocalScale({kNan, 1, 1});
         }},
    };
    for (const Case& c : cases) {
        // Rows share their wording, so the log is emptied first; otherwise the message of the NaN
        // position would satisfy the check for the infinite one.
        rt->log().takeRecent();
        c.act();
        EXPECT_EQ(ball.position(), (Vec3{1, 2, 0})) << c.what;
        EXPECT_EQ(ball.rotation(), turned) << c.what;
        EXPECT_EQ(ball.localScale(), (Vec3{1, 1, 1})) << c.what;
        EXPECT_TRUE(logSays(*rt, std::string("Ball: refused ") + c.what)) << c.what;
        // The message carries the file of the calling code, so this text has to follow when the
        // file is renamed.
        EXPECT_TRUE(logSays(*rt, "HardeningTest.cpp:")) << c.what << ": the caller is named";
    }
    // The edge of the range is still a place.
    ball.setPosition(Vec2{1e6f, -1e6f});
    EXPECT_EQ(ball.position(), (Vec3{1e6f, -1e6f, 0}));
}

TEST_F(Hardening, BadBodyMotionIsRefusedAndPhysicsGoesOn) {
    Object& ball = rt->create("Ball");
    Body& body = ball.add<Body>(BodyDef{.gravityScale = 0});
    ball.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 0.5f});
    // Gravity is off and one good velocity of 1 along x is set first, so the ball should simply
    // drift. A bad value that got through would change that speed or turn the position into NaN.
    body.setVelocity({1, 0});
    body.setVelocity({kNan, 0});
    body.addForce({0, kInf});
    body.addImpulse({kNan, kNan});
    body.setAngularVelocity(kInf);
    body.addTorque(kNan);
    EXPECT_TRUE(logSays(*rt, "Ball: refused velocity"));
    EXPECT_TRUE(logSays(*rt, "Ball: refused force"));
    frames(60);
    EXPECT_TRUE(std::isfinite(ball.position().x));
    // At speed 1 the 60 frames should carry the ball about 1 unit. A physics step of 0.02 s moves
    // it 0.02, so the tolerance covers a step more or less.
    EXPECT_NEAR(ball.position().x, 1, 0.05);
    EXPECT_EQ(body.velocity().x, 1);
}

TEST(ArgConversion, NumbersOutsideTheTargetRangeAreHeldToIt) {
    struct Case {
        Arg arg;
        int asInt;
        float asFloat; // nan: stays nan
    };
    // Magnitude and type decide together: 1.2e21 fits a float but not an int, and 1e39 is beyond
    // both and stops at FLT_MAX. Fractions are cut toward zero, so -3.9 gives -3. 2147483647.9 is
    // INT_MAX as an int, yet its nearest float is 2147483648.
    const Case cases[] = {
        {Arg(std::numeric_limits<double>::quiet_NaN()), 0, kNan},
        {Arg("nan"), 0, kNan},
        {Arg(std::numeric_limits<double>::infinity()), INT_MAX, FLT_MAX},
        {Arg("-inf"), INT_MIN, -FLT_MAX},
        {Arg(1.2e21), INT_MAX, 1.2e21f},
        {Arg("-1.2e21"), INT_MIN, -1.2e21f},
        {Arg(1e39), INT_MAX, FLT_MAX},
        {Arg(2147483647.9), INT_MAX, 2147483648.0f},
        {Arg(-2147483648.5), INT_MIN, -2147483648.0f},
        {Arg(-3.9), -3, -3.9f},
        {Arg("12"), 12, 12},
        {Arg("twelve"), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.arg.toInt(), c.asInt) << c.arg.toString();
        if (std::isnan(c.asFloat)) EXPECT_TRUE(std::isnan(c.arg.toFloat())) << c.arg.toString();
        else EXPECT_EQ(c.arg.toFloat(), c.asFloat) << c.arg.toString();
    }
}

// A behaviour that throws does not take the frame loop down.
TEST_F(Hardening, AnExceptionInAHookIsLoggedAndTheGameGoesOn) {
    Object& o = rt->create("Thrower");
    Probe& p = o.add<Probe>();
    int frameHooks = 0;
    p.frame = [&](Probe&) {
        // The count goes up before the throw, so 5 calls in 5 frames show that the hook is called
        // again after the one that failed.
        if (++frameHooks == 2) throw std::runtime_error("bad data");
    };
    EXPECT_NO_THROW(frames(5));
    EXPECT_EQ(frameHooks, 5);
    EXPECT_TRUE(logSays(*rt, "bad data"));
}

TEST(ResourcesHardening, OnlyRegularFilesOfABoundedSizeAreRead) {
    TempDir dir;
    const fs::path assets = dir.path() / "assets";
    TempDir::write(assets / "MapsSeed/ok.txt", "1\n2\n");
    TempDir::write(assets / "MapsSeed/big.txt", std::string(2000, '7'));
    fs::create_directories(assets / "MapsSeed/folder.txt");
    // Opening a pipe that has no writer blocks, and /dev/zero never ends, so a reader that did not
    // check the file first would hang here instead of failing.
    ASSERT_EQ(mkfifo((assets / "MapsSeed/pipe.txt").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", assets / "MapsSeed/zero.txt");
    Resources res(assets.string());
    // /dev/zero is outside the folder; the same device inside it would be refused as not a file.
    struct Case {
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"MapsSeed/folder.txt", "it is a folder"},        {"MapsSeed/pipe.txt", "not a regular file"},
        {"MapsSeed/big.txt", "more than the 1000"},       {"MapsSeed/zero.txt", "outside the assets folder"},
        {"MapsSeed/missing.txt", "MapsSeed/missing.txt"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(res.readText(c.file, &error, 1000), std::nullopt) << c.file;
        // The error has to name both the cause and the requested file. For the missing file the
        // two strings are the same, so only its name is checked.
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
    }
    EXPECT_EQ(res.readText("MapsSeed/ok.txt", nullptr, 1000), "1\n2\n");
}

} // namespace
} // namespace tether::test

namespace tether::test {
namespace {

// A write by folder descriptor: a link at the name is replaced, never written through,
// and nothing half written stays behind.
TEST(WriteNoFollow, ALinkAtTheNameIsReplacedAndItsTargetKept) {
    TempDir dir;
    const fs::path out = dir.path() / "out";
    fs::create_directories(out);
    TempDir::write(dir.path() / "outside.txt", "keep me");
    fs::create_symlink(dir.path() / "outside.txt", out / "shot.png");
    std::string why;
    // The escape \x89 stops at P, which is no hex digit; a following letter from A to F would
    // become part of it.
    ASSERT_TRUE(writeFileNoFollow((out / "shot.png").string(), "\x89PNG new", why)) << why;
    EXPECT_EQ(TempDir::read(dir.path() / "outside.txt"), "keep me");
    EXPECT_FALSE(fs::is_symlink(out / "shot.png"));
    EXPECT_EQ(TempDir::read(out / "shot.png"), "\x89PNG new");
    // Each entry adds 0 or 1. The file that replaced the link is counted once, so a leftover
    // temporary file would bring the sum to 2.
    int files = 0;
    for (const auto& e : fs::directory_iterator(out)) files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "no temporary file is left";
    EXPECT_FALSE(writeFileNoFollow((out / "missing/shot.png").string(), "x", why));
    EXPECT_FALSE(why.empty());
}

} // namespace
} // namespace tether::test
