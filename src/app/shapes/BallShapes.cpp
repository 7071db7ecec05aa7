// The ball in its looks, and the goal it is brought to.
#include "app/shapes/ShapeBuilder.h"

#include <cmath>

namespace tether::app {

namespace {

// Builds the ball's looks and the goal from flat coloured parts, in a square from -.5 to .5 about
// the origin. Later parts cover earlier ones, so the order of calls within a function matters. The
// table at the end ties names to the functions, which share no state.
Shape ball() {
    ShapeBuilder b;
    b.circle({0, 0}, .5f, rgb(0.72f, 0.74f, 0.8f), 48);
    // Shifted up and left by .035, the pale disc leaves a dark rim about .02 wide at the upper
    // left and .12 at the lower right, which reads as shade.
    b.circle({-.035f, .035f}, .43f, rgb(0.95f, 0.96f, 1), 48);
    b.ellipse({-.16f, .18f}, .13f, .09f, rgb(1, 1, 1, 0.8f), 24);
    return b.shape;
}

Shape moonBall() { // grey, with craters
    ShapeBuilder b;
    b.circle({0, 0}, .5f, rgb(0.55f, 0.57f, 0.62f), 48);
    b.circle({-.03f, .03f}, .44f, rgb(0.78f, 0.8f, 0.84f), 48);
    b.circle({.14f, .12f}, .1f, rgb(0.62f, 0.64f, 0.7f), 20);
    b.circle({-.16f, -.14f}, .13f, rgb(0.62f, 0.64f, 0.7f), 20);
    b.circle({.12f, -.22f}, .06f, rgb(0.62f, 0.64f, 0.7f), 16);
    b.ellipse({-.18f, .2f}, .1f, .06f, rgb(1, 1, 1, 0.45f), 16);
    return b.shape;
}

Shape sunBall() { // a small sun with a corona
    ShapeBuilder b;
    b.star({0, 0}, 12, .36f, .5f, rgb(1, 0.55f, 0.1f, 0.85f));
    // Its radius of .38 covers the star's notches at .36, so only the tips show.
    b.circle({0, 0}, .38f, rgb(1, 0.72f, 0.15f), 40);
    b.circle({-.03f, .03f}, .3f, rgb(1, 0.92f, 0.45f), 40);
    b.ellipse({-.12f, .14f}, .09f, .06f, rgb(1, 1, 0.9f, 0.7f), 16);
    return b.shape;
}

Shape goalNet() { // a framed net
    ShapeBuilder b;
    b.rect({0, 0}, {.5f, .5f}, rgb(0.3f, 1, 0.55f, 0.14f));
    for (float t : {-.3f, -.1f, .1f, .3f}) {
        b.rect({t, 0}, {.006f, .47f}, rgb(0.65f, 1, 0.78f, 0.28f));
        b.rect({0, t}, {.47f, .006f}, rgb(0.65f, 1, 0.78f, 0.28f));
    }
    Color post = rgb(0.92f, 1, 0.94f);
    // The posts come last to hide the ends of the net's lines, which stop at .47, the middle of
    // each post.
    b.rect({-.47f, 0}, {.03f, .5f}, post);
    b.rect({.47f, 0}, {.03f, .5f}, post);
    b.rect({0, .47f}, {.5f, .03f}, post);
    b.rect({0, -.47f}, {.5f, .03f}, post);
    return b.shape;
}

const ShapeRegistration ballShapes{
    {"ball", ball}, {"ball_normal", ball}, {"ball_moon", moonBall}, {"ball_sun", sunBall}, {"goal", goalNet},
};

} // namespace

} // namespace tether::app
