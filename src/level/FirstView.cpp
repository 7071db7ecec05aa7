/*
 * Shifts the camera's picture at the start of a level so that enemies and tagged objects are not
 * hidden under the on-screen buttons. frameFirstView gathers the objects as discs and the buttons
 * as rectangles, and clearViewOffset tries shifts from the smallest up until no disc touches a
 * rectangle. If none works, the view stays unshifted.
 */
#include "level/FirstView.h"

#include "platform/Components.h"

#include <algorithm>
#include <cmath>

namespace tether {

namespace {

// Starts with the object itself, then climbs to the root.
bool underCanvas(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (p->get<Canvas>()) return true;
    return false;
}

float coverRadius(const Object& o, float fallback) {
    const SpriteRenderer* s = o.get<SpriteRenderer>();
    if (!s) return fallback;
    // Half the longer side. fabs is needed because a mirrored sprite has a negative scale.
    Vec3 scale = o.localScale();
    return std::max(std::fabs(s->size.x * scale.x), std::fabs(s->size.y * scale.y)) / 2;
}

// How far a disc at `p` of radius `r` (screen units) reaches into `z`; 0 when clear.
float overlap(Vec2 p, float r, const Rect& z) {
    // Distance from p to the nearest point of the rectangle, 0 inside it. With dx = 3, dy = 4 and
    // r = 7, d is 5 and the overlap 2.
    float dx = std::max({z.x - p.x, 0.0f, p.x - (z.x + z.w)});
    float dy = std::max({z.y - p.y, 0.0f, p.y - (z.y + z.h)});
    float d = std::sqrt(dx * dx + dy * dy);
    return d < r ? r - d : 0;
}

} // namespace

std::vector<Rect> controlRects(const Runtime& rt) {
    std::vector<Rect> out;
    for (const Component* c : rt.listed(Runtime::Listed::Widgets)) {
        const Object* o = &c->object();
        if (!o->activeInHierarchy() || o->isDestroying() || !o->get<Button>() || !underCanvas(*o)) continue;
        out.push_back(static_cast<const Widget*>(c)->screenRect());
    }
    return out;
}

std::vector<ViewThing> startThings(const Runtime& rt, const std::vector<Ref<Object>>& enemies) {
    std::vector<ViewThing> out;
    // A reference whose object is gone gives null and is skipped.
    for (const Ref<Object>& e : enemies)
        if (Object* o = e.get(); o && o->activeInHierarchy()) out.push_back({o->position().xy(), coverRadius(*o, 3)});
    for (const char* tag : {"Goal_Area", "Bola", "Player"})
        if (Object* o = rt.findWithTag(tag)) out.push_back({o->position().xy(), coverRadius(*o, 2)});
    return out;
}

Vec2 clearViewOffset(const Camera& camera, Vec2 eye, const Screen& screen, const std::vector<ViewThing>& things,
                     const std::vector<Rect>& controls) {
    // Screen units per world unit. The fallback of 60 avoids dividing by zero.
    const float k = kScreenShortSide / (camera.viewHeight > 0 ? camera.viewHeight : 60);
    const Vec2 centre = screen.size * 0.5f;
    auto cost = [&](Vec2 offset) {
        float sum = 0;
        for (const ViewThing& t : things) {
            Vec2 p = centre + offset + (t.at - eye) * k;
            for (const Rect& z : controls) sum += overlap(p, t.radius * k + kTouchGap / 2, z);
        }
        return sum;
    };
    if (cost({}) == 0) return {};
    // Nearest first: the smallest shift that clears every control.
    const float reachX = screen.size.x * 0.35f, reachY = screen.size.y * 0.35f, step = 10;
    std::vector<Vec2> tries;
    for (float x = -reachX; x <= reachX; x += step)
        for (float y = -reachY; y <= reachY; y += step) tries.push_back({x, y});
    // Stable, so shifts of equal length keep their order and the same start gives the same view.
    std::stable_sort(tries.begin(), tries.end(), [](Vec2 a, Vec2 b) { return a.length() < b.length(); });
    for (Vec2 t : tries)
        if (cost(t) == 0) return t;
    return {};
}

void frameFirstView(Runtime& rt, const std::vector<Ref<Object>>& enemies) {
    Object* camObject = rt.findWithTag("MainCamera");
    Camera* camera = camObject ? camObject->get<Camera>() : nullptr;
    Object* ship = rt.findWithTag("Player");
    if (!camera || !ship) return;
    // Cleared first, so no earlier shift remains while the new one is worked out.
    camera->screenOffset = {};
    camera->screenOffset =
        clearViewOffset(*camera, ship->position().xy(), rt.screen(), startThings(rt, enemies), controlRects(rt));
}

} // namespace tether
