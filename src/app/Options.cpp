/*
 * Reads the arguments from left to right into AppOptions and stops at the first bad one with
 * `error` set. Options before it have been stored by then, so the result counts only when true is
 * returned.
 */
#include "app/Options.h"

#include "platform/Portability.h"

#include <charconv>
#include <cmath>

namespace tether::app {

bool parseAppOptions(int argc, char** argv, AppOptions& o, std::string& error) {
    bool sawAfter = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves `i` on to the value, so the loop does not read it as an option. An empty value
        // counts as missing.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
                error = a + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--store") {
            if (!value(o.storePath)) return false;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--after") {
            if (!value(v)) return false;
            // The finite test is needed for NaN, which would pass both range comparisons.
            if (!parseFloatingPoint(v, o.after) || !std::isfinite(o.after) || o.after < 0 ||
                o.after > 3600)
                return error = "--after needs a number of seconds from 0 to 3600, not '" + v + "'", false;
            sawAfter = true;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            long long n = 0;
            auto r = std::from_chars(v.data(), v.data() + v.size(), n);
            // The end pointer catches trailing text: "12x" parses as 12 but stops at the x. The
            // wider type lets 4294967296 be refused instead of wrapping to 0.
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || n < 0 || n > UINT32_MAX)
                return error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'", false;
            o.seed = uint32_t(n);
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--debug-view") {
            o.debugView = true;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Checked after the loop so that the two options may come in either order.
    if (sawAfter && o.screenshot.empty()) return error = "--after goes with --screenshot FILE", false;
    return true;
}

} // namespace tether::app
