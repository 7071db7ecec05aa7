#include "app/render/TextCache.h"

#include <SDL_ttf.h>

#include <cstring>

namespace tether::app::detail {

TextCache::TextCache(SDL_Renderer* r, Batch& batch, std::string fontDir)
    : r_(r), batch_(batch), fontDir_(std::move(fontDir)) {
    regular_ = font(32, false);
    if (!regular_)
        SDL_Log("tether: cannot open %s/DejaVuSans.ttf (%s); text is not drawn", fontDir_.c_str(), TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [k, t] : texts_) release(t);
    for (Face& f : faces_)
        if (f.font) TTF_CloseFont(f.font);
}

void TextCache::beforeGeometry(float x, float y, float w, float h) {
    for (const PendingText& t : pendingTexts_) {
        const SDL_Rect& d = t.dst;
        if (x < float(d.x + d.w + 4) && x + w > float(d.x - 4) && y < float(d.y + d.h + 4) && y + h > float(d.y - 4)) {
            flush();
            return;
        }
    }
}

void TextCache::flush() {
    batch_.flush();
    for (const PendingText& t : pendingTexts_) batch_.note(&t, sizeof t);
    if (!batch_.submit) pendingTexts_.clear();
    for (const PendingText& t : pendingTexts_) {
        SDL_SetTextureColorMod(t.texture, t.color.r, t.color.g, t.color.b);
        SDL_SetTextureAlphaMod(t.texture, t.color.a);
        SDL_RenderCopy(r_, t.texture, nullptr, &t.dst);
    }
    pendingTexts_.clear();
}

TTF_Font* TextCache::font(int pixels, bool bold) {
    Face& face = faces_[bold];
    if (!face.opened) {
        face.opened = true;
        std::string path = fontDir_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
#ifdef __EMSCRIPTEN__
        // In the page each read and seek of a file is a call out to its JavaScript
        // file system, and FreeType makes several for every glyph: the face is read
        // into memory once.
        size_t size = 0;
        if (void* data = SDL_LoadFile(path.c_str(), &size)) {
            face.file.assign(static_cast<const char*>(data), size);
            SDL_free(data);
        }
        if (face.file.empty()) SDL_SetError("%s cannot be read", path.c_str());
        else face.font = TTF_OpenFontRW(SDL_RWFromConstMem(face.file.data(), int(face.file.size())), 1, pixels);
#else
        face.font = TTF_OpenFont(path.c_str(), pixels);
#endif
        face.pixels = pixels;
    }
    if (!face.font) return bold ? font(pixels, false) : nullptr; // no bold face: the regular one will do
    // One face serves every size: each size opened on its own held 100 to 150 kB
    // of FreeType and HarfBuzz tables, and a text is made once, then kept.
    if (face.pixels != pixels && TTF_SetFontSize(face.font, pixels) == 0) face.pixels = pixels;
    return face.pixels == pixels ? face.font : nullptr;
}

std::string TextCache::key(const std::string& text, int pixels, bool bold, int wrap, TextAlign align) {
    const char* a = wrap <= 0 ? "" : align == TextAlign::Left ? "l" : align == TextAlign::Right ? "r" : "c";
    return std::to_string(pixels) + (bold ? "b" : "r") + std::to_string(wrap) + a + "|" + text;
}

TextCache::TextTexture* TextCache::textTexture(const std::string& text, int pixels, bool bold, int wrap,
                                               TextAlign align, uint64_t frame) {
    std::string k = key(text, pixels, bold, wrap, align);
    auto it = texts_.find(k);
    if (it != texts_.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    TTF_Font* f = font(pixels, bold);
    if (!f) return nullptr;
    SDL_Color white{255, 255, 255, 255};
    // The lines of a wrapped text fill the box's width: each is placed in it
    // as the label aligns (centred lines stay centred, not pushed to the left).
    if (wrap > 0)
        TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* s = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, Uint32(wrap))
                              : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (!s) return nullptr;
    TextTexture t;
    t.w = s->w;
    t.h = s->h;
    t.lastUsed = frame;
    SDL_Surface* inked = withShadow(s, shadowOffset(pixels), t.inked);
    SDL_FreeSurface(s);
    t.unsent = inked;
    if (inked && r_ && !send(t)) return nullptr;
    return &(texts_[k] = t);
}

bool TextCache::send(TextTexture& t) {
    if (!t.unsent || !r_) return t.unsent == nullptr;
    t.texture = SDL_CreateTextureFromSurface(r_, t.unsent);
    SDL_FreeSurface(t.unsent);
    t.unsent = nullptr;
    if (!t.texture) return false;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return true;
}

void TextCache::release(const TextTexture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.unsent) SDL_FreeSurface(t.unsent);
}

int TextCache::shadowOffset(int pixels) { return std::max(1, pixels / 22); }

