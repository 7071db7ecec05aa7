// Small helpers the scene and template builders share: widgets and sprites.
#pragma once

#include "platform/Components.h"
#include "platform/Runtime.h"
#include "platform/Ui.h"

#include <optional>
#include <string>

namespace tether::build {

/// The widget root of a scene, tagged "canvas", covering the screen.
Object& canvas(Runtime& rt);

struct RectSpec {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{100, 100};
    bool stretch = false; // fills the parent (full-screen panels)
    float flowCell = -1;  // the cell of the parent's Flow it sits in
    bool belowFlow = false;
    float fit = 0;                               // Widget::fitMargin
    std::optional<Vec2> upright{};               // Widget::uprightPosition
    std::optional<Vec2> uprightSize{};           // Widget::uprightSize
    std::optional<Insets> fill{}, uprightFill{}; // Widget::fill, Widget::uprightFill
};

/// A widget under `parent`.
Object& widget(Runtime& rt, Object& parent, std::string name, RectSpec rect);
/// A filled rectangle (or a shape of the front end's library when `sprite` is set).
Object& image(Runtime& rt, Object& parent, std::string name, RectSpec rect, Color color, std::string sprite = {});
Object& label(Runtime& rt, Object& parent, std::string name, RectSpec rect, std::string text, float fontSize = 32,
              Color color = Color::white(), TextAlign align = TextAlign::Center);
/// A button: a rectangle with a label on it.
Object& button(Runtime& rt, Object& parent, std::string name, RectSpec rect, Color color, std::string text = {},
               float fontSize = 28);

/// A world object drawn as a shape of the front end's library.
Object& sprite(Runtime& rt, std::string name, std::string shape, Vec2 size, Color color = Color::white());

/// The red copy of `shape` over `owner` that a hit shows for a moment
/// ("HitFlash", hidden until then), drawn at `order`.
Object& hitFlash(Runtime& rt, Object& owner, std::string shape, Vec2 size, int order);

/// The camera of a scene, tagged "MainCamera".
Object& camera(Runtime& rt, float viewHeight = 60);

} // namespace tether::build
