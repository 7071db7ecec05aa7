/*
 * Writes the built-in components' state for the dump and does their few calculations: vertex
 * normals, whether a sound still plays, and where a world point lands on the screen. Sound state
 * rests on the runtime's real time, read when play() is called and again on each query.
 */
#include "platform/Components.h"

#include "platform/Runtime.h"

#include <nlohmann/json.hpp>

namespace tether {

namespace {
Json colorJson(Color c) { return {c.r, c.g, c.b, c.a}; }
} // namespace

void SpriteRenderer::inspect(Json& out) const {
    out["shape"] = shape;
    out["color"] = colorJson(this->color);
    out["size"] = {size.x, size.y};
    out["enabled"] = enabled;
}

void Mesh::recalculateNormals() {
    normals.assign(vertices.size(), Vec3{});
    // Writing the test as t + 2 avoids unsigned wrap-around on an empty list and ignores an
    // incomplete last triangle.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || size_t(a) >= vertices.size() || size_t(b) >= vertices.size() ||
            size_t(c) >= vertices.size())
            continue;
        // Left unnormalized on purpose: its length is twice the triangle's area, which gives the
        // weighting when summed.
        Vec3 n = cross(vertices[size_t(b)] - vertices[size_t(a)], vertices[size_t(c)] - vertices[size_t(a)]);
        normals[size_t(a)] = normals[size_t(a)] + n;
        normals[size_t(b)] = normals[size_t(b)] + n;
        normals[size_t(c)] = normals[size_t(c)] + n;
    }
    for (Vec3& n : normals) {
        float l = n.length();
        // A vertex no triangle uses, or whose normals cancel out, has length 0; it gets -z instead
        // of a division by zero.
        n = l > 0 ? n * (1 / l) : Vec3{0, 0, -1};
    }
}

static void inspectMesh(const std::shared_ptr<Mesh>& m, Json& out) {
    out["vertexCount"] = m ? m->vertices.size() : 0;
    out["triangleCount"] = m ? m->triangles.size() / 3 : 0;
}

void MeshHolder::inspect(Json& out) const { inspectMesh(mesh, out); }
void MeshCollider::inspect(Json& out) const { inspectMesh(mesh, out); }

void MeshRenderer::inspect(Json& out) const {
    out["color"] = colorJson(this->color);
    out["enabled"] = enabled;
}

void AudioSource::onAwake() {
    if (playOnLoad) play();
}

void AudioSource::play() {
    playing_ = true;
    startedAt_ = runtime().realTime();
    // Calling play() during playback restarts the clock and still counts as a new play.
    playSerial_++;
}

void AudioSource::stop() { playing_ = false; }

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    // playing_ stays true after a clip runs out; the end is worked out here. With clipLength 2 and
    // a start at 10, this is true at 11.9 and false at 12.
    if (loop || clipLength <= 0) return true;
    return runtime().realTime() - startedAt_ < clipLength;
}

void AudioSource::inspect(Json& out) const {
    out["clip"] = clip;
    out["playing"] = isPlaying();
    out["mute"] = mute;
    out["loop"] = loop;
    out["plays"] = playSerial_;
}

void ParticleSystem::inspect(Json& out) const { out["playing"] = playing_; }

void LineRenderer::inspect(Json& out) const {
    out["enabled"] = enabled;
    Json pts = Json::array();
    for (Vec3 p : points) pts.push_back({p.x, p.y, p.z});
    out["points"] = pts;
}

void Camera::inspect(Json& out) const {
    out["viewHeight"] = viewHeight;
    if (screenOffset != Vec2{}) out["screenOffset"] = {screenOffset.x, screenOffset.y};
}

Vec2 Camera::worldToScreen(Vec2 world, const Screen& screen) const {
    const float k = kScreenShortSide / (viewHeight > 0 ? viewHeight : 60);
    const Vec2 from = world - object().position().xy();
    // Turns the point against the camera's own rotation. With the camera at 90 degrees, an offset
    // of (0, 1) becomes (1, 0), right of centre.
    const float a = -object().rotation().zDegrees() * kDegToRad;
    const Vec2 turned{from.x * std::cos(a) - from.y * std::sin(a), from.x * std::sin(a) + from.y * std::cos(a)};
    return screen.size * 0.5f + screenOffset + turned * k;
}

} // namespace tether
