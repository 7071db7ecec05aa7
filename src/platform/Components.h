// Built-in components that are data for the front end to draw or play:
// sprites, meshes, audio sources, particle systems, line drawers, the camera.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ui.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tether {

/// A vector shape drawn at the object's place. `shape` names a drawing of the
/// front end's shape library ("ship1", "ball", "goal", ...); `size` is in world units.
class SpriteRenderer : public Component {
public:
    std::string shape;
    Color color = Color::white();
    Vec2 size{1, 1};
    int order = 0; // higher draws later (on top)
    bool enabled = true;
    std::string_view typeName() const override { return "SpriteRenderer"; }
    void inspect(Json& out) const override;
};

/// Triangle mesh in the object's local frame.
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<int> triangles; // three vertex indices per triangle
    std::vector<Vec2> uv;
    std::vector<Vec3> normals;
    /// Area-weighted vertex normals from the triangles.
    void recalculateNormals();
};

class MeshHolder : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::string_view typeName() const override { return "MeshHolder"; }
    void inspect(Json& out) const override;
};

/// How a mesh holder on the same object is drawn.
class MeshRenderer : public Component {
public:
    Color color = Color::white();
    Color secondaryColor = Color::black(); // palette accent (cave texture, ...)
    std::string material;
    int order = -10;
    bool enabled = true;
    std::string_view typeName() const override { return "MeshRenderer"; }
    void inspect(Json& out) const override;
};

/// A 3-D mesh collider; kept as data (the 2-D physics does not use it).
class MeshCollider : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::string_view typeName() const override { return "MeshCollider"; }
    void inspect(Json& out) const override;
};

class AudioSource : public Component {
public:
    std::string clip; // name of a clip the front end synthesizes
    bool loop = false;
    bool mute = false;
    bool playOnLoad = false;
    float volume = 1;
    /// Seconds the clip lasts; 0 = unknown (plays until stopped).
    float clipLength = 0;

    void play();
    void stop();
    /// True from play() until stop(), or until the clip's length has passed.
    bool isPlaying() const;
    /// Counts play() calls, so the front end can start each one.
    uint32_t playSerial() const { return playSerial_; }
    std::string_view typeName() const override { return "AudioSource"; }
    void inspect(Json& out) const override;

protected:
    void onAwake() override;

private:
    bool playing_ = false;
    double startedAt_ = 0;
    uint32_t playSerial_ = 0;
};

class ParticleSystem : public Component {
public:
    Color startColor{1, 0.6f, 0.2f, 1};
    Color endColor{1, 0.1f, 0, 0};
    float rate = 40;       // particles per second while playing
    float lifetime = 0.5f; // seconds
    float speed = 6;       // world units per second
    float size = 0.5f;
    Vec3 direction{0, -1, 0}; // in the object's frame
    float spreadDegrees = 20;
    bool playOnLoad = true;

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    std::string_view typeName() const override { return "ParticleSystem"; }
    void inspect(Json& out) const override;

protected:
    void onAwake() override { playing_ = playing_ || playOnLoad; }

private:
    bool playing_ = false;
};

class LineRenderer : public Component {
public:
    std::vector<Vec3> points; // world positions
    Color color = Color::white();
    float width = 0.2f;
    bool enabled = true;
    std::string_view typeName() const override { return "LineRenderer"; }
    void inspect(Json& out) const override;
};

/// Orthographic camera centred on its object.
class Camera : public Component {
public:
    float viewHeight = 60; // world units across the screen's short side (its height, held sideways)
    Color background{0.02f, 0.02f, 0.06f, 1};
    /// Where the camera's position is drawn, from the screen's centre, in screen
    /// units: a level's first view can frame its start clear of the controls.
    Vec2 screenOffset{};
    /// Where a world point is drawn on `screen` (units, origin bottom left).
    Vec2 worldToScreen(Vec2 world, const Screen& screen) const;
    std::string_view typeName() const override { return "Camera"; }
    void inspect(Json& out) const override;
};

} // namespace tether
