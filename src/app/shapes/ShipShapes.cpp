// The six ships the player picks from, nose up.
#include "app/shapes/ShapeBuilder.h"

#include <cmath>

namespace tether::app {

namespace {

const Color kEngine = rgb(1, 0.62f, 0.25f);
const Color kCanopy = rgb(0.16f, 0.26f, 0.42f);
const Color kGlint = rgb(0.85f, 0.95f, 1, 0.75f);

Shape ship1() { // the dart: slim nose, swept wings
    ShapeBuilder b;
    // The first and last points lie on the centre line and are not doubled, so these 8 points make
    // an outline of 14.
    b.mirrored(
        {{0, .5f}, {.1f, .28f}, {.16f, .02f}, {.46f, -.32f}, {.48f, -.46f}, {.2f, -.38f}, {.13f, -.5f}, {0, -.44f}},
        rgb(0.84f, 0.89f, 0.97f));
    b.pair({{.19f, -.06f}, {.44f, -.33f}, {.45f, -.41f}, {.21f, -.32f}}, rgb(0.3f, 0.55f, 0.95f));
    b.ellipse({0, .1f}, .075f, .14f, kCanopy);
    b.ellipse({-.02f, .16f}, .025f, .05f, kGlint, 16);
    // Spans y from -.5 to -.44 and so fills the notch that the hull leaves between its tail
    // points.
    b.rect({0, -.47f}, {.07f, .03f}, kEngine);
    return b.shape;
}

Shape ship2() { // the manta: a broad delta
    ShapeBuilder b;
    b.mirrored({{0, .5f}, {.12f, .2f}, {.5f, -.28f}, {.42f, -.42f}, {.16f, -.32f}, {.1f, -.48f}, {0, -.4f}},
               rgb(1, 0.8f, 0.42f));
    b.ellipse({0, -.05f}, .09f, .32f, rgb(0.78f, 0.47f, 0.2f));
    b.ellipse({0, .16f}, .06f, .1f, kCanopy);
    // Two circles rather than a pair, since pair gives both sides one colour and these lights
    // differ: green on the right, red on the left.
    b.circle({.44f, -.34f}, .03f, rgb(0.35f, 1, 0.45f), 12);
    b.circle({-.44f, -.34f}, .03f, rgb(1, 0.3f, 0.3f), 12);
    b.rect({0, -.45f}, {.06f, .03f}, kEngine);
    return b.shape;
}

Shape ship3() { // the bulb: a round pod on three fins
    ShapeBuilder b;
    // The fins come before the pod so that it covers their inner ends; at y = -.1 the pod is about
    // .29 wide each side, past the fin's corner at .2.
    b.pair({{.2f, -.1f}, {.5f, -.38f}, {.48f, -.5f}, {.16f, -.36f}}, rgb(0.28f, 0.6f, 0.36f));
    b.rect({0, -.42f}, {.04f, .08f}, rgb(0.28f, 0.6f, 0.36f));
    b.ellipse({0, .02f}, .3f, .46f, rgb(0.58f, 0.92f, 0.52f));
    b.rect({0, -.16f}, {.285f, .03f}, rgb(0.36f, 0.72f, 0.42f));
    b.ellipse({0, .2f}, .16f, .12f, kCanopy);
    b.ellipse({-.05f, .24f}, .05f, .03f, kGlint, 16);
    return b.shape;
}

Shape ship4() { // the twin: two pods and a bridge
    ShapeBuilder b;
    // s mirrors one pod into the other. With s = -1 the outline winds the other way, which poly
    // corrects; the boxes only move their centres.
    for (float s : {1.f, -1.f}) {
        b.poly({{s * .3f, .42f}, {s * .42f, .2f}, {s * .42f, -.45f}, {s * .18f, -.45f}, {s * .18f, .2f}},
               rgb(0.95f, 0.36f, 0.3f));
        b.rect({s * .3f, -.47f}, {.09f, .03f}, kEngine);
        b.rect({s * .3f, .05f}, {.1f, .025f}, rgb(0.98f, 0.92f, 0.9f));
    }
    // Reaches .2 to each side, over the pods' inner walls at .18, so no gap shows between them.
    b.rect({0, -.08f}, {.2f, .1f}, rgb(0.9f, 0.9f, 0.93f));
    b.ellipse({0, .1f}, .1f, .22f, rgb(0.9f, 0.9f, 0.93f));
    b.ellipse({0, .15f}, .05f, .09f, kCanopy);
    return b.shape;
}

Shape ship5() { // the fork: a heavy hull with two prongs
    ShapeBuilder b;
    // The centre starts at y = .1 while the prongs rise to .5; that dent is the fork's opening and
    // makes the outline concave.
    b.mirrored({{0, .1f}, {.1f, .12f}, {.15f, .5f}, {.28f, .44f}, {.36f, 0}, {.3f, -.38f}, {.14f, -.5f}, {0, -.42f}},
               rgb(0.7f, 0.52f, 1));
    b.ellipse({0, -.1f}, .16f, .2f, rgb(0.34f, 0.2f, 0.6f));
    b.circle({0, -.1f}, .075f, rgb(1, 0.62f, 1), 24);
    b.pair({{.22f, .3f}, {.27f, .3f}, {.29f, .05f}, {.24f, .05f}}, rgb(0.5f, 0.35f, 0.85f));
    b.rect({0, -.47f}, {.1f, .03f}, kEngine);
    return b.shape;
}

Shape ship6() { // the needle: a thin body on forward-swept wings
    ShapeBuilder b;
    // The wing roots at x = .06 and .07 lie under the body, which is drawn after them and is a
    // little wider there.
    b.pair({{.06f, -.22f}, {.46f, .06f}, {.5f, -.01f}, {.07f, -.4f}}, rgb(0.38f, 0.85f, 0.95f));
    b.pair({{.06f, -.36f}, {.22f, -.5f}, {.07f, -.5f}}, rgb(0.38f, 0.85f, 0.95f));
    b.mirrored({{0, .5f}, {.05f, .34f}, {.08f, -.4f}, {.05f, -.5f}, {0, -.5f}}, rgb(0.93f, 0.96f, 1));
    b.ellipse({0, .2f}, .04f, .1f, kCanopy);
    b.rect({0, -.47f}, {.04f, .025f}, kEngine);
    return b.shape;
}

// The ship functions are local to this file, so a new one can be reached from elsewhere only once
// it has its row here.
const ShapeRegistration shipShapes{
    {"ship1", ship1}, {"ship2", ship2}, {"ship3", ship3}, {"ship4", ship4}, {"ship5", ship5}, {"ship6", ship6},
};

} // namespace

} // namespace tether::app
