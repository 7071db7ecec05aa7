#include "app/X11Atoms.h"

#include <cstring>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace tether::app {

namespace detail {

// SDL 2's X11 video system names these one after the other as it starts, and
// its window a few more; each XInternAtom is a request and a wait for the
// server's answer, some fifty in all. A name missing here costs its own wait,
// one here that SDL does not ask for costs nothing but its place in the batch.
const char* const AtomBatch::kNames[] = {"WM_PROTOCOLS",
                                         "WM_DELETE_WINDOW",
                                         "WM_TAKE_FOCUS",
                                         "WM_NAME",
                                         "WM_LOCALE_NAME",
                                         "STRING",
                                         "UTF8_STRING",
                                         "PRIMARY",
                                         "EDID",
                                         "XKLAVIER_STATE",
                                         "_SDL_WAKEUP",
                                         "_NET_WM_STATE",
                                         "_NET_WM_STATE_HIDDEN",
                                         "_NET_WM_STATE_FOCUSED",
                                         "_NET_WM_STATE_MAXIMIZED_VERT",
                                         "_NET_WM_STATE_MAXIMIZED_HORZ",
                                         "_NET_WM_STATE_FULLSCREEN",
                                         "_NET_WM_STATE_ABOVE",
                                         "_NET_WM_STATE_SKIP_TASKBAR",
                                         "_NET_WM_STATE_SKIP_PAGER",
                                         "_NET_WM_ALLOWED_ACTIONS",
                                         "_NET_WM_ACTION_FULLSCREEN",
                                         "_NET_WM_NAME",
                                         "_NET_WM_ICON_NAME",
                                         "_NET_WM_ICON",
                                         "_NET_WM_PING",
                                         "_NET_WM_WINDOW_OPACITY",
                                         "_NET_WM_USER_TIME",
                                         "_NET_ACTIVE_WINDOW",
                                         "_NET_FRAME_EXTENTS",
                                         "_NET_SUPPORTING_WM_CHECK",
                                         "_NET_WM_PID",
                                         "_NET_WM_WINDOW_TYPE",
                                         "_NET_WM_WINDOW_TYPE_NORMAL",
                                         "_NET_WM_BYPASS_COMPOSITOR",
                                         "XdndAware",
                                         "XdndEnter",
                                         "XdndPosition",
                                         "XdndStatus",
                                         "XdndTypeList",
                                         "XdndActionCopy",
                                         "XdndDrop",
                                         "XdndFinished",
                                         "XdndSelection"};
const int AtomBatch::kNameCount = int(sizeof kNames / sizeof kNames[0]);

AtomCalls::Atom AtomBatch::intern(void* display, const char* name, int onlyIfExists) {
    AtomCalls xlib;
    bool makeBatch = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!xlib_.one) xlib_ = lookup_();
        xlib = xlib_;
        // Only names that may be made: an atom asked for only if it exists must
        // not be made by the batch.
        if (on_ && !onlyIfExists && name && xlib.many && (!display_ || display_ == display)) {
            makeBatch = !display_;
            display_ = display;
            auto it = atoms_.find(std::string_view(name));
            if (it != atoms_.end()) return it->second;
        }
    }
    if (makeBatch) {
        // Xlib is called without the lock held, as everywhere here (it takes the
        // display's own). Meanwhile other questions go to Xlib one by one.
        std::vector<char*> names;
        for (const char* n : kNames) names.push_back(const_cast<char*>(n));
        std::vector<AtomCalls::Atom> got(names.size(), 0);
        const bool ok = xlib.many(display, names.data(), int(names.size()), 0, got.data()) != 0;
        std::lock_guard<std::mutex> lock(mutex_);
        if (ok && on_ && display_ == display)
            for (size_t i = 0; i < names.size(); ++i)
                if (got[i]) atoms_.emplace(kNames[i], got[i]);
        auto it = atoms_.find(std::string_view(name));
        if (it != atoms_.end()) return it->second;
    }
    return xlib.one ? xlib.one(display, name, onlyIfExists) : 0;
}

void AtomBatch::setOn(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (on && !xlib_.one) xlib_ = lookup_();
    on_ = on;
    display_ = nullptr;
    atoms_.clear();
}

} // namespace detail

#ifndef __EMSCRIPTEN__

namespace {

// Xlib's own XInternAtom and XInternAtoms: the next definitions after the
// program's, or those of a libX11 opened on its own (not among the libraries
// every lookup searches). Looked up at batchX11Atoms(true), before the GL
// loading thread can hold the dynamic loader's lock, where Xlib is there then.
detail::AtomCalls findXlib() {
    detail::AtomCalls xlib;
    void* one = dlsym(RTLD_NEXT, "XInternAtom");
    void* many = dlsym(RTLD_NEXT, "XInternAtoms");
    if (!one || !many)
        if (void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
            one = dlsym(lib, "XInternAtom");
            many = dlsym(lib, "XInternAtoms");
            dlclose(lib); // NOLOAD took a reference of its own
        }
    if (!one || !many) return {};
    xlib.one = reinterpret_cast<decltype(xlib.one)>(one);
    xlib.many = reinterpret_cast<decltype(xlib.many)>(many);
    return xlib;
}

detail::AtomBatch& batch() {
    static detail::AtomBatch b(&findXlib);
    return b;
}

} // namespace

void batchX11Atoms(bool on) { batch().setOn(on); }

} // namespace tether::app

// Xlib's XInternAtom, as SDL and Xlib itself call it: the program's own
// definition comes before the library's. (Declared without Xlib's headers:
// a Display*, a name and a Bool, returning an Atom.)
extern "C" __attribute__((visibility("default"))) unsigned long XInternAtom(void* display, const char* name,
                                                                            int onlyIfExists) {
    return tether::app::batch().intern(display, name, onlyIfExists);
}

#else

void batchX11Atoms(bool) {}

} // namespace tether::app

#endif
