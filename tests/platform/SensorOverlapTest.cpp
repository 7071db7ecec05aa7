// A trigger's overlap test answers at once where two shapes' boxes lie clearly apart, or where
// a circle lies clearly beyond or within reach of a circle or an edge; everywhere it must give
// the answer of the distance computation it stands in for. Shapes are put near touching, so
// that both answers come often and many lie within the margins where the distance decides.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

bool byDistance(const b2Shape& a, int32 ia, const b2Shape& b, int32 ib, const b2Transform& xa, const b2Transform& xb) {
    b2DistanceInput in;
    in.proxyA.Set(&a, ia);
    in.proxyB.Set(&b, ib);
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out.distance < 10.0f * b2_epsilon;
}

TEST(SensorOverlap, EveryShortcutGivesTheDistancesAnswer) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> unit(0, 1);
    b2CircleShape circle;
    b2EdgeShape edge;
    b2ChainShape chain;
    const b2Vec2 zigzag[] = {{-6, 0}, {-2, 3}, {1, -1}, {5, 2}, {9, 2}};
    chain.CreateChain(zigzag, 5, zigzag[0], zigzag[4]);
    b2PolygonShape box;
    const b2Shape* kinds[] = {&circle, &edge, &chain, &box};
    int cases[4][4][2] = {};
    for (int n = 0; n < 40000; ++n) {
        circle.m_p.Set(unit(rng) - 0.5f, unit(rng) - 0.5f);
        circle.m_radius = 0.2f + 3 * unit(rng);
        edge.SetTwoSided(b2Vec2(-4 * unit(rng), unit(rng)), b2Vec2(4 * unit(rng), -unit(rng)));
        box.SetAsBox(0.3f + 2 * unit(rng), 0.3f + 2 * unit(rng), b2Vec2(0, 0), 3 * unit(rng));
        int ka = n % 4, kb = (n / 4) % 4;
        const b2Shape& a = *kinds[ka];
        const b2Shape& b = *kinds[kb];
        int32 ia = ka == 2 ? int32(n % 4) : 0, ib = kb == 2 ? int32((n / 16) % 4) : 0;
        // B somewhere around A, at about touching distance and up to a few units off it.
        b2Transform xa(b2Vec2(100 * unit(rng) - 50, 100 * unit(rng) - 50), b2Rot(6.2832f * unit(rng)));
        float angle = 6.2832f * unit(rng), reach = 0.5f + 6 * unit(rng);
        b2Transform xb(xa.p + reach * b2Vec2(std::cos(angle), std::sin(angle)), b2Rot(6.2832f * unit(rng)));
        bool expected = byDistance(a, ia, b, ib, xa, xb);
        ASSERT_EQ(b2TestOverlap(&a, ia, &b, ib, xa, xb), expected) << "case " << n << " kinds " << ka << " " << kb;
        ++cases[ka][kb][expected];
    }
    for (int ka = 0; ka < 4; ++ka)
        for (int kb = 0; kb < 4; ++kb) {
            EXPECT_GT(cases[ka][kb][0], 100) << ka << " " << kb;
            EXPECT_GT(cases[ka][kb][1], 100) << ka << " " << kb;
        }
}

} // namespace
