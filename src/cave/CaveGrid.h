// The cave's cell grid: seed values, the fill, the smoothing rule and the helpers that every
// later stage of a generation shares. Cell values: 1 = wall, 0 = open.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cave {

/// Number of seed values a generator holds; an interior of this many cells or more cannot be
/// filled.
inline constexpr int32_t kSeedCapacity = 8000;

/// The seed values of one seed file, value number k at index k; entries past the file's last
/// line are 0.
using SeedValues = std::array<int32_t, kSeedCapacity>;

/// A cell of a grid, x first.
struct Coord {
    int32_t tileX = 0;
    int32_t tileY = 0;

    constexpr Coord() = default;
    constexpr Coord(int32_t x, int32_t y) : tileX(x), tileY(y) {}
    constexpr bool operator==(const Coord&) const = default;
};

/// A failure of reading or generating, with the file and 1-based line where there is one.
struct CaveError {
    std::string message;
    std::string file; ///< empty when no file is involved
    int line = 0;     ///< 0 when no line is involved

    CaveError() = default;
    explicit CaveError(std::string message_, std::string file_ = {}, int line_ = 0)
        : message(std::move(message_)), file(std::move(file_)), line(line_) {}

    /// "file:line: message", "file: message" or "message".
    std::string text() const;
};

/// A rectangular grid of 32-bit cells indexed [x, y]; stored column by column, so walking x
/// outer and y inner reads memory in order.
class Grid {
public:
    Grid() = default;
    /// Every cell starts at `value`. Negative sizes are a programmer error.
    Grid(int32_t width, int32_t height, int32_t value = 0);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool inRange(int32_t x, int32_t y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
    int32_t& at(int32_t x, int32_t y) { return cells_[index(x, y)]; }
    int32_t at(int32_t x, int32_t y) const { return cells_[index(x, y)]; }
    std::size_t index(int32_t x, int32_t y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y);
    }
    const std::vector<int32_t>& cells() const { return cells_; }
    std::vector<int32_t>& cells() { return cells_; }

    bool operator==(const Grid&) const = default;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<int32_t> cells_;
};

/// Result of reading seed-file text: the values read (line k → value k) and, if reading
/// stopped early, why.
struct SeedParse {
    std::vector<int32_t> values;
    std::optional<CaveError> error;
};

/// Parses seed-file text: one decimal integer per line (optional sign, blanks around it), lines
/// ended by LF, CR or CR LF, at most kSeedCapacity lines. `fileName` only labels messages.
SeedParse parseSeedText(std::string_view text, std::string_view fileName);

/// The most a seed file may hold: kSeedCapacity lines of up to 64 bytes (a number with its
/// sign, blanks around it and its line break). A longer file is refused unread.
inline constexpr std::size_t kMaxSeedFileBytes = std::size_t{kSeedCapacity} * 64;

/// Reads a whole file of at most `maxBytes` into `text`. Refuses, with the reason, anything
/// that is not a regular file (a folder, a FIFO that would block, a device such as /dev/zero)
/// and a file larger than `maxBytes`, without reading it.
std::optional<CaveError> readBoundedFile(const std::string& path, std::size_t maxBytes, std::string& text);

/// Copies parsed values into a store: value k to index k, the rest 0.
SeedValues seedValuesFrom(const std::vector<int32_t>& values);

/// The resource path of a seed file: "MapsSeed/" + phaseArq.
std::string seedResourcePath(std::string_view phaseArq);

/// True when "MapsSeed/" + phaseArq names a file inside MapsSeed/: not empty, not absolute, no
/// ".." or "." component, no backslash, no NUL. `why` gets the reason for a refusal.
bool isSafeSeedFileName(std::string_view phaseArq, std::string* why = nullptr);

/// Cells of the grid's interior ((width - 2) x (height - 2), 0 when negative), as 64 bits so
/// that absurd sizes cannot overflow.
int64_t interiorCellCount(int32_t width, int32_t height);

/// 1 when (x, y) is outside the grid, counted for the 8 neighbours of (gridX, gridY).
int32_t GetSurroundingWallCount(const Grid& map, int32_t gridX, int32_t gridY);

/// 0 <= x < width and 0 <= y < height.
bool IsInMapRange(const Grid& map, int32_t x, int32_t y);

/// Fills `map` (already sized) from the seed values: border cells become wall, interior cell
/// (x, y) takes value number (x - 1) * (height - 2) + (y - 1) and is wall when that value is
/// below `randomFillPercent`. Fails, leaving `map` untouched, when the interior holds
/// kSeedCapacity cells or more.
std::optional<CaveError> RandomFillMap(Grid& map, const SeedValues& valor, int32_t randomFillPercent);

/// One smoothing pass, in place: later cells see the updated values of earlier ones.
void SmoothMap(Grid& map);

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const Vec3&) const = default;
};

struct Vec2 {
    float x = 0;
    float y = 0;
    bool operator==(const Vec2&) const = default;
};

/// Centre of a cell of the un-bordered grid in the generator's own 3-D frame (y = 2).
Vec3 CoordToWorldPoint(const Grid& map, Coord tile);

} // namespace cave
