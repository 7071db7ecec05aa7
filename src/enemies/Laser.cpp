#include "enemies/Laser.h"

#include "platform/Object.h"
#include "platform/Runtime.h"

using namespace tether;

void Laser::onStart() {
    lineDrawer = object().get<LineRenderer>();
    // Line points are world positions in this runtime: switching on is all it takes.
    if (LineRenderer* l = lineDrawer.get()) l->enabled = true;
}

void Laser::onFrame() {
    Object& self = object();
    Vec2 from = self.position().xy();
    // The emitter's own colliders would stop the ray where it starts.
    RayHit hit = runtime().raycast(from, (self.up() * -1.0f).xy(), 1e6f, &self);
    if (Object* marker = laserHit.get()) marker->setPosition(Vec3{hit.point.x, hit.point.y, 0});
    if (LineRenderer* l = lineDrawer.get()) {
        if (l->points.empty()) l->points.resize(1);
        l->points[0] = self.position();
    }
    runtime().debugDraw().line(from, hit.point, Color{1, 0.2f, 0.2f, 1});
}

TETHER_DESCRIBE(Laser, d) { d.field("lineDrawer", &Laser::lineDrawer).required("laserHit", &Laser::laserHit); }
