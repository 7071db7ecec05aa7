// The broad phase finds the leaves along a short ray, and those that a moved proxy's box
// overlaps, in a grid of its own, and must visit them exactly as a walk of its tree would:
// the same callbacks with the same reach, in the same order, since the nearest of equal hits
// is the last one reported and the order of new pairs is the order of contacts. A tree given the
// same proxies and moves has the same shape, so its own walk is the reference.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

// Every leaf a ray reaches, with the reach it had then; every third leaf "hits" halfway
// between where the ray stands and its box, shortening the ray for what comes after.
struct RayLog {
    const b2BroadPhase* broadPhase = nullptr;
    const b2DynamicTree* tree = nullptr;
    std::vector<std::pair<int32, float>> calls;
    float RayCastCallback(const b2RayCastInput& in, int32 id) {
        calls.emplace_back(id, in.maxFraction);
        if (id % 3) return in.maxFraction;
        const b2AABB& box = broadPhase ? broadPhase->GetFatAABB(id) : tree->GetFatAABB(id);
        b2Vec2 d = in.p2 - in.p1;
        float t = b2Dot(box.GetCenter() - in.p1, d) / d.LengthSquared();
        return std::clamp(0.5f * t, 0.01f, 1.0f) * in.maxFraction;
    }
};

b2AABB box(std::mt19937& rng, float size) {
    std::uniform_real_distribution<float> at(-150, 150), side(0.2f, size);
    b2Vec2 lo(at(rng), at(rng));
    return {lo, lo + b2Vec2(side(rng), side(rng))};
}

// A broad phase and a bare tree given the same proxies, so that the tree's own walk is the reference.
struct Twins {
    b2BroadPhase phase;
    b2DynamicTree tree;
    std::vector<int32> live;
    std::vector<int32> moved; // made, moved out of their fat box or touched since the last pairs
    intptr_t tag = 0;
    void create(const b2AABB& b) {
        void* data = reinterpret_cast<void*>(++tag);
        int32 id = phase.CreateProxy(b, data);
        ASSERT_EQ(tree.CreateProxy(b, data), id);
        live.push_back(id);
        moved.push_back(id);
    }
    // Moves a proxy's box by d in both (a little inside its fat box, shifted).
    void shift(int32 id, b2Vec2 d) {
        b2AABB b = tree.GetFatAABB(id);
        b2AABB to{b.lowerBound + b2Vec2(0.1f, 0.1f) + d, b.upperBound - b2Vec2(0.1f, 0.1f) + d};
        phase.MoveProxy(id, to, d);
        if (tree.MoveProxy(id, to, d)) moved.push_back(id);
    }
    // The pairs are taken: nothing counts as moved any more.
    void settle() {
        for (int32 q : moved) tree.ClearMoved(q);
        moved.clear();
    }
    // Takes the proxy at live[i] out of both; its id.
    int32 destroyAt(size_t i) {
        int32 id = live[i];
        phase.DestroyProxy(id);
        tree.DestroyProxy(id);
        live.erase(live.begin() + long(i));
        return id;
    }
};

// After every insert, move and removal each node of the tree holds its children's box and
// height, bit for bit: the walk up that ends early where a node comes out as it was must
// leave nothing above it stale.
TEST(BroadPhaseOrder, EveryNodeHoldsItsChildrensBoxAndHeight) {
    std::mt19937 rng(3);
    b2DynamicTree tree;
    std::vector<int32> live;
    std::uniform_real_distribution<float> step(-4, 4), unit(0, 1);
    auto check = [&](int op) {
        std::vector<int32> todo;
        if (tree.GetRoot() != b2_nullNode) todo.push_back(tree.GetRoot());
        size_t leaves = 0;
        while (!todo.empty()) {
            const b2TreeNode& n = tree.GetNode(todo.back());
            todo.pop_back();
            if (n.IsLeaf()) {
                ++leaves;
                ASSERT_EQ(n.height, 0) << "op " << op;
                continue;
            }
            const b2TreeNode &a = tree.GetNode(n.child1), &b = tree.GetNode(n.child2);
            b2AABB box;
            box.Combine(a.aabb, b.aabb);
            ASSERT_EQ(n.height, 1 + std::max(a.height, b.height)) << "op " << op;
            ASSERT_EQ(std::memcmp(&box, &n.aabb, sizeof box), 0) << "op " << op;
            todo.push_back(n.child1);
            todo.push_back(n.child2);
        }
        ASSERT_EQ(leaves, live.size()) << "op " << op;
    };
    for (int op = 0; op < 6000; ++op) {
        float roll = unit(rng);
        if (live.size() < 50 || roll < 0.1f) {
            live.push_back(tree.CreateProxy(box(rng, op % 30 ? 3.0f : 40.0f), nullptr));
        } else if (roll < 0.2f) {
            size_t i = size_t(unit(rng) * float(live.size() - 1));
            tree.DestroyProxy(live[i]);
            live.erase(live.begin() + long(i));
        } else { // moves, small ones (inside the fat box or just past it) and jumps
            int32 id = live[size_t(unit(rng) * float(live.size() - 1))];
            b2AABB b = tree.GetFatAABB(id);
            b2Vec2 d(step(rng), step(rng));
            if (op % 9 == 0) d *= 25;
            if (op % 4 == 0) d *= 0.02f;
            tree.MoveProxy(id, {b.lowerBound + b2Vec2(0.1f, 0.1f) + d, b.upperBound - b2Vec2(0.1f, 0.1f) + d}, d);
        }
        check(op);
    }
}

