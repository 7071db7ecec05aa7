// The X11 atoms SDL names as its video system starts and the window is made,
// asked of the X server in one request instead of one request each.
#pragma once

#include <map>
#include <mutex>
#include <string>

namespace tether::app {

/// While on, a name SDL is known to ask for is answered from one batch made at
/// the first such question; anything else goes to Xlib as usual. On from the
/// start of the window's set-up until the window is made (a batch belongs to
/// that one connection, and is forgotten when turned off). Does nothing
/// without X11.
void batchX11Atoms(bool on);

namespace detail {

/// Xlib's two ways of naming atoms, as the batch calls them (a display is
/// Xlib's Display, an atom its Atom).
struct AtomCalls {
    using Atom = unsigned long;
    Atom (*one)(void* display, const char* name, int onlyIfExists) = nullptr;
    int (*many)(void* display, char** names, int count, int onlyIfExists, Atom* atoms) = nullptr;
};

/// The batching itself, with Xlib's calls found by `lookup`: what XInternAtom
/// answers. Xlib may be loaded after the program starts (an SDL that opens it
/// itself, as its video system starts): until `lookup` finds it, it is asked again.
class AtomBatch {
public:
    explicit AtomBatch(AtomCalls (*lookup)()) : lookup_(lookup) {}
    AtomCalls::Atom intern(void* display, const char* name, int onlyIfExists);
    void setOn(bool on);
    /// The names answered from a batch (each once a request to the server).
    static const char* const kNames[];
    static const int kNameCount;

private:
    AtomCalls (*lookup_)();
    AtomCalls xlib_;
    std::mutex mutex_;
    bool on_ = false;
    void* display_ = nullptr; // the connection the batch was made on
    std::map<std::string, AtomCalls::Atom, std::less<>> atoms_;
};

} // namespace detail
} // namespace tether::app
