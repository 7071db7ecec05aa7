#include "platform/Math.h"

#include <algorithm>

namespace tether {

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    float len = axis.length();
    if (len == 0) return {};
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::fromZ(float degrees) {
    // Every body's turn after every step comes through here. x and y stay 0 * s, as
    // axisAngle makes them: -0 for a negative sine.
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {0.0f * s, 0.0f * s, s, std::cos(half)};
}

Quat Quat::euler(Vec3 d) {
    // Rotation order z, then x, then y: q = qy * qx * qz.
    return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
}

static float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0;
    return d;
}

Vec3 Quat::toEuler() const {
    // Inverse of euler(): q = qy * qx * qz.
    float sinX = 2.0f * (w * x - y * z);
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sinX) > 0.9999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {wrapDegrees(ex), wrapDegrees(ey), wrapDegrees(ez)};
}

float Quat::zDegrees() const {
    Vec3 r = rotate({1, 0, 0});
    return std::atan2(r.y, r.x) * kRadToDeg;
}

Color lerp(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float pingPong(float t, float length) {
    if (length <= 0) return 0;
    float m = std::fmod(t, 2.0f * length);
    if (m < 0) m += 2.0f * length;
    return length - std::fabs(m - length);
}

} // namespace tether