TEST(BroadPhaseOrder, RayCallbacksComeInTheTreesOwnOrder) {
    std::mt19937 rng(7);
    Twins t;
    b2BroadPhase& phase = t.phase;
    b2DynamicTree& tree = t.tree;
    std::vector<int32>& live = t.live;
    for (int i = 0; i < 600; ++i) t.create(box(rng, i % 50 ? 3.0f : 60.0f)); // a few span many cells
    std::uniform_real_distribution<float> step(-6, 6), unit(0, 1);
    for (int round = 0; round < 40; ++round) {
        // Once, more changes than the grid notes between rays: it files every leaf afresh.
        for (int k = 0, moves = round == 20 ? 5000 : 30; k < moves; ++k) {
            int32 id = live[size_t(unit(rng) * float(live.size() - 1))];
            b2AABB b = tree.GetFatAABB(id);
            b2Vec2 d(step(rng), step(rng));
            if (k % 10 == 0) d *= 20; // some jump far
            b2AABB to{b.lowerBound + b2Vec2(0.1f, 0.1f) + d, b.upperBound - b2Vec2(0.1f, 0.1f) + d};
            phase.MoveProxy(id, to, d);
            tree.MoveProxy(id, to, d);
        }
        for (int k = 0; k < 3; ++k) { // some go, others come
            t.destroyAt(size_t(unit(rng) * float(live.size() - 1)));
            t.create(box(rng, 3.0f));
        }

        for (int r = 0; r < 20; ++r) {
            b2Vec2 from(step(rng) * 25, step(rng) * 25);
            float angle = unit(rng) * 6.2832f;
            float reach = r % 4 ? 10 + 50 * unit(rng) : 400; // short ones through the grid
            b2RayCastInput in{from, from + reach * b2Vec2(std::cos(angle), std::sin(angle)), 1};
            if (r % 5 == 0) in.maxFraction = 0.5f;
            RayLog viaPhase, viaTree;
            viaPhase.broadPhase = &phase;
            viaTree.tree = &tree;
            phase.RayCast(&viaPhase, in);
            tree.RayCast(&viaTree, in);
            ASSERT_EQ(viaPhase.calls, viaTree.calls) << "round " << round << " ray " << r;
        }
    }
}

// A ray that keeps the nearest solid hit, as the game's ray cast does: each leaf stands for
// the box inside its fat one, hit where the ray enters it (0 from inside), and every fifth
// leaf is a trigger, which never stops a ray. A hit counts up to the reach it is given.
struct KeepNearest {
    const b2BroadPhase* broadPhase = nullptr;
    const b2DynamicTree* tree = nullptr;
    int32 id = -1;
    float fraction = -1;
    int hits = 0;
    float entry(const b2RayCastInput& in, int32 leaf) const {
        b2AABB b = broadPhase ? broadPhase->GetFatAABB(leaf) : tree->GetFatAABB(leaf);
        b2Vec2 lo = b.lowerBound + b2Vec2(0.1f, 0.1f), hi = b.upperBound - b2Vec2(0.1f, 0.1f);
        b2Vec2 d = in.p2 - in.p1;
        float enter = 0, leave = 1;
        for (int axis = 0; axis < 2; ++axis) {
            float from = axis ? in.p1.y : in.p1.x, step = axis ? d.y : d.x;
            float low = axis ? lo.y : lo.x, high = axis ? hi.y : hi.x;
            if (step == 0) {
                if (from < low || from > high) return -1;
                continue;
            }
            float t1 = (low - from) / step, t2 = (high - from) / step;
            enter = std::max(enter, std::min(t1, t2));
            leave = std::min(leave, std::max(t1, t2));
        }
        return enter <= leave ? enter : -1;
    }
    static bool trigger(const b2BroadPhase* p, const b2DynamicTree* t, int32 leaf) {
        return reinterpret_cast<intptr_t>(p ? p->GetUserData(leaf) : t->GetUserData(leaf)) % 5 == 0;
    }
    float NearestCallback(const b2RayCastInput& in, int32 leaf) {
        float t = entry(in, leaf);
        return t >= 0 && t <= in.maxFraction && !trigger(broadPhase, tree, leaf) ? t : -1;
    }
    float RayCastCallback(const b2RayCastInput& in, int32 leaf) {
        float t = entry(in, leaf);
        if (t < 0 || t > in.maxFraction) return in.maxFraction;
        if (trigger(broadPhase, tree, leaf)) return -1;
        ++hits;
        id = leaf;
        fraction = t;
        return t;
    }
};

