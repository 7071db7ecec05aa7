#include "enemies/Laser.h"

#include "platform/Object.h"
#include "platform/Runtime.h"

using namespace tether;

void Laser::onStart() {
    lineDrawer = object().get<LineRenderer>();
    // Line points are world positions in this runtime: switching on is all it
    // takes. With a beam of its own, the scene's line stays data only.
    if (LineRenderer* l = lineDrawer.get()) l->enabled = !beam;
    if (LineRenderer* b = beam.get()) b->enabled = true;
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
    if (LineRenderer* b = beam.get()) {
        // No hit (open space all the way): the beam runs to the scene's far point.
        LineRenderer* l = lineDrawer.get();
        Vec3 end =
            hit.hit ? Vec3{hit.point.x, hit.point.y, 0} : (l && l->points.size() > 1 ? l->points[1] : self.position());
        b->points = {self.position(), end};
    }
}

TETHER_DESCRIBE(Laser, d) {
    d.field("lineDrawer", &Laser::lineDrawer).required("laserHit", &Laser::laserHit).field("beam", &Laser::beam);
}
