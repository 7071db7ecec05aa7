// The menus' drawings: the five planets of the carousel, the ship cards whose
// tint marks the chosen ship, and the padlock on what is still locked.
#include "app/shapes/ShapeBuilder.h"

#include <cmath>

namespace tether::app {

namespace {

// A planet: a body, a darker band or two, a few craters or clouds, and a rim of light.
Shape planet(Color body, Color band, Color detail, Color glow) {
    ShapeBuilder b;
    b.circle({0, 0}, .5f, glow, 64);
    b.circle({0, 0}, .46f, body, 64);
    b.ellipse({0, .1f}, .44f, .07f, band, 48);
    b.ellipse({0, -.16f}, .40f, .05f, band, 48);
    b.circle({-.18f, .22f}, .07f, detail, 24);
    b.circle({.2f, -.05f}, .05f, detail, 24);
    b.circle({.05f, -.3f}, .04f, detail, 24);
    b.ellipse({-.14f, .18f}, .16f, .1f, rgb(1, 1, 1, .12f), 32); // light from the upper left
    return b.shape;
}

Shape shipCard() {
    // Drawn pale at the frame: the image's tint shows through it (white, or
    // green for the chosen ship), while the inside stays dark.
    ShapeBuilder b;
    b.rect({0, 0}, {.5f, .5f}, rgb(.95f, .97f, 1, 1));
    b.rect({0, 0}, {.485f, .475f}, rgb(.07f, .09f, .17f, .97f));
    b.rect({0, .3f}, {.47f, .16f}, rgb(.6f, .7f, 1, .08f));
    return b.shape;
}

Shape padlock() {
    ShapeBuilder b;
    b.ring({0, .12f}, .2f, .29f, rgb(.75f, .78f, .86f), 40);
    b.rect({0, -.15f}, {.36f, .3f}, rgb(.75f, .78f, .86f));
    b.circle({0, -.1f}, .07f, rgb(.2f, .22f, .3f), 20);
    b.rect({0, -.22f}, {.03f, .09f}, rgb(.2f, .22f, .3f));
    return b.shape;
}

const ShapeRegistration menuShapes{
    {"planet Vulcan",
     [] { return planet(rgb(.78f, .26f, .1f), rgb(.55f, .13f, .06f), rgb(1, .62f, .2f), rgb(1, .45f, .15f, .35f)); }},
    {"planet Wind",
     [] {
         return planet(rgb(.55f, .8f, .78f), rgb(.85f, .95f, .95f, .8f), rgb(.35f, .6f, .62f), rgb(.7f, 1, .95f, .3f));
     }},
    {"planet Water",
     [] {
         return planet(rgb(.12f, .38f, .8f), rgb(.2f, .55f, .95f), rgb(.85f, .95f, 1, .8f), rgb(.3f, .6f, 1, .35f));
     }},
    {"planet Light",
     [] { return planet(rgb(.98f, .88f, .45f), rgb(1, .97f, .75f), rgb(.9f, .7f, .25f), rgb(1, .95f, .6f, .45f)); }},
    {"planet Dark",
     [] {
         return planet(rgb(.2f, .12f, .32f), rgb(.32f, .18f, .48f), rgb(.6f, .35f, .85f), rgb(.55f, .3f, .9f, .4f));
     }},
    {"ship card", shipCard},
    {"padlock", padlock},
};

} // namespace

} // namespace tether::app
