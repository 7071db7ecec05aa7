// The looks of every enemy kind, its shots and its parts, in each planet's
// colours: Vulcan's lava, Wind's pale sky, Water's teal, Light's gold, Dark's violet.
#include "app/shapes/ShapeBuilder.h"

#include <cmath>

namespace tether::app {

namespace {

// Builds each enemy kind, shot and part as a stack of flat parts about the origin, with .5 as the
// usual reach from the centre. Each drawing function fills a builder of its own and returns the
// shape, so the functions share no state and can run in any order. Within one function the order
// counts, because later parts cover earlier ones: glows and bodies come first, cores and trims
// after them. The table at the end ties names to functions, and arc supplies the points of a
// curved outline.
std::vector<Vec2> arc(Vec2 c, float rx, float ry, float from, float to, int n) {
    std::vector<Vec2> pts;
    // Both ends are included, so n steps give n + 1 points. n must be above zero, as the fraction
    // divides by it.
    for (int i = 0; i <= n; ++i) {
        float a = from + (to - from) * float(i) / float(n);
        pts.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return pts;
}

// --- Vulcan -----------------------------------------------------------------

Shape volcano() {
    ShapeBuilder b;
    b.poly({{-.5f, -.5f}, {.5f, -.5f}, {.16f, .3f}, {-.16f, .3f}}, rgb(0.36f, 0.2f, 0.16f));
    b.poly({{-.36f, -.5f}, {.36f, -.5f}, {.1f, .22f}, {-.1f, .22f}}, rgb(0.5f, 0.28f, 0.2f));
    // The lower edge rises to .26 in the middle, between two drips that hang down to .2.
    b.poly({{-.16f, .3f}, {.16f, .3f}, {.1f, .2f}, {0, .26f}, {-.1f, .2f}}, rgb(1, 0.45f, 0.1f));
    b.poly({{-.06f, .22f}, {.06f, .22f}, {.03f, -.15f}, {-.03f, -.15f}}, rgb(1, 0.6f, 0.15f, 0.9f));
    // The translucent glow tops out at .38 + .12 = .5, while its lower part lies over the crater's
    // lip at .3.
    b.ellipse({0, .38f}, .2f, .12f, rgb(1, 0.7f, 0.25f, 0.55f));
    return b.shape;
}

Shape dropTurret() { // a hanging pod that drops its shot down-left
    ShapeBuilder b;
    b.rect({0, .42f}, {.32f, .07f}, rgb(0.42f, 0.3f, 0.28f));
    b.circle({0, .02f}, .4f, rgb(0.78f, 0.36f, 0.22f));
    b.circle({0, .02f}, .28f, rgb(0.5f, 0.18f, 0.12f));
    // Drawn after the two discs so that the spout's upper end lies over the pod instead of
    // vanishing beneath it.
    b.poly({{-.12f, -.2f}, {-.42f, -.46f}, {-.3f, -.5f}, {-.02f, -.26f}}, rgb(0.62f, 0.6f, 0.64f));
    b.circle({0, .02f}, .12f, rgb(1, 0.8f, 0.3f), 20);
    return b.shape;
}

Shape dropShot() {
    ShapeBuilder b;
    b.circle({0, 0}, .5f, rgb(1, 0.45f, 0.1f, 0.35f), 24);
    b.circle({0, 0}, .32f, rgb(1, 0.6f, 0.2f), 20);
    b.circle({0, 0}, .15f, rgb(1, 0.95f, 0.7f), 16);
    return b.shape;
}

Shape laserBar() { // long and thin: a glowing rod with a hub
    ShapeBuilder b;
    b.rect({0, 0}, {.5f, .5f}, rgb(1, 0.2f, 0.15f, 0.3f));
    b.rect({0, 0}, {.5f, .22f}, rgb(1, 0.35f, 0.25f));
    b.rect({0, 0}, {.5f, .08f}, rgb(1, 0.9f, 0.8f));
    // The hub is ten times as high as it is wide, so it looks round once the square is stretched
    // to ten times its height. Changing the bar's proportions changes the hub's too.
    b.ellipse({0, 0}, .05f, .5f, rgb(0.35f, 0.32f, 0.36f));
    b.ellipse({0, 0}, .025f, .3f, rgb(1, 0.5f, 0.2f));
    return b.shape;
}

Shape meteorLauncher() { // a mortar pointing along +x
    ShapeBuilder b;
    b.circle({-.08f, 0}, .38f, rgb(0.4f, 0.32f, 0.3f));
    b.rect({.22f, 0}, {.28f, .14f}, rgb(0.55f, 0.46f, 0.42f));
    b.rect({.47f, 0}, {.04f, .18f}, rgb(0.35f, 0.28f, 0.26f));
    b.circle({-.08f, 0}, .16f, rgb(1, 0.5f, 0.15f), 20);
    return b.shape;
}

Shape meteor() {
    ShapeBuilder b;
    // The flame is drawn before the rock, which hides its two inner points at x = -.05. What
    // remains in sight is a forked tail pointing to -x.
    b.poly({{-.5f, .08f}, {-.2f, .3f}, {-.05f, .16f}, {-.3f, -.02f}, {-.05f, -.18f}, {-.25f, -.34f}},
           rgb(1, 0.55f, 0.15f, 0.55f));
    b.poly({{-.1f, .28f}, {.18f, .36f}, {.4f, .14f}, {.36f, -.18f}, {.1f, -.34f}, {-.16f, -.2f}, {-.2f, .08f}},
           rgb(0.48f, 0.34f, 0.28f));
    b.circle({.12f, .08f}, .08f, rgb(0.32f, 0.22f, 0.18f), 14);
    b.circle({.2f, -.16f}, .05f, rgb(0.32f, 0.22f, 0.18f), 12);
    b.circle({-.02f, -.08f}, .06f, rgb(1, 0.6f, 0.2f), 12);
    return b.shape;
}

// --- Wind ---------------------------------------------------------------------

Shape windTurret() { // a fan whose muzzle faces -x
    ShapeBuilder b;
    b.circle({0, 0}, .42f, rgb(0.55f, 0.7f, 0.8f));
    b.rect({-.38f, 0}, {.14f, .12f}, rgb(0.45f, 0.58f, 0.68f));
    for (int i = 0; i < 3; ++i) {
        // The blades stand at 0, 120 and 240 degrees. d points along the blade and n is d turned a
        // quarter counterclockwise. Each blade reaches .34 along d, but .12 to one side and .04 to
        // the other, which gives the fan its twist. Its farthest corner is about .36 from the
        // centre, inside the body's .42.
        float a = float(i) * 2 * kShapePi / 3;
        Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
        b.poly({{0, 0},
                {d.x * .34f + n.x * .12f, d.y * .34f + n.y * .12f},
                {d.x * .34f - n.x * .04f, d.y * .34f - n.y * .04f}},
               rgb(0.9f, 0.97f, 1));
    }
    b.circle({0, 0}, .08f, rgb(0.3f, 0.4f, 0.5f), 16);
    return b.shape;
}

Shape windShot() {
    ShapeBuilder b;
    // Nothing fills the space between the core's .22 and the ring's .3, so the background shows
    // through there.
    b.ring({0, 0}, .3f, .5f, rgb(0.8f, 0.95f, 1, 0.6f), 32);
    b.circle({0, 0}, .22f, rgb(0.95f, 1, 1), 20);
    return b.shape;
}

Shape tornado() {
    ShapeBuilder b;
    for (int i = 0; i < 5; ++i) {
        // The five bands go down from y = .4 to -.4 while their half width shrinks from .5 to .16,
        // and x swings from side to side to make the funnel sway. With a half height of .09 and
        // steps of .2, a gap of .02 stays open between neighbours.
        float y = .4f - float(i) * .2f;
        float w = .5f - float(i) * .085f;
        float x = (i % 2 ? .05f : -.05f);
        b.ellipse({x, y}, w, .09f, rgb(0.75f + .05f * float(i), 0.82f, 0.9f, 0.85f), 28);
    }
    b.poly({{-.06f, -.5f}, {.06f, -.5f}, {.12f, -.3f}, {-.12f, -.3f}}, rgb(0.85f, 0.88f, 0.95f, 0.8f));
    return b.shape;
}

Shape stormCloud() {
    ShapeBuilder b;
    b.ellipse({-.22f, -.05f}, .28f, .3f, rgb(0.45f, 0.5f, 0.6f));
    b.ellipse({.2f, -.02f}, .3f, .34f, rgb(0.5f, 0.55f, 0.65f));
    b.ellipse({0, .12f}, .3f, .36f, rgb(0.58f, 0.62f, 0.72f));
    // Drawn over the clouds, so the bolt seems to start in front of them; its two tips hang down
    // to -.5.
    b.poly({{.02f, -.2f}, {-.1f, -.5f}, {.04f, -.36f}, {.0f, -.5f}, {.14f, -.22f}}, rgb(1, 0.95f, 0.5f));
    return b.shape;
}

Shape gust() { // streaks blowing down-left
    ShapeBuilder b;
    b.ellipse({0, .22f}, .5f, .1f, rgb(0.85f, 0.95f, 1, 0.5f), 24);
    b.ellipse({.08f, 0}, .42f, .1f, rgb(0.9f, 0.97f, 1, 0.75f), 24);
    b.ellipse({-.05f, -.22f}, .38f, .09f, rgb(0.85f, 0.95f, 1, 0.5f), 24);
    return b.shape;
}

Shape gustVent() {
    ShapeBuilder b;
    b.circle({0, 0}, .45f, rgb(0.4f, 0.5f, 0.6f));
    b.ring({0, 0}, .25f, .36f, rgb(0.8f, 0.92f, 1), 32);
    b.circle({0, 0}, .12f, rgb(0.9f, 0.97f, 1), 16);
    return b.shape;
}

// --- Water --------------------------------------------------------------------

Shape slime() {
    ShapeBuilder b;
    // Half an ellipse about the middle of the bottom edge: 25 points from (.5, -.5) over the top
    // at (0, .25) to (-.5, -.5). Closing the outline gives the flat base.
    std::vector<Vec2> top = arc({0, -.5f}, .5f, .75f, 0, kShapePi, 24);
    b.poly(top, rgb(0.3f, 0.85f, 0.4f, 0.9f));
    b.circle({-.2f, -.05f}, .07f, rgb(0.7f, 1, 0.7f, 0.8f), 14);
    b.circle({.12f, .05f}, .05f, rgb(0.7f, 1, 0.7f, 0.8f), 12);
    b.circle({.28f, -.2f}, .06f, rgb(0.7f, 1, 0.7f, 0.8f), 12);
    return b.shape;
}

Shape twinLaserTurret() {
    ShapeBuilder b;
    b.rect({.05f, 0}, {.4f, .42f}, rgb(0.2f, 0.45f, 0.5f));
    // Each barrel runs from x = -.5 to -.14, so it overlaps the body, whose left side is at -.35,
    // and leaves no gap.
    b.rect({-.32f, .25f}, {.18f, .07f}, rgb(0.55f, 0.8f, 0.85f));
    b.rect({-.32f, -.25f}, {.18f, .07f}, rgb(0.55f, 0.8f, 0.85f));
    b.circle({.1f, 0}, .16f, rgb(0.4f, 1, 0.9f), 20);
    return b.shape;
}

Shape laserShot() {
    ShapeBuilder b;
    b.ellipse({0, 0}, .5f, .5f, rgb(0.4f, 1, 0.9f, 0.3f), 20);
    b.ellipse({0, 0}, .25f, .45f, rgb(0.6f, 1, 0.95f), 16);
    return b.shape;
}

Shape laserEmitter() { // fires along -y
    ShapeBuilder b;
    b.rect({0, .1f}, {.4f, .3f}, rgb(0.35f, 0.38f, 0.45f));
    // The nozzle starts at y = -.2, just where the housing ends, and narrows from a half width of
    // .2 to .1.
    b.poly({{-.2f, -.2f}, {.2f, -.2f}, {.1f, -.45f}, {-.1f, -.45f}}, rgb(0.5f, 0.52f, 0.6f));
    b.circle({0, -.38f}, .09f, rgb(1, 0.3f, 0.35f), 16);
    return b.shape;
}

Shape laserSpark() {
    ShapeBuilder b;
    b.star({0, 0}, 8, .15f, .5f, rgb(1, 0.4f, 0.4f, 0.7f));
    b.circle({0, 0}, .16f, rgb(1, 0.9f, 0.85f), 16);
    return b.shape;
}

Shape waterBomb() {
    ShapeBuilder b;
    b.star({0, 0}, 10, .36f, .5f, rgb(0.2f, 0.5f, 0.65f));
    // The disc has the radius of the star's notches, .36, so the spikes stand out from its very
    // edge.
    b.circle({0, 0}, .36f, rgb(0.15f, 0.35f, 0.5f), 32);
    b.circle({-.1f, .1f}, .1f, rgb(0.6f, 0.9f, 1, 0.7f), 14);
    b.rect({0, .42f}, {.08f, .08f}, rgb(0.5f, 0.5f, 0.55f));
    return b.shape;
}

Shape bombChain() {
    ShapeBuilder b;
    // The centres climb from -.44 to .435 in steps of .125. The outer radius of .42 is more than
    // three steps, so the links overlap heavily and read as one chain.
    for (int i = 0; i < 8; ++i) b.ring({0, -.44f + float(i) * .125f}, .18f, .42f, rgb(0.6f, 0.62f, 0.66f), 12);
    return b.shape;
}

// --- Light --------------------------------------------------------------------

Shape gammaRay() { // a tall column of light
    ShapeBuilder b;
    b.rect({0, 0}, {.5f, .5f}, rgb(1, 0.9f, 0.3f, 0.25f));
    // The strips narrow from a half width of .5 to .3 to .1 as their opacity rises from .25 to .55
    // to full, so the light brightens towards the middle.
    b.rect({0, 0}, {.3f, .5f}, rgb(1, 0.92f, 0.4f, 0.55f));
    b.rect({0, 0}, {.1f, .5f}, rgb(1, 1, 0.85f));
    b.rect({0, .47f}, {.5f, .03f}, rgb(0.7f, 0.6f, 0.3f));
    b.rect({0, -.47f}, {.5f, .03f}, rgb(0.7f, 0.6f, 0.3f));
    return b.shape;
}

// --- Dark ---------------------------------------------------------------------

Shape blackHole() {
    ShapeBuilder b;
    b.ring({0, 0}, .3f, .5f, rgb(0.55f, 0.25f, 0.9f, 0.45f), 48);
    b.ring({0, 0}, .26f, .36f, rgb(0.85f, 0.55f, 1, 0.8f), 48);
    // A radius of .27 overlaps the inner ring's edge at .26, so no seam shows between them.
    b.circle({0, 0}, .27f, rgb(0.02f, 0, 0.05f), 40);
    b.rect({.42f, 0}, {.08f, .03f}, rgb(1, 0.8f, 1)); // which way it faces: shots leave along -x
    b.rect({-.42f, 0}, {.08f, .03f}, rgb(0.9f, 0.4f, 1));
    return b.shape;
}

Shape blackHoleShip() { // nose along -y, where it fires
    ShapeBuilder b;
    // Only the right half is listed. Its first and last points lie on x = 0, so the mirrored half
    // meets it without a gap.
    b.mirrored({{0, .35f}, {.12f, .45f}, {.2f, .2f}, {.45f, .3f}, {.2f, -.1f}, {0, -.5f}}, rgb(0.35f, 0.2f, 0.5f));
    b.circle({0, .02f}, .14f, rgb(0.05f, 0, 0.1f), 20);
    b.ring({0, .02f}, .14f, .2f, rgb(0.8f, 0.5f, 1), 24);
    return b.shape;
}

Shape voidShot() {
    ShapeBuilder b;
    b.circle({0, 0}, .5f, rgb(0.6f, 0.3f, 1, 0.35f), 24);
    b.circle({0, 0}, .3f, rgb(0.8f, 0.55f, 1), 20);
    b.circle({0, 0}, .14f, rgb(0.1f, 0, 0.2f), 16);
    return b.shape;
}

Shape labWall() {
    ShapeBuilder b;
    // Plain white, so multiplying by a tint gives the tint's own colour.
    b.rect({0, 0}, {.5f, .5f}, rgb(1, 1, 1));
    return b.shape;
}

// The functions are private to this file, so a drawing is reached by its name here; a new one
// needs its own entry.
const ShapeRegistration enemyKindsShapes{
    {"volcano", volcano},
    {"drop_turret", dropTurret},
    {"drop_shot", dropShot},
    {"laser_bar", laserBar},
    {"meteor_launcher", meteorLauncher},
    {"meteor", meteor},
    {"wind_turret", windTurret},
    {"wind_shot", windShot},
    {"tornado", tornado},
    {"storm_cloud", stormCloud},
    {"gust", gust},
    {"gust_vent", gustVent},
    {"slime", slime},
    {"twin_laser_turret", twinLaserTurret},
    {"laser_shot", laserShot},
    {"laser_emitter", laserEmitter},
    {"laser_spark", laserSpark},
    {"water_bomb", waterBomb},
    {"bomb_chain", bombChain},
    {"gamma_ray", gammaRay},
    {"black_hole", blackHole},
    {"black_hole_ship", blackHoleShip},
    {"void_shot", voidShot},
    {"lab_wall", labWall},
};

} // namespace

} // namespace tether::app
