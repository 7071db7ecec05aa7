// Interface widgets: the canvas root, rectangles, images, text labels, buttons
// and toggles, and rows that reflow. Screen space is the logical screen: its
// short side is 720 units and its long side follows the window's shape, origin
// at the bottom left, y up; the front end scales it to the window.
#pragma once

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Ref.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tether {

/// The logical screen's short side, in units, whatever the window's shape.
constexpr float kScreenShortSide = 720;
/// The screen of the runner and of a runtime that no window has told otherwise.
constexpr Vec2 kDefaultScreen{1280, 720};
/// The least size of anything a finger presses, and the least room between two
/// of them, in units: on a phone held sideways whose short side is 390 CSS
/// pixels (a common one), 90 units are 48.75 CSS pixels and 16 are 8.7.
constexpr float kTouchTarget = 90, kTouchGap = 16;
/// The least size of a control on a desktop window, in millimetres at the
/// display's DPI: the window may not be made smaller than where kTouchTarget
/// units are that much.
constexpr float kTouchMillimetres = 9;
/// The least font size, in units: 14 CSS pixels on that phone.
constexpr float kLeastFontSize = 26;
/// The shapes that are filled edge to edge (long side over short side); a window
/// beyond them gets thin bands.
constexpr float kMinScreenAspect = 4.0f / 3.0f, kMaxScreenAspect = 22.0f / 9.0f;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0; // bottom-left corner and size
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
    bool overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    /// The part of this rectangle inside `o` (empty when they do not meet).
    Rect intersect(const Rect& o) const;
};

/// Margins in units, one per edge.
struct Insets {
    float left = 0, right = 0, bottom = 0, top = 0;
    bool operator==(const Insets&) const = default;
};

/// The logical screen the widgets are laid out on, as the front end last set it.
struct Screen {
    Vec2 size = kDefaultScreen;
    /// Where nothing that matters is placed: a phone's notch, rounded corners and
    /// home bar, or a small margin on the desktop.
    Insets safe;
    Rect rect() const { return {0, 0, size.x, size.y}; }
    Rect safeRect() const;
    bool operator==(const Screen&) const = default;
    /// The logical screen for a window of `w` x `h` pixels: the short side is
    /// kScreenShortSide, the long side follows the window's shape within
    /// kMinScreenAspect .. kMaxScreenAspect, upright or sideways.
    static Vec2 fitting(float w, float h);
};

/// Marks the widget root; its rectangle is the whole screen, its children are
/// placed inside the screen's safe area.
class Canvas : public Component {
public:
    std::string_view typeName() const override { return "Canvas"; }
};

/// The rectangle of a widget: its pivot sits at `anchor` (a fraction of the parent
/// rectangle) moved by `anchoredPosition`; the object's local scale scales it
/// (and its children) about the pivot. Rectangles are worked out when asked
/// for, so they follow the screen when it changes (a resize, a turned phone).
class Widget : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 size{100, 100};
    /// Fills the parent's whole rectangle (anchor, position and size are not
    /// used): the canvas and full-screen panels. Its children are placed inside
    /// the screen's safe area.
    bool stretch = false;
    /// The cell of the parent's Flow this widget sits in (-1: none); it is placed
    /// at `anchoredPosition` from the cell's centre. A cell number half way
    /// between two (1.5) is the middle between them, and has no size when the
    /// two land on different rows (the line that joins them).
    float flowCell = -1;
    /// Below the parent's Flow: moved down as the flow takes more rows.
    bool belowFlow = false;
    /// When above 0, the width shrinks to the parent's room less this margin at
    /// each side (a long line of text then wraps instead of leaving the screen).
    float fitMargin = 0;
    /// Where the widget sits instead while the screen is upright (taller than wide).
    std::optional<Vec2> uprightPosition;
    /// The size held instead while the screen is upright.
    std::optional<Vec2> uprightSize;
    /// Fills the parent's rectangle less these margins (anchor, position and size
    /// are not used): a long text that takes whatever room the screen has.
    /// `uprightFill` holds instead while the screen is upright.
    std::optional<Insets> fill, uprightFill;
    /// A hint for keys or a controller is drawn only while the player's last
    /// press was on that device (nobody on a phone needs "Tab moves").
    enum class ShownTo { Everyone, KeyboardUsers, ControllerUsers } shownTo = ShownTo::Everyone;
    /// Whether the widget is drawn for the device last used (it is active either way).
    bool shownFor(InputDevice last) const;
    /// Keys that press this widget as a touch on its centre would (desktop play).
    /// A key taken by an active widget does not count as held for the axes.
    std::vector<std::string> keys;

    Rect screenRect() const;
    /// Places the widget (unscaled) on that screen rectangle, whatever its parent's rectangle.
    void setScreenRect(const Rect& r);
    /// The rectangle its children are placed in: the screen rectangle, inside the
    /// safe area for the canvas and stretched widgets.
    Rect contentRect() const;
    /// The combined local scale of this widget and its widget ancestors.
    Vec2 screenScale() const;
    std::string_view typeName() const override { return "Widget"; }
    void inspect(Json& out) const override;
};

/// Cells in rows across its widget, centred: `spacing` apart where the row fits,
/// closer where it does not (down to `minGap` between cells), and in more rows,
/// as even as can be, where even that does not fit. The first row's centre is
/// `origin` from the widget's centre; more rows go down by `rowStep`.
class Flow : public Component {
public:
    int cells = 0;
    int maxPerRow = 1000;
    Vec2 cellSize{100, 100};
    float spacing = 120; // from one cell's centre to the next
    float minGap = 16;
    float rowStep = 120;
    float margin = 24; // kept free at both sides
    Vec2 origin{};
    /// The rows are centred on `origin` rather than starting there.
    bool centred = false;
    /// Held instead while the screen is upright (taller than wide).
    struct Rows {
        Vec2 origin;
        float rowStep;
        bool centred = false;
    };
    std::optional<Rows> upright;
    /// The rows in force on the current screen.
    Rows currentRows() const;

    /// The centre of cell `index` from the widget's centre; `ok` false when a
    /// cell half way between two has its two on different rows.
    /// `width` is the room across the widget, in its own units.
    Vec2 cellCentre(float index, float width, bool* ok = nullptr) const;
    /// Rows in use at that width.
    int rows(float width) const;
    std::string_view typeName() const override { return "Flow"; }

private:
    struct Shape {
        int perRow;
        float step;
    };
    Shape shapeFor(float width) const;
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
