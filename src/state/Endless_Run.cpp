/*
 * Holds the figures of an endless run as class-wide fields, with the helpers that choose and name
 * a run. begin resets the figures for a new run. For a daily run, todayUtc yields a date number,
 * checked by dateNumber, which dailySeed mixes into a seed and the key functions append to the
 * stored names.
 */
#include "state/Endless_Run.h"

#include "platform/StateRegistry.h"

#include <charconv>
#include <chrono>

TETHER_CLASS_WIDE(Endless_Run, mode, std::string());
TETHER_CLASS_WIDE(Endless_Run, runSeed, 0);
TETHER_CLASS_WIDE(Endless_Run, dailyDate, 0);
TETHER_CLASS_WIDE(Endless_Run, caveNumber, 1);
TETHER_CLASS_WIDE(Endless_Run, caveAttempt, 0);
TETHER_CLASS_WIDE(Endless_Run, clock, Endless_Run::kStartClock);
TETHER_CLASS_WIDE(Endless_Run, score, 0);
TETHER_CLASS_WIDE(Endless_Run, caves, 0);
TETHER_CLASS_WIDE(Endless_Run, dropped, 0);
TETHER_CLASS_WIDE(Endless_Run, proving, false);
TETHER_CLASS_WIDE(Endless_Run, today, 0);

// A date given with a mode other than "daily" is stored as 0. proving and today keep their values,
// so a date set by hand survives the start of a run.
void Endless_Run::begin(const std::string& m, int seed, int date) {
    mode = m;
    runSeed = seed;
    dailyDate = m == "daily" ? date : 0;
    caveNumber = 1;
    caveAttempt = 0;
    clock = kStartClock;
    score = 0;
    caves = 0;
    dropped = 0;
}

namespace tether::endless {

int dailySeed(int yyyymmdd) {
    // A fixed mix of the date's number (splitmix64's finaliser), so that neighbouring days
    // get unrelated caves; the same on every machine.
    uint64_t z = uint64_t(uint32_t(yyyymmdd)) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The mask keeps the low 31 bits, so the seed is 0 to kMaxSeed and never negative.
    return int(z & uint64_t(Endless_Run::kMaxSeed));
}

int dateNumber(int year, int month, int day) {
    static const int length[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes the length table below.
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > length[month - 1] + (month == 2 && leap ? 1 : 0)) return 0;
    return year * 10000 + month * 100 + day;
}

int todayUtc() {
    if (Endless_Run::today > 0) return Endless_Run::today;
    // The civil date of a day count since 1970-01-01 (the proleptic Gregorian calendar),
    // by hand: the browser's C++ library has no calendar types.
    const int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Rounds down before 1970 as well: second -1 falls on day -1, not day 0. Adding 719468 counts
    // from 1 March of year 0, so a leap day comes last in its counted year.
    int64_t z = (seconds >= 0 ? seconds : seconds - 86399) / 86400 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so 10 and 11 are January and February of the next calendar
    // year. For 1970-01-01, doy is 306 and mp is 10, giving day 1, month 1 and year 369 + 1600 +
    // 1.
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    const int y = int(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return dateNumber(y, m, d);
}

bool parseRunSeed(const std::string& text, int& seed, std::string& error) {
    int64_t v = -1;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // Reading into 64 bits lets 2147483648 parse and then fail the range test. The test of p
    // refuses trailing text such as "12x". On failure seed is left untouched.
    if (text.empty() || ec != std::errc() || p != end || v < 0 || v > Endless_Run::kMaxSeed) {
        error = "\"" + text + "\" is not a run seed: a whole number from 0 to " + std::to_string(Endless_Run::kMaxSeed);
        return false;
    }
    seed = int(v);
    return true;
}

std::string bestScoreKey(const std::string& mode, int date) {
    return mode == "daily" ? "dailyBest" + std::to_string(date) : "endlessBest";
}
std::string bestCavesKey(const std::string& mode, int date) {
    return mode == "daily" ? "dailyBestCaves" + std::to_string(date) : "endlessBestCaves";
}

} // namespace tether::endless
