/*
 * Turns seed text into a grid of wall and open cells, and holds the helpers used on the way. A
 * file is read under a byte limit, its text is parsed line by line into integers, and these are
 * compared one by one with a fill percentage to set the interior cells. Smoothing then works on
 * the filled grid by counting wall neighbours. The functions share no state beyond their
 * arguments, and failures come back as CaveError values that carry the reason.
 */
#include "CaveGrid.h"

#include "platform/Assert.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cave {

std::string CaveError::text() const {
    if (file.empty()) return message;
    if (line > 0) return file + ":" + std::to_string(line) + ": " + message;
    return file + ": " + message;
}

Grid::Grid(int32_t width, int32_t height, int32_t value) : width_(width), height_(height) {
    // A refused size becomes 0 x 0, because a negative side cast to size_t below would ask for an
    // enormous allocation.
    if (!TETHER_ASSERT(width >= 0 && height >= 0)) width_ = height_ = 0;
    cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), value);
}

namespace {

// The blanks a seed line may carry around its number (line breaks never reach here).
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Makes a piece of a seed line fit for a one-line message: it keeps the first 40 bytes, turns
// control characters into question marks, and adds dots only when something was cut.
std::string quoted(std::string_view line) {
    constexpr std::size_t kShown = 40;
    std::string shown(line.substr(0, kShown));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return "\"" + shown + (line.size() > kShown ? "...\"" : "\"");
}

// Parses one line; on failure returns the reason.
std::optional<std::string> parseSeedLine(std::string_view line, int32_t& out) {
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && isBlank(line[begin])) ++begin;
    while (end > begin && isBlank(line[end - 1])) --end;
    std::string_view body = line.substr(begin, end - begin);
    if (body.empty()) return std::string("empty line where a whole number was expected");
    bool negative = false;
    if (body[0] == '+' || body[0] == '-') {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    // A sign with nothing after it ends up here, since the loop below would accept an empty body
    // as 0.
    if (body.empty()) return "not a whole number: " + quoted(line);
    int64_t value = 0;
    for (char c : body) {
        if (c < '0' || c > '9') return "not a whole number: " + quoted(line);
        value = value * 10 + (c - '0');
        // Testing after each digit keeps the 64-bit value from overflowing on a long line. The
        // bound is one above the int32 maximum because the sign is not applied yet: "-2147483648"
        // must get through here, while "2147483648" also gets through and is refused by the range
        // test after the loop.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1)
            return "number out of the 32-bit range: " + quoted(line);
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        return "number out of the 32-bit range: " + quoted(line);
    out = static_cast<int32_t>(value);
    return std::nullopt;
}

} // namespace

SeedParse parseSeedText(std::string_view text, std::string_view fileName) {
    SeedParse result;
    // Text assets are UTF-8; a byte-order mark is not part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t pos = 0;
    int lineNumber = 0; // 1-based, for messages
    // A line break at the very end opens no further line: "5\n" is one line, but "5\n\n" has an
    // empty second line and is refused.
    while (pos < text.size()) {
        std::size_t stop = text.find_first_of("\r\n", pos);
        std::string_view line = text.substr(pos, stop == std::string_view::npos ? std::string_view::npos : stop - pos);
        if (stop == std::string_view::npos) {
            pos = text.size();
        } else {
            pos = stop + 1;
            // CR LF is taken as one break. Counted as two, it would put an empty line after each
            // number, and the parser refuses empty lines.
            if (text[stop] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        }
        ++lineNumber;
        if (lineNumber > kSeedCapacity) {
            result.error =
                CaveError{"more than " + std::to_string(kSeedCapacity) + " seed values; the generator holds no more",
                          std::string(fileName), lineNumber};
            return result;
        }
        int32_t value = 0;
        if (auto why = parseSeedLine(line, value)) {
            result.error = CaveError{*why, std::string(fileName), lineNumber};
            return result;
        }
        result.values.push_back(value);
    }
    return result;
}

std::optional<CaveError> readBoundedFile(const std::string& path, std::size_t maxBytes, std::string& text) {
    // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return CaveError{std::string("cannot open: ") + std::strerror(errno), path};
    // Closes the descriptor on every return below, including the refusals.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the type and size belong to the very
    // file that is read, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return CaveError{std::string("cannot read: ") + std::strerror(errno), path};
    if (S_ISDIR(st.st_mode)) return CaveError{"is a folder, not a file", path};
    if (!S_ISREG(st.st_mode)) return CaveError{"is not a regular file (a pipe or a device)", path};
    if (static_cast<uint64_t>(st.st_size) > maxBytes)
        return CaveError{"is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                             " it may hold",
                         path};
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is simply tried again.
            if (errno == EINTR) continue;
            return CaveError{std::string("cannot read: ") + std::strerror(errno), path};
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (text.size() + static_cast<std::size_t>(n) > maxBytes)
            return CaveError{"grew past the " + std::to_string(maxBytes) + " bytes it may hold", path};
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

SeedValues seedValuesFrom(const std::vector<int32_t>& values) {
    SeedValues store{};
    // Values beyond the store's size are ignored.
    for (std::size_t k = 0; k < values.size() && k < store.size(); ++k) store[k] = values[k];
    return store;
}

std::string seedResourcePath(std::string_view phaseArq) { return "MapsSeed/" + std::string(phaseArq); }

bool isSafeSeedFileName(std::string_view phaseArq, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (phaseArq.empty()) return refuse("no seed file name");
    if (phaseArq.find('\0') != std::string_view::npos) return refuse("NUL in seed file name");
    if (phaseArq.find('\\') != std::string_view::npos) return refuse("backslash in seed file name");
    if (phaseArq.front() == '/') return refuse("absolute seed file name");
    if (phaseArq.size() >= 2 && phaseArq[1] == ':') return refuse("drive letter in seed file name");
    std::size_t pos = 0;
    // The loop also runs with pos at the end of the name, so that a trailing slash is caught: "a/"
    // leaves an empty last component and is refused. Without a trailing slash, pos ends one past
    // the size and the loop stops.
    while (pos <= phaseArq.size()) {
        std::size_t slash = phaseArq.find('/', pos);
        if (slash == std::string_view::npos) slash = phaseArq.size();
        std::string_view part = phaseArq.substr(pos, slash - pos);
        if (part == "..") return refuse("\"..\" in seed file name would leave MapsSeed/");
        if (part == ".") return refuse("\".\" in seed file name");
        if (part.empty()) return refuse("empty path component in seed file name");
        pos = slash + 1;
    }
    if (why) why->clear();
    return true;
}

int64_t interiorCellCount(int32_t width, int32_t height) {
    // Widened before the subtraction, so that even the smallest int32 cannot overflow.
    int64_t w = int64_t{width} - 2;
    int64_t h = int64_t{height} - 2;
    return (w > 0 && h > 0) ? w * h : 0;
}

int32_t GetSurroundingWallCount(const Grid& map, int32_t gridX, int32_t gridY) {
    int32_t wallCount = 0;
    for (int32_t x = gridX - 1; x <= gridX + 1; ++x) {
        for (int32_t y = gridY - 1; y <= gridY + 1; ++y) {
            if (x == gridX && y == gridY) continue;
            // Cells outside the grid count as walls. A corner has 5 such neighbours, so smoothing
            // always makes it wall. Adding the cell values gives a count only while they are 0 or
            // 1.
            wallCount += map.inRange(x, y) ? map.at(x, y) : 1;
        }
    }
    return wallCount;
}

bool IsInMapRange(const Grid& map, int32_t x, int32_t y) { return map.inRange(x, y); }

std::optional<CaveError> RandomFillMap(Grid& map, const SeedValues& valor, int32_t randomFillPercent) {
    const int32_t width = map.width();
    const int32_t height = map.height();
    if (interiorCellCount(width, height) >= kSeedCapacity) {
        return CaveError{"grid interior of " + std::to_string(interiorCellCount(width, height)) +
                         " cells does not fit the " + std::to_string(kSeedCapacity) + " seed values (width " +
                         std::to_string(width) + ", height " + std::to_string(height) + ")"};
    }
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            if (x == 0 || x == width - 1 || y == 0 || y == height - 1) {
                map.at(x, y) = 1;
            } else {
                // Values run down one interior column after another. With height 5 each column
                // takes 3 values, so cell (2, 1) reads number 1 * 3 + 0 = 3. The size check above
                // keeps the highest index at 7998 or less.
                const int32_t value = valor[static_cast<std::size_t>((x - 1) * (height - 2) + (y - 1))];
                // The comparison is strict: with a percentage of 45, value 44 gives wall and 45
                // gives open. A negative value is wall for any percentage from 0 up.
                map.at(x, y) = value < randomFillPercent ? 1 : 0;
            }
        }
    }
    return std::nullopt;
}

void SmoothMap(Grid& map) {
    const int32_t width = map.width();
    const int32_t height = map.height();
    int32_t* cells = map.cells().data();
    for (int32_t x = 0; x < width; ++x) {
        const bool innerColumn = x > 0 && x < width - 1;
        for (int32_t y = 0; y < height; ++y) {
            int32_t count;
            if (innerColumn && y > 0 && y < height - 1) {
                // The common case needs no range tests; columns are contiguous.
                const int32_t* left = cells + static_cast<std::size_t>(x - 1) * height + y;
                const int32_t* mid = left + height;
                const int32_t* right = mid + height;
                // The three pointers stand at row y of columns x - 1, x and x + 1, which lie
                // height cells apart, so offsets -1 and 1 are the rows beside it. mid[0] is left
                // out because a cell does not count itself.
                count = left[-1] + left[0] + left[1] + mid[-1] + mid[1] + right[-1] + right[0] + right[1];
            } else {
                count = GetSurroundingWallCount(map, x, y);
            }
            int32_t& cell = cells[static_cast<std::size_t>(x) * height + y];
            // A count of exactly 4 leaves the cell as it was; 5 or more makes it wall and 3 or
            // fewer opens it.
            if (count > 4) cell = 1;
            else if (count < 4) cell = 0;
        }
    }
}

Vec3 CoordToWorldPoint(const Grid& map, Coord tile) {
    // Integer division drops the half of an odd size: widths 4 and 5 both give -2, so the first
    // column's centre is at x = -1.5 in both. The grid's y becomes the world's z.
    const float originX = static_cast<float>(-map.width() / 2);
    const float originZ = static_cast<float>(-map.height() / 2);
    return Vec3{originX + 0.5f + static_cast<float>(tile.tileX), 2.0f, originZ + 0.5f + static_cast<float>(tile.tileY)};
}

} // namespace cave
