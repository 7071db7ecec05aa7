// Data files, read from the assets folder by paths relative to it. A path that
// would leave the folder (absolute, or through "..") is refused.
#pragma once

#include <optional>
#include <string>

namespace tether {

/// The text of the file at `path` (any path, not only a resource), or nothing when
/// it cannot be opened, is not a regular file (a folder, a pipe, a device: opened
/// without blocking, never read), or holds more than `maxBytes`; `why` says which
/// ("it is a folder", "it is 80 bytes, more than the 64 allowed", ...).
std::optional<std::string> readRegularFile(const std::string& path, size_t maxBytes, std::string& why);

/// Writes `bytes` to `path` so that no link is followed and no half-written file
/// is left: every folder of the path's canonical parent is opened by descriptor,
/// each without following a link, the bytes go to a temporary file in the last
/// one, which is then renamed into place. False with `why` set otherwise.
bool writeFileNoFollow(const std::string& path, const std::string& bytes, std::string& why);

class Resources {
public:
    /// `root` empty: $TETHER_ASSETS, else "assets" beside the executable, else the
    /// install prefix's share/tether/assets.
    explicit Resources(std::string root = {});
    const std::string& root() const { return root_; }

    /// True for a relative path that stays inside the assets folder.
    static bool isSafePath(const std::string& relative);
    /// The full path of a resource, or nothing when the path is refused.
    std::optional<std::string> resolve(const std::string& relative) const;
    /// The most any data file may hold.
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;
    /// The file's text, or nothing (refused, missing, unreadable, not a regular
    /// file, or longer than `maxBytes`); `error` says why, naming the file.
    std::optional<std::string> readText(const std::string& relative, std::string* error = nullptr,
                                        size_t maxBytes = kMaxFileBytes) const;

    static std::string findRoot();

private:
    std::string root_;
};

} // namespace tether
