// Internals of the renderer: DejaVu text, rendered once per text, size and
// wrap width and kept as textures while it is used. Text waits in a queue so
// the shapes of many widgets go out in one batch; it goes out before anything
// that would cover it, so the order on screen is kept.
#pragma once

#include "app/render/Batch.h"
#include "platform/Ui.h"

#include <map>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace tether::app::detail {

class TextCache {
public:
    /// `fontDir` holds DejaVuSans.ttf and DejaVuSans-Bold.ttf; text goes out after `batch`.
    /// Without a renderer (`r` null) texts are made and kept as pixels until one is set.
    TextCache(SDL_Renderer* r, Batch& batch, std::string fontDir);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool hasFont() const { return regular_ != nullptr; }
    /// Queues `t` in the rectangle `r` (logical points), its widget scaled by `scale`.
    void draw(const Text& t, const Rect& r, Vec2 scale, const Frame& f);
    /// The size in pixels that draw() gives `t`, wrapped or not (0 x 0 when nothing is drawn).
    Vec2 extent(const Text& t, const Rect& r, Vec2 scale, const Frame& f);
    /// Call before batching geometry over the pixel rectangle: queued text it
    /// would cover goes out first.
    void beforeGeometry(float x, float y, float w, float h);
    /// The batch, then the queued text.
    void flush();
    /// Drops textures not drawn for two seconds, so a changing text (the clock) does not pile up.
    void evict(uint64_t frame);
    /// The renderer that texts made without one go to, each when it is first drawn.
    void setRenderer(SDL_Renderer* r) { r_ = r; }

private:
    // The text in white over its shadow in black, in one texture cut to the
    // pixels that show: software GL pays for every pixel of a copy, seen or not,
    // and one copy instead of two (text, then shadow) halves what it shades.
    struct TextTexture {
        SDL_Texture* texture = nullptr; // null when no pixel shows (spaces only)
        SDL_Surface* unsent = nullptr;  // the pixels of a text made before there was a renderer
        int w = 0, h = 0;               // the text's own box, which it is placed by
        SDL_Rect inked{};               // the texture's place in that box
        uint64_t lastUsed = 0;
    };
    struct PendingText {
        SDL_Texture* texture; // one per text, size and wrap: it stands for them in the signature
        SDL_Rect dst;
        SDL_Color color;
    };

    /// The face set to `pixels`; null when it cannot be opened.
    TTF_Font* font(int pixels, bool bold);
    /// The texture for `t` as draw() places it, its size in `pixels`; nullptr when nothing is drawn.
    TextTexture* prepare(const Text& t, const Rect& r, Vec2 scale, const Frame& f, int& pixels);
    /// Wrapped text (`wrap` > 0) is rendered with its lines aligned as `align` says.
    static std::string key(const std::string& text, int pixels, bool bold, int wrap, TextAlign align);
    TextTexture* textTexture(const std::string& text, int pixels, bool bold, int wrap, TextAlign align, uint64_t frame);
    /// Makes the texture of a text made before there was a renderer; false when it cannot.
    bool send(TextTexture& t);
    static void release(const TextTexture& t);
    static int shadowOffset(int pixels);
    /// White `text` over its shadow `off` pixels down and right, cut to the pixels
    /// that show (`inked`, in the text's box); nullptr when none does.
    static SDL_Surface* withShadow(SDL_Surface* text, int off, SDL_Rect& inked);

    SDL_Renderer* r_;
    Batch& batch_;
    std::string fontDir_;
    TTF_Font* regular_ = nullptr;
    struct Face {
        TTF_Font* font = nullptr;
        int pixels = 0; // the size it is set to
        bool opened = false;
        std::string file; // the page's copy of the font file
    };
    Face faces_[2]; // regular, bold
    std::map<std::string, TextTexture> texts_;
    std::vector<PendingText> pendingTexts_;
};

} // namespace tether::app::detail