SDL_Surface* TextCache::withShadow(SDL_Surface* text, int off, SDL_Rect& inked) {
    SDL_Surface* src = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return nullptr;
    const int w = src->w + off, h = src->h + off;
    auto coverage = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= src->w || y >= src->h) return 0;
        return int(static_cast<const Uint32*>(src->pixels)[y * (src->pitch / 4) + x] >> 24);
    };
    // The shadow is black at this share of the text's alpha, down and to the right.
    constexpr int kShadow = 114; // 0.45 of 255
    std::vector<Uint32> px(size_t(w) * size_t(h));
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The text over its shadow, as the two would blend one after the other.
            const float text = float(coverage(x, y)) / 255,
                        shadow = float(coverage(x - off, y - off) * kShadow) / 65025;
            const float alpha = text + shadow * (1 - text);
            if (alpha <= 0) continue;
            const auto a = Uint32(std::lround(alpha * 255)), grey = Uint32(std::lround(text / alpha * 255));
            if (a == 0) continue;
            px[size_t(y) * size_t(w) + size_t(x)] = a << 24 | grey << 16 | grey << 8 | grey;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    SDL_FreeSurface(src);
    if (x1 < 0) return nullptr;
    inked = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, inked.w, inked.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    for (int y = 0; y < inked.h; ++y)
        std::memcpy(static_cast<char*>(out->pixels) + y * out->pitch, &px[size_t(y0 + y) * size_t(w) + size_t(x0)],
                    size_t(inked.w) * 4);
    return out;
}

TextCache::TextTexture* TextCache::prepare(const Text& t, const Rect& r, Vec2 scale, const Frame& f, int& pixels) {
    if (t.text.empty() || t.color.a <= 0 || !regular_) return nullptr;
    float logical = t.fontSize * std::fabs(scale.y);
    pixels = int(std::lround(logical * f.vp.scale));
    if (pixels < 4) return nullptr;
    pixels = std::min(pixels, 600);
    bool bold = logical >= 40; // banners and titles
    int boxW = int(r.w * std::fabs(scale.x) > 0 ? r.w * f.vp.scale : 0);
    int wrap = 0;
    if (t.text.find('\n') != std::string::npos) {
        wrap = std::max(boxW, 1);
    } else if (boxW > 0) {
        // The text on one line tells its width: made once (laying a text out is
        // most of the work of drawing it), it is the texture itself when it fits.
        auto cached = texts_.find(key(t.text, pixels, bold, 0, t.align));
        TextTexture* line =
            cached != texts_.end() ? &cached->second : textTexture(t.text, pixels, bold, 0, t.align, f.number);
        if (line && line->w <= boxW * 1.05f) {
            line->lastUsed = f.number;
            return line;
        }
        if (line) wrap = boxW; // too wide for its box: break it into lines
    }
    return textTexture(t.text, pixels, bold, wrap, t.align, f.number);
}

Vec2 TextCache::extent(const Text& t, const Rect& r, Vec2 scale, const Frame& f) {
    int pixels = 0;
    TextTexture* tex = prepare(t, r, scale, f, pixels);
    return tex ? Vec2{float(tex->w), float(tex->h)} : Vec2{};
}

void TextCache::draw(const Text& t, const Rect& r, Vec2 scale, const Frame& f) {
    int pixels = 0;
    TextTexture* tex = prepare(t, r, scale, f, pixels);
    if (!tex) return;
    Vec2 tl = f.vp.toPixel({r.x, r.y + r.h});
    float pw = r.w * f.vp.scale, ph = r.h * f.vp.scale;
    float x = t.align == TextAlign::Left    ? tl.x
              : t.align == TextAlign::Right ? tl.x + pw - float(tex->w)
                                            : tl.x + (pw - float(tex->w)) / 2;
    float y = tl.y + (ph - float(tex->h)) / 2;
    send(*tex);
    if (!tex->texture) return;
    // The text's box at whole pixels; its shadow keeps it readable over any background.
    SDL_Rect dst{int(std::lround(x)) + tex->inked.x, int(std::lround(y)) + tex->inked.y, tex->inked.w, tex->inked.h};
    beforeGeometry(float(dst.x), float(dst.y), float(dst.w), float(dst.h)); // text over text
    pendingTexts_.push_back({tex->texture, dst, sdl(t.color)});
}

void TextCache::evict(uint64_t frame) {
    // The clock makes a new text every second, so a text not drawn for two
    // seconds goes; looked at once a second, or at once when there are many.
    if (frame % 60 != 0 && texts_.size() <= 64) return;
    std::erase_if(texts_, [&](auto& kv) {
        if (frame - kv.second.lastUsed < 120) return false;
        release(kv.second);
        return true;
    });
}

} // namespace tether::app::detail