TEST(BroadPhaseOrder, TheNearestHitIsTheOneTheTreesWalkKeeps) {
    std::mt19937 rng(5);
    Twins t;
    // Boxes in pairs, as a wall's two sides are: the same box twice (hits at one fraction,
    // where the later in the tree's order wins), and every seventh pair a hair apart.
    for (int i = 0; i < 300; ++i) {
        b2AABB b = box(rng, i % 60 ? 4.0f : 50.0f);
        t.create(b);
        if (i % 7 == 0) b.lowerBound.x += 1e-5f;
        t.create(b);
    }
    std::uniform_real_distribution<float> at(-150, 150), unit(0, 1);
    int decided = 0, tied = 0, rays = 0;
    for (int round = 0; round < 30; ++round) {
        for (int k = 0; k < 20; ++k) { // the tree changes shape between rays
            int32 id = t.live[size_t(unit(rng) * float(t.live.size() - 1))];
            b2AABB b = t.tree.GetFatAABB(id);
            b2Vec2 d(at(rng) / 10, at(rng) / 10);
            b2AABB to{b.lowerBound + b2Vec2(0.1f, 0.1f) + d, b.upperBound - b2Vec2(0.1f, 0.1f) + d};
            t.phase.MoveProxy(id, to, d);
            t.tree.MoveProxy(id, to, d);
        }
        for (int r = 0; r < 50; ++r, ++rays) {
            b2Vec2 from(at(rng), at(rng));
            float angle = unit(rng) * 6.2832f;
            float reach = 10 + 50 * unit(rng);
            b2RayCastInput in{from, from + reach * b2Vec2(std::cos(angle), std::sin(angle)), r % 3 ? 1.0f : 0.4f};
            if (r % 10 == 0) in.p2 = in.p1 + b2Vec2(reach, 0); // along an axis, onto faces square
            KeepNearest viaPhase, viaTree;
            viaPhase.broadPhase = &t.phase;
            viaTree.tree = &t.tree;
            t.tree.RayCast(&viaTree, in);
            if (!t.phase.RayCastNearest(&viaPhase, in)) {
                EXPECT_EQ(viaPhase.hits, 0);
                continue;
            }
            ++decided;
            ASSERT_EQ(viaPhase.id, viaTree.id) << "round " << round << " ray " << r;
            ASSERT_EQ(viaPhase.fraction, viaTree.fraction) << "round " << round << " ray " << r;
            if (viaTree.id >= 0) {
                KeepNearest other;
                other.tree = &t.tree;
                // The other box of the pair hit at the same fraction: the order chose.
                for (int32 twin : {viaTree.id - 2, viaTree.id + 2, viaTree.id - 1, viaTree.id + 1})
                    if (twin >= 0 && t.tree.IsProxy(twin) && other.NearestCallback(in, twin) == viaTree.fraction) {
                        ++tied;
                        break;
                    }
            }
        }
    }
    EXPECT_GT(decided, rays * 9 / 10); // nearly every ray is decided without the walk,
    EXPECT_GT(tied, 40);               // many of them between two hits at one fraction
}

// The pairs the broad phase hands over at a step: each moved proxy's query of the tree with its
// fat box, passing over itself and any moved proxy of a larger id, in the order of the moves.
struct PairLog {
    std::vector<std::pair<intptr_t, intptr_t>> pairs;
    void AddPair(void* a, void* b) { pairs.emplace_back(reinterpret_cast<intptr_t>(a), reinterpret_cast<intptr_t>(b)); }
};

struct TreeQuery {
    const b2DynamicTree* tree;
    int32 query;
    PairLog* log;
    bool QueryCallback(int32 id) {
        if (id == query || (tree->WasMoved(id) && id > query)) return true;
        log->AddPair(tree->GetUserData(std::min(id, query)), tree->GetUserData(std::max(id, query)));
        return true;
    }
};

