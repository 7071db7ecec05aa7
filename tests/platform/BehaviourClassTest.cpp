// A behaviour's description: the hooks found from the class, the fields the
// dump shows (references as paths), methods by name with their argument, and
// the clear message for a required reference left unset.
#include "Probe.h"

#include <nlohmann/json.hpp>

namespace tether::test {
namespace {

// Overrides the frame hook and no other, so its hook mask can be compared for equality.
class OnlyFrame : public Behaviour {
public:
    int frames = 0;
    void onFrame() override { ++frames; }
    TETHER_BEHAVIOUR_INLINE(OnlyFrame)
    static void describe(Describe<OnlyFrame>& d) { d.field("frames", &OnlyFrame::frames); }
};

// Has one member for each kind the description handles: a required reference, a list of
// references, a plain number, a computed value, and methods taking an int, a float, a string or
// nothing.
class Described : public Behaviour {
public:
    Ref<Object> target;
    std::vector<Ref<Object>> list;
    int hits = 0;
    float last = 0;
    std::string said;
    // Adds rather than sets, so two calls leave a sum that proves both arrived.
    void hit(int n) { hits += n; }
    void aim(float f) { last = f; }
    void say(std::string s) { said = std::move(s); }
    void reset() { hits = 0; }
    void onTriggerEnter(const Contact&) override {}
    TETHER_BEHAVIOUR_INLINE(Described)
    static void describe(Describe<Described>& d) {
        d.required("target", &Described::target)
            .field("list", &Described::list)
            .field("hits", &Described::hits)
            .computed("twice", [](const Described& x) { return 2 * x.hits; })
            .method("hit", &Described::hit)
            .method("aim", &Described::aim)
            .method("say", &Described::say)
            .method("reset", &Described::reset);
    }
};

// Describes nothing itself beyond naming its base, so whatever fields and methods it shows come
// from Described.
class DerivedDescribed : public Described {
public:
    void onPhysicsStep() override {}
    TETHER_BEHAVIOUR_INLINE(DerivedDescribed)
    static void describe(Describe<DerivedDescribed>& d) { d.base<Described>(); }
};

using BehaviourDescription = RuntimeTest;

TEST_F(BehaviourDescription, HooksComeFromTheClassAndItsBases) {
    EXPECT_EQ(OnlyFrame::describeClass().hooks, uint32_t(HookFrame));
    EXPECT_EQ(Described::describeClass().hooks, uint32_t(HookTriggerEnter));
    // The physics hook is its own and the trigger hook is inherited; the mask must join the two.
    EXPECT_EQ(DerivedDescribed::describeClass().hooks, uint32_t(HookTriggerEnter | HookPhysicsStep));
    EXPECT_EQ(DerivedDescribed::describeClass().findMethod("hit"), Described::describeClass().findMethod("hit"));
}

TEST_F(BehaviourDescription, ReferencesDumpAsPathsAndMethodsTakeTheirArgument) {
    Object& parent = rt->create("Parent");
    Object& child = rt->create("Child");
    child.setParent(&parent);
    Object& holder = rt->create("Holder");
    Described* d = nullptr;
    {
        // The scope holds back the check for required references until target is set. Without it,
        // adding the behaviour would at once log that target is not set, as the next test shows.
        Runtime::BuildScope scope(*rt);
        d = &holder.add<Described>();
        d->target = &child;
        d->list = {&parent, &child};
        scope.finish();
    }
    EXPECT_TRUE(d->callMethod("hit", Arg(3.0)));
    // Text is converted to the method's int as well: 3 from the number and 2 from the string make
    // the 5 expected below.
    EXPECT_TRUE(d->callMethod("hit", Arg("2")));
    EXPECT_TRUE(d->callMethod("aim", Arg(1.5)));
    EXPECT_TRUE(d->callMethod("say", Arg("hello there")));
    // An unknown name is answered with false.
    EXPECT_FALSE(d->callMethod("missing"));
    Json out;
    d->inspect(out);
    EXPECT_EQ(out["target"], "Parent/Child");
    EXPECT_EQ(out["list"], Json::array({"Parent", "Parent/Child"}));
    EXPECT_EQ(out["hits"], 5);
    // Worked out when the dump is made: 2 * 5.
    EXPECT_EQ(out["twice"], 10);
    EXPECT_FLOAT_EQ(d->last, 1.5f);
    EXPECT_EQ(d->said, "hello there");
    EXPECT_EQ(d->typeName(), "Described");

    rt->destroy(child);
    // The destroyed child is looked at only after a frame has run. The second dump writes into the
    // same Json, so target must be overwritten with null.
    frames(1);
    d->inspect(out);
    EXPECT_TRUE(out["target"].is_null()); // its object is gone
    // A reference that was set and then lost its object is not reported as left unset.
    EXPECT_FALSE(logged("is not set"));
}

TEST_F(BehaviourDescription, ARequiredReferenceLeftUnsetIsNamedWhenTheObjectLoads) {
    Object& holder = rt->create("Holder");
    holder.add<DerivedDescribed>();
    // The message names the class of the object added, though target is declared in its base.
    EXPECT_TRUE(logged("'Holder': DerivedDescribed.target is not set"));
}

TEST_F(BehaviourDescription, OnlyBehavioursWithAFrameHookAreVisitedEachFrame) {
    Object& o = rt->create("o");
    OnlyFrame& f = o.add<OnlyFrame>();
    Probe& p = probe(o, "p", &journal);
    frames(3);
    EXPECT_EQ(f.frames, 3);
    // The probe writes to the journal and OnlyFrame does not, so three entries mean one visit to
    // the probe in each of the three frames.
    EXPECT_EQ(only(journal, ":frame").size(), 3u);
    (void)p;
}

} // namespace
} // namespace tether::test
