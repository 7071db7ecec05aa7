// A shape registered the way a content file registers its own: nothing but
// the library refers to it.
#include "app/shapes/ShapeBuilder.h"

namespace tether::app {

int probeShapeDraws = 0;

namespace {

Shape probe() {
    ++probeShapeDraws;
    ShapeBuilder b;
    b.star({0, 0}, 3, .2f, .5f, rgb(0.1f, 0.9f, 0.4f));
    return b.shape;
}

const ShapeRegistration shapes{{"test probe", probe}};

} // namespace

} // namespace tether::app
