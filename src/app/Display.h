// The window with its renderer: what the game, the smoke test and the
// benchmark open to draw into.
#pragma once

#include "app/Renderer.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace tether::app {

struct DisplayConfig {
    int width = 1280, height = 720; // window points
    bool hidden = false;
    bool vsync = true;
    bool fullscreen = false;
};

/// What opening the window can begin while the game is still being set up: the
/// event system and, on a thread of its own, the loading of the GL driver's
/// libraries (on a software GL the largest single wait before the first frame).
/// Made first thing by a front end that opens a window; Display::open waits for
/// the thread before the renderer needs the driver. Does nothing in a page.
class DisplayWarmUp {
public:
    DisplayWarmUp();
    ~DisplayWarmUp();
    DisplayWarmUp(const DisplayWarmUp&) = delete;
    DisplayWarmUp& operator=(const DisplayWarmUp&) = delete;
    /// Waits until the driver is loaded (or found missing).
    void finish();

private:
    std::thread loader_;
    bool events_ = false;
};

class Display {
public:
    /// Opens the video system, a window and a renderer; nullptr with `error` set when it cannot.
    /// `warmUp`, when given, is finished before anything sets the environment.
    /// `beforeGl`, when given, runs once the video system is up and before GL is
    /// loaded (while a warm-up may still be loading the driver): with the renderer,
    /// which has nothing to draw into yet, and the output size the window will have.
    static std::unique_ptr<Display> open(const DisplayConfig& config, std::string& error,
                                         DisplayWarmUp* warmUp = nullptr,
                                         const std::function<void(Renderer&, int w, int h)>& beforeGl = {});
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return sdl_; }
    Renderer& renderer() { return *renderer_; }
    /// The renderer's name ("opengl", "software", ...).
    std::string rendererName() const;
    void toggleFullscreen();
    /// The refresh rate of the window's display, 60 when unknown.
    int refreshRate() const;
    /// The dots per inch of the window's display as SDL reports them (per window
    /// point), 0 when it reports none (believedDpi() says what to make of it).
    float dpi() const;
    /// The least window (points each way) the player may shrink it to.
    void setMinimumSize(int w, int h);
    /// The least window at any DPI.
    static constexpr int kLeastWindowW = 320, kLeastWindowH = 180;

private:
    Display() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

} // namespace tether::app
