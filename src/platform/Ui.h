// Interface widgets: the canvas root, rectangles, images, text labels, buttons
// and toggles. Screen space is the logical 1280 x 720 screen, origin at the
// bottom left, y up; the front end scales it to the window.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace tether {

constexpr float kScreenWidth = 1280;
constexpr float kScreenHeight = 720;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0; // bottom-left corner and size
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

/// Marks the widget root; its rectangle is the whole screen.
class Canvas : public Component {
public:
    std::string_view typeName() const override { return "Canvas"; }
};

/// The rectangle of a widget: its pivot sits at `anchor` (a fraction of the parent
/// rectangle) moved by `anchoredPosition`; the object's local scale scales it
/// (and its children) about the pivot.
class Widget : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 size{100, 100};
    /// Keys that press this widget as a touch on its centre would (desktop play).
    /// A key taken by an active widget does not count as held for the axes.
    std::vector<std::string> keys;

    Rect screenRect() const;
    /// The combined local scale of this widget and its widget ancestors.
    Vec2 screenScale() const;
    std::string_view typeName() const override { return "Widget"; }
    void inspect(Json& out) const override;
};

class Image : public Component {
public:
    Color color = Color::white();
    std::string sprite; // a shape of the front end's library; empty = plain rectangle
    bool raycastTarget = true;
    std::string_view typeName() const override { return "Image"; }
    void inspect(Json& out) const override;
};

enum class TextAlign { Left, Center, Right };

class Text : public Component {
public:
    std::string text;
    Color color = Color::white();
    float fontSize = 32; // logical pixels
    TextAlign align = TextAlign::Center;
    bool raycastTarget = false;
    std::string_view typeName() const override { return "Text"; }
    void inspect(Json& out) const override;
};

struct ColorBlock {
    Color normal = Color::white();
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

/// A clickable widget; its Image (on the same object) is tinted by `colors`.
class Button : public Component {
public:
    ColorBlock colors;
    bool interactable = true;
    std::vector<std::function<void()>> onClick;

    /// Runs the click listeners, as a completed tap does.
    void click();
    /// A pointer went down on it and is still over it.
    bool isPressed() const { return pressed_; }
    Color currentColor() const;
    std::string_view typeName() const override { return "Button"; }
    void inspect(Json& out) const override;

private:
    friend class Runtime;
    bool pressed_ = false;
};

class Toggle : public Component {
public:
    bool isOn = true;
    bool interactable = true;
    Ref<Object> checkmark; // shown while on
    std::vector<std::function<void(bool)>> onValueChanged;

    /// Sets the value and runs the listeners when it changes.
    void set(bool on);
    std::string_view typeName() const override { return "Toggle"; }
    void inspect(Json& out) const override;
};

} // namespace tether
