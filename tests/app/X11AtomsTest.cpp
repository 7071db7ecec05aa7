// The atoms SDL names at start come from one request to the X server, with the
// answers Xlib would have given one by one; everything else still goes to Xlib.
#include "app/X11Atoms.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tether::app::detail;

namespace {

// A pretend X server: each name has its atom; it counts the requests.
struct FakeXlib {
    static inline int ones = 0, manies = 0, lastManyCount = 0;
    static inline bool manyFails = false;
    static AtomCalls::Atom atomOf(const char* name) {
        return AtomCalls::Atom(std::hash<std::string>{}(name) % 100000 + 1);
    }
    static AtomCalls::Atom one(void*, const char* name, int) {
        ++ones;
        return atomOf(name);
    }
    static int many(void*, char** names, int count, int, AtomCalls::Atom* atoms) {
        ++manies;
        lastManyCount = count;
        if (manyFails) return 0;
        for (int i = 0; i < count; ++i) atoms[i] = atomOf(names[i]);
        return 1;
    }
    static void reset() { ones = manies = lastManyCount = 0, manyFails = false; }
};

class AtomBatching : public ::testing::Test {
protected:
    void SetUp() override { FakeXlib::reset(); }
    AtomBatch batch{[] { return AtomCalls{&FakeXlib::one, &FakeXlib::many}; }};
    int display = 0, otherDisplay = 0;
};

TEST_F(AtomBatching, SdlsNamesTakeOneRequestAndGetXlibsAnswers) {
    batch.setOn(true);
    for (int i = 0; i < AtomBatch::kNameCount; ++i) {
        const char* name = AtomBatch::kNames[i];
        EXPECT_EQ(batch.intern(&display, name, 0), FakeXlib::atomOf(name)) << name;
    }
    EXPECT_EQ(FakeXlib::manies, 1);
    EXPECT_EQ(FakeXlib::lastManyCount, AtomBatch::kNameCount);
    EXPECT_EQ(FakeXlib::ones, 0);
}

// What the batch must not answer goes to Xlib, with Xlib's answer.
TEST_F(AtomBatching, OtherQuestionsGoToXlib) {
    struct Case {
        const char* what;
        bool on;
        bool otherConnection;
        const char* name;
        int onlyIfExists;
    } cases[] = {
        {"batching off", false, false, "WM_PROTOCOLS", 0},
        {"a name SDL does not ask for", true, false, "MY_OWN_ATOM", 0},
        {"only if it exists (the batch would make it)", true, false, "WM_PROTOCOLS", 1},
        {"another connection than the batch's", true, true, "WM_PROTOCOLS", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeXlib::reset();
        batch.setOn(c.on);
        if (c.otherConnection) batch.intern(&display, "WM_NAME", 0); // the batch is made on `display`
        const int before = FakeXlib::ones;
        EXPECT_EQ(batch.intern(c.otherConnection ? &otherDisplay : &display, c.name, c.onlyIfExists),
                  FakeXlib::atomOf(c.name));
        EXPECT_EQ(FakeXlib::ones, before + 1);
    }
}

TEST_F(AtomBatching, TurnedOffTheBatchIsForgottenAndAFailedOneLeavesItAllToXlib) {
    batch.setOn(true);
    batch.intern(&display, "WM_NAME", 0);
    batch.setOn(false);
    batch.setOn(true);
    batch.intern(&otherDisplay, "WM_NAME", 0); // a new connection gets a batch of its own
    EXPECT_EQ(FakeXlib::manies, 2);
    EXPECT_EQ(FakeXlib::ones, 0);

    FakeXlib::reset();
    FakeXlib::manyFails = true;
    batch.setOn(false);
    batch.setOn(true);
    EXPECT_EQ(batch.intern(&display, "WM_NAME", 0), FakeXlib::atomOf("WM_NAME"));
    EXPECT_EQ(batch.intern(&display, "_NET_WM_PID", 0), FakeXlib::atomOf("_NET_WM_PID"));
    EXPECT_EQ(FakeXlib::manies, 1);
    EXPECT_EQ(FakeXlib::ones, 2);
}

// An SDL that opens Xlib itself does so as its video system starts, after the
// program looked for it: the batch looks again until it is there.
TEST(AtomBatchingLate, XlibLoadedLaterIsFoundThen) {
    FakeXlib::reset();
    static bool loaded = false;
    AtomBatch batch{[] { return loaded ? AtomCalls{&FakeXlib::one, &FakeXlib::many} : AtomCalls{}; }};
    batch.setOn(true);
    int display = 0;
    EXPECT_EQ(batch.intern(&display, "MY_OWN_ATOM", 0), 0u); // no Xlib, no answer (and no crash)
    loaded = true;
    EXPECT_EQ(batch.intern(&display, "MY_OWN_ATOM", 0), FakeXlib::atomOf("MY_OWN_ATOM"));
    EXPECT_EQ(batch.intern(&display, "WM_NAME", 0), FakeXlib::atomOf("WM_NAME"));
    EXPECT_EQ(FakeXlib::manies, 1);
}

} // namespace