TEST(BroadPhaseOrder, PairsComeInTheTreesOwnOrder) {
    std::mt19937 rng(11);
    Twins t;
    b2BroadPhase& phase = t.phase;
    b2DynamicTree& tree = t.tree;
    const std::vector<int32>& live = t.live;
    std::vector<int32>& moved = t.moved;
    size_t pairs = 0, ordered = 0;
    // Walls of small still boxes with a few large ones, and a swarm that moves through them.
    for (int i = 0; i < 500; ++i) t.create(box(rng, i % 40 ? 2.0f : 70.0f));
    std::uniform_real_distribution<float> step(-3, 3), unit(0, 1);
    for (int round = 0; round < 200; ++round) {
        for (int k = 0; k < 40; ++k) {
            int32 id = live[size_t(unit(rng) * float(live.size() - 1))];
            b2Vec2 d(step(rng), step(rng));
            if (k % 13 == 0) d *= 30; // some jump far, past what the grid looks through at once
            t.shift(id, d);
            if (k % 7 == 0) { // touched: queried again, its box unchanged
                phase.TouchProxy(id);
                moved.push_back(id);
            }
        }
        for (int k = 0; k < 2; ++k) { // some go, others come
            std::erase(moved, t.destroyAt(size_t(unit(rng) * float(live.size() - 1))));
            t.create(box(rng, 2.0f));
        }
        PairLog viaPhase, viaTree;
        phase.UpdatePairs(&viaPhase);
        for (int32 q : moved) {
            TreeQuery cb{&tree, q, &viaTree};
            size_t before = viaTree.pairs.size();
            tree.Query(&cb, tree.GetFatAABB(q));
            ordered += viaTree.pairs.size() - before > 1;
        }
        t.settle();
        ASSERT_EQ(viaPhase.pairs, viaTree.pairs) << "round " << round;
        pairs += viaTree.pairs.size();
    }
    EXPECT_GT(pairs, 1000u);  // the walk met many leaves,
    EXPECT_GT(ordered, 200u); // and many queries found more than one to put in order
}

// A contact manager in small: a pair makes a new contact unless it has one already or the
// filter (every third pair) keeps it apart. Pairs that make nothing may come anywhere; those
// that make contacts must come in the tree's order, which is the order of the contacts.
struct Contacts {
    std::set<std::pair<intptr_t, intptr_t>> made;
    std::vector<std::pair<intptr_t, intptr_t>> news;
    static std::pair<intptr_t, intptr_t> key(void* a, void* b) {
        return {reinterpret_cast<intptr_t>(a), reinterpret_cast<intptr_t>(b)};
    }
    bool WouldAddPair(void* a, void* b) const {
        auto k = key(a, b);
        return !made.count(k) && (k.first + k.second) % 3 != 0;
    }
    void AddPair(void* a, void* b) {
        if (!WouldAddPair(a, b)) return;
        made.insert(key(a, b));
        news.push_back(key(a, b));
    }
};

TEST(BroadPhaseOrder, NewContactsComeInTheTreesOwnOrder) {
    std::mt19937 rng(13);
    Twins t;
    const std::vector<int32>& live = t.live;
    Contacts viaPhase, viaTree;
    int several = 0, severalNew = 0; // queries with two or more pairs, and with two or more new
    for (int i = 0; i < 500; ++i) t.create(box(rng, i % 40 ? 2.0f : 70.0f));
    std::uniform_real_distribution<float> step(-3, 3), unit(0, 1);
    for (int round = 0; round < 100; ++round) {
        for (int k = 0; k < 40; ++k) {
            int32 id = live[size_t(unit(rng) * float(live.size() - 1))];
            b2Vec2 d(step(rng), step(rng));
            t.shift(id, d);
        }
        t.phase.UpdatePairs(&viaPhase);
        for (int32 q : t.moved) {
            PairLog found;
            TreeQuery cb{&t.tree, q, &found};
            t.tree.Query(&cb, t.tree.GetFatAABB(q));
            size_t before = viaTree.news.size();
            for (auto [a, b] : found.pairs) viaTree.AddPair(reinterpret_cast<void*>(a), reinterpret_cast<void*>(b));
            several += found.pairs.size() > 1;
            severalNew += viaTree.news.size() - before > 1;
        }
        t.settle();
        ASSERT_EQ(viaPhase.news, viaTree.news) << "round " << round;
        // Some contacts end, the same in both.
        auto ends = [round](const std::pair<intptr_t, intptr_t>& k) {
            return (k.first * 31 + k.second + round) % 8 == 0;
        };
        std::erase_if(viaPhase.made, ends);
        std::erase_if(viaTree.made, ends);
    }
    EXPECT_GT(severalNew, 100);           // the order was asked often,
    EXPECT_GT(several - severalNew, 500); // and often only pairs that make nothing came together
}

} // namespace
