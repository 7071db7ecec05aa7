// The kept lists (drawables, audio sources, widgets, cameras, bodies) hold what a
// walk over every object would find, in the same order, through the changes a
// game makes: new objects, moves in the hierarchy, removed components, destroys
// and scene loads. And objects with the default tag, which are not indexed, are
// still found by it.
#include "Probe.h"

#include "platform/Components.h"

#include <functional>

namespace tether::test {
namespace {

using Listed = Runtime::Listed;

// What each list held when every pass walked every object.
std::vector<Component*> walked(const Runtime& rt, Listed kind) {
    std::vector<Component*> out;
    for (Object* o : rt.allObjects()) {
        auto first = [&]<class T>(T* c) {
            if (c) out.push_back(c);
        };
        switch (kind) {
        case Listed::Drawables:
            for (auto& c : o->components()) {
                Component* p = c.get();
                if (!p->isRemoved() && (dynamic_cast<SpriteRenderer*>(p) || dynamic_cast<MeshRenderer*>(p) ||
                                        dynamic_cast<ParticleSystem*>(p) || dynamic_cast<LineRenderer*>(p) ||
                                        dynamic_cast<SpringJoint*>(p)))
                    out.push_back(p);
            }
            break;
        case Listed::AudioSources:
            for (AudioSource* a : o->getAll<AudioSource>()) out.push_back(a);
            break;
        case Listed::Widgets: first(o->get<Widget>()); break;
        case Listed::Cameras: first(o->get<Camera>()); break;
        case Listed::Bodies: first(o->get<Body>()); break;
        }
    }
    return out;
}

using KeptLists = RuntimeTest;

TEST_F(KeptLists, EachHoldsWhatAWalkOverEveryObjectFindsInItsOrder) {
    Registry::instance().addScene("Next", [](Runtime& r) {
        Object& o = r.create("fresh");
        o.add<SpriteRenderer>();
        o.add<Widget>();
    });
    // Two roots with children; components of every kept kind, some twice on one object.
    Object& a = rt->create("a");
    Object& b = rt->create("b");
    a.add<SpriteRenderer>();
    a.add<Widget>();
    a.add<Widget>(); // a second widget: only the first is the object's
    Object& a1 = rt->create("a1");
    a1.setParent(&a);
    a1.add<AudioSource>();
    a1.add<LineRenderer>();
    a1.add<AudioSource>();
    Object& b1 = rt->create("b1");
    b1.setParent(&b);
    b1.add<Camera>();
    b1.add<Body>();
    b1.add<ParticleSystem>();
    Object& b2 = rt->create("b2");
    b2.setParent(&b);
    b2.add<MeshRenderer>();
    b2.add<Widget>();
    Object& music = rt->create("music");
    music.keepAcrossSceneLoads();
    music.add<AudioSource>();

    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as built", [] {}},
        {"a child moves under an earlier root", [&] { b2.setParent(&a); }},
        {"a root moves under a child", [&] { b.setParent(&a1); }},
        {"a component goes on an early object", [&] { a.add<AudioSource>(); }},
        {"the first widget is removed", [&] { a.remove(*a.get<Widget>()); }},
        {"a new object", [&] { rt->create("late").add<LineRenderer>(); }},
        {"a subtree is destroyed",
         [&] {
             rt->destroy(b);
             frames(1);
         }},
        {"an object is made inactive", [&] { a1.setActive(false); }},
        {"the next scene loads",
         [&] {
             rt->loadScene("Next");
             rt->applyPendingSceneLoad();
         }},
    };
    for (const auto& [what, step] : steps) {
        step();
        SCOPED_TRACE(what);
        for (Listed kind : {Listed::Drawables, Listed::AudioSources, Listed::Widgets, Listed::Cameras, Listed::Bodies})
            EXPECT_EQ(rt->listed(kind), walked(*rt, kind)) << "list " << int(kind);
    }
    EXPECT_EQ(rt->listed(Listed::AudioSources).size(), 1u); // the music that survives
    EXPECT_EQ(rt->listed(Listed::Widgets).size(), 1u);      // the new scene's
}

TEST_F(KeptLists, TheDefaultTagIsFoundThoughNotIndexed) {
    Object& first = rt->create("first");
    Object& holder = rt->create("holder");
    Object& kid = rt->create("kid");
    kid.setParent(&first);
    holder.setTag("Enemy");
    EXPECT_EQ(rt->findWithTag("Untagged"), &first);
    EXPECT_EQ(rt->findAllWithTag("Untagged"), (std::vector<Object*>{&first, &kid}));
    EXPECT_EQ(rt->findPath("tag:Untagged/kid"), &kid);

    first.setTag("Enemy");
    holder.setTag("Untagged");
    EXPECT_EQ(rt->findAllWithTag("Enemy"), (std::vector<Object*>{&first}));
    EXPECT_EQ(rt->findAllWithTag("Untagged"), (std::vector<Object*>{&kid, &holder}));

    // A scene load forgets the old scene's tagged objects; the new scene's are found.
    Registry::instance().addScene("Next", [](Runtime& r) { r.create("new enemy").setTag("Enemy"); });
    rt->loadScene("Next");
    rt->applyPendingSceneLoad();
    ASSERT_EQ(rt->findAllWithTag("Enemy").size(), 1u);
    EXPECT_EQ(rt->findWithTag("Enemy")->name(), "new enemy");
    EXPECT_EQ(rt->findWithTag("Untagged"), nullptr);
}

} // namespace
} // namespace tether::test
