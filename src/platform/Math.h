// Small value types shared by the runtime and the game: vectors, rotations, colours.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>

namespace tether {

/// `a + b` held to the int range: counters and health stop at the limit, never wrap.
constexpr int addClamped(int a, long long b) { return int(std::clamp<long long>((long long)a + b, INT_MIN, INT_MAX)); }

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
    Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

/// Unit quaternion. Euler angles are in degrees, applied z, then x, then y
/// (so a pure z angle is the 2-D heading).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat axisAngle(Vec3 axis, float degrees);
    static Quat euler(Vec3 degrees);
    /// axisAngle({0, 0, 1}, degrees), to the bit, without the axis's length (1) and the division by it.
    static Quat fromZ(float degrees);

    Vec3 toEuler() const;
    /// The heading about z in degrees, (-180, 180].
    float zDegrees() const;
    // Asked for by every turn and every child's placement: inline, the same operations in
    // the same order as anywhere else.
    Vec3 rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = 2.0f * cross(u, v);
        return v + w * t + cross(u, t);
    }
    Quat normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        if (n == 0) return {};
        return {x / n, y / n, z / n, w / n};
    }
    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend bool operator==(Quat, Quat) = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    friend bool operator==(Color, Color) = default;
};

/// Blend from a to b; t is clamped to [0, 1].
Color lerp(Color a, Color b, float t);
/// Triangle wave between 0 and length: up in `length` seconds, down in the next.
float pingPong(float t, float length);

} // namespace tether
