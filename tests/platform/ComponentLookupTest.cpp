// Components found by type through the remembered casts: a base found through
// a derived type, a second base at an offset, removed ones skipped, and the
// same answer for a type seen on many objects.
#include "Probe.h"

namespace tether::test {
namespace {

struct Tagged {
    virtual ~Tagged() = default;
    int mark = 7;
};
// Component is the second base here, so the Tagged part sits elsewhere in the object.
struct Marked final : Tagged, Component {
    std::string_view typeName() const override { return "Marked"; }
};
struct Plain : Component {
    std::string_view typeName() const override { return "Plain"; }
};
struct PlainChild : Plain {
    std::string_view typeName() const override { return "PlainChild"; }
};

using ComponentLookup = RuntimeTest;

TEST_F(ComponentLookup, FindsByBaseAndSecondBaseOnEveryObject) {
    for (int round = 0; round < 3; ++round) { // the first round learns, later ones use what was learnt
        Object& o = rt->create("o" + std::to_string(round));
        Body& body = o.add<Body>();
        Marked& marked = o.add<Marked>();
        PlainChild& child = o.add<PlainChild>();
        EXPECT_EQ(o.get<Body>(), &body);
        EXPECT_EQ(o.get<Marked>(), &marked);
        ASSERT_EQ(o.get<Tagged>(), static_cast<Tagged*>(&marked));
        EXPECT_EQ(o.get<Tagged>()->mark, 7);
        EXPECT_EQ(o.get<Plain>(), &child);
        EXPECT_EQ(o.get<Component>(), &body);
        EXPECT_EQ(o.get<PlainChild>(), &child);
        EXPECT_EQ(o.getAll<Component>().size(), 3u);
        EXPECT_EQ(o.get<SpringJoint>(), nullptr);

        o.remove(child);
        EXPECT_EQ(o.get<Plain>(), nullptr);
        Plain& plain = o.add<Plain>();
        EXPECT_EQ(o.get<Plain>(), &plain);
        EXPECT_EQ(o.get<PlainChild>(), nullptr);
    }
}

} // namespace
} // namespace tether::test
