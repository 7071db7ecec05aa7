// A hidden window on the offscreen video driver, opened once per test suite,
// for the tests that look at what the front end draws. On a CI machine (CI set,
// not empty) the display is part of the setup: its absence fails those tests
// instead of quietly skipping them.
#pragma once

#include "app/Display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tether::app::test {

inline bool onCi() {
    const char* ci = std::getenv("CI");
    return ci && *ci;
}

#define SKIP_UNLESS_CI(why)                                                                                            \
    do {                                                                                                               \
        if (::tether::app::test::onCi()) FAIL() << why << " (CI is set, so this fails instead of skipping)";           \
        GTEST_SKIP() << why;                                                                                           \
    } while (0)

class OffscreenDisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // An explicit choice (the sanitizer job's "dummy") is kept.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        DisplayConfig c;
        c.hidden = true;
        c.vsync = false;
        display_ = Display::open(c, error_).release();
    }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }

    static inline Display* display_ = nullptr;
    static inline std::string error_;
};

} // namespace tether::app::test
