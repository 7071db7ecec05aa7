// One frame of a busy scene: 1,000 objects with a behaviour that has frame and
// physics-step hooks, and 200 dynamic bodies in a closed box of static walls; and one dynamic
// body given many colliders. And the teardown of a big scene when the next one loads:
// 10,000 objects, as roots or as the children of one, untagged or each with a tag.
#include "platform/Physics.h"
#include "platform/Runtime.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <optional>

namespace tether {
namespace {

class Spinner : public Behaviour {
public:
    float angle = 0;
    int steps = 0;
    TETHER_BEHAVIOUR_INLINE(Spinner)
    static void describe(Describe<Spinner>&) {}
    void onFrame() override { angle += deltaTime() * 90; }
    void onPhysicsStep() override { ++steps; }
};

enum class Bodies { None, Settled, Bouncing };

void buildScene(Runtime& rt, Bodies bodies) {
    for (int i = 0; i < 1000; ++i) {
        Object& o = rt.create("Spinner");
        o.setPosition(Vec2{float(i % 40), float(i / 40)});
        o.add<Spinner>();
    }
    if (bodies == Bodies::None) return;
    const float half = 30;
    auto wall = [&](Vec2 at, Vec2 size) {
        Object& w = rt.create("Wall");
        w.setPosition(at);
        w.add<Collider>(ColliderDef{.shape = ShapeType::Box, .size = size});
    };
    wall({0, -half}, {2 * half + 2, 1});
    wall({0, half}, {2 * half + 2, 1});
    wall({-half, 0}, {1, 2 * half + 2});
    wall({half, 0}, {1, 2 * half + 2});
    bool bounce = bodies == Bodies::Bouncing;
    for (int i = 0; i < 200; ++i) {
        Object& o = rt.create("Body");
        o.setPosition(Vec2{-25 + float(i % 20) * 2.5f, -25 + float(i / 20) * 2.5f});
        Body& b = o.add<Body>(BodyDef{.gravityScale = bounce ? 0.0f : 1.0f});
        ColliderDef def{.friction = bounce ? 0.0f : 0.4f, .restitution = bounce ? 1.0f : 0.0f};
        if (i % 2) {
            def.shape = ShapeType::Circle;
            def.radius = 0.6f;
        } else {
            def.shape = ShapeType::Box;
            def.size = {1, 1};
        }
        o.add<Collider>(def);
        if (bounce) b.setVelocity({std::cos(float(i)) * 8, std::sin(float(i)) * 8});
    }
}

void frame(benchmark::State& state, Bodies bodies) {
    Registry::instance().clear();
    std::optional<Runtime> rt(std::in_place, RuntimeConfig{.echoLog = false});
    buildScene(*rt, bodies);
    for (int i = 0; i < 600; ++i) rt->frame(1.0 / 60); // ten seconds: settled bodies come to rest
    for (auto _ : state) rt->frame(1.0 / 60);
    state.counters["objects"] = double(rt->allObjects().size());
}

void BM_Frame_BehavioursOnly(benchmark::State& s) { frame(s, Bodies::None); }
void BM_Frame_Settled(benchmark::State& s) { frame(s, Bodies::Settled); }
void BM_Frame_Bouncing(benchmark::State& s) { frame(s, Bodies::Bouncing); }
BENCHMARK(BM_Frame_BehavioursOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Settled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Bouncing)->Unit(benchmark::kMicrosecond);

enum class Shape { Roots, Children };

// Only the load of the empty scene is timed: its end of frame destroys the big one.
void teardown(benchmark::State& state, Shape shape, bool tagged) {
    const int count = int(state.range(0));
    Registry::instance().clear();
    Registry::instance().addScene("Empty", [](Runtime&) {});
    Registry::instance().addScene("Big", [=](Runtime& rt) {
        Object* parent = shape == Shape::Children ? &rt.create("Holder") : nullptr;
        for (int i = 0; i < count; ++i) {
            Object& o = rt.create("Thing");
            if (tagged) o.setTag("Thing" + std::to_string(i % 100));
            if (parent) o.setParent(parent, false);
        }
    });
    Runtime rt(RuntimeConfig{.echoLog = false});
    for (auto _ : state) {
        rt.loadScene("Big");
        rt.applyPendingSceneLoad();
        auto t0 = std::chrono::steady_clock::now();
        rt.loadScene("Empty");
        rt.applyPendingSceneLoad();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}

void BM_Teardown_UntaggedRoots(benchmark::State& s) { teardown(s, Shape::Roots, false); }
void BM_Teardown_TaggedRoots(benchmark::State& s) { teardown(s, Shape::Roots, true); }
void BM_Teardown_UntaggedChildren(benchmark::State& s) { teardown(s, Shape::Children, false); }
BENCHMARK(BM_Teardown_UntaggedRoots)->Arg(10000)->Arg(32000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Teardown_TaggedRoots)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Teardown_UntaggedChildren)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// One dynamic body given N colliders and then stepped: its mass is worked out once, not once
// per collider (which made this quadratic: 4,000 colliders took about a quarter of a second).
void BM_DynamicBodyColliders(benchmark::State& s) {
    RuntimeConfig cfg;
    cfg.echoLog = false;
    Runtime rt(cfg);
    const int n = int(s.range(0));
    for (auto _ : s) {
        Object& o = rt.create("Many");
        o.add<Body>();
        for (int i = 0; i < n; ++i)
            o.add<Collider>(
                ColliderDef{.shape = ShapeType::Circle, .offset = {float(i % 50), float(i / 50)}, .radius = 0.4f});
        rt.frame(1.0 / 60);
        rt.frame(1.0 / 60);
        s.PauseTiming();
        rt.destroy(o);
        rt.frame(1.0 / 60);
        s.ResumeTiming();
    }
}
BENCHMARK(BM_DynamicBodyColliders)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tether
