// The browser build reads and prints numbers through the printf/strtod
// fallbacks; the dumps of both builds match only if those agree with
// std::from_chars and std::to_chars. Here both run side by side.
#include "platform/Portability.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>

using namespace tether;
using namespace tether::portability_detail;

namespace {

// Gives the reference text: without a format argument, to_chars picks the shortest digits that
// read back as the same float, in fixed or scientific form, whichever is shorter. 100 gives "100",
// while 1e5 gives "1e+05" because "100000" is longer.
std::string viaToChars(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating null, so the string is cut at the returned end. A float takes
    // at most about 15 characters here, well inside the buffer.
    return std::string(buf, end);
}

} // namespace

TEST(Portability, ShortestTextMatchesToChars) {
    // 0.001 and 0.0001 lie on either side of a change of form: "0.001" ties with "1e-03" and stays
    // fixed, "0.0001" loses to "1e-04". From 16777216 (2^24) on, neighbouring floats are 2 apart.
    const float table[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.1f,
                           0.5f,
                           1.5f,
                           10.0f,
                           100.0f,
                           1e5f,
                           123456.0f,
                           1234567.0f,
                           123456792.0f,
                           1e10f,
                           1.17549435e-38f,
                           1e-45f,
                           3.4028235e38f,
                           0.001f,
                           0.0001f,
                           1e-5f,
                           2.5e-7f,
                           16777216.0f,
                           16777218.0f,
                           33.333332f,
                           -7.25f,
                           1e21f,
                           8.589973e9f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (float v : table) EXPECT_EQ(shortestTextWithPrintf(v), viaToChars(v)) << "bits of " << v;

    // Every exponent, random mantissas: the boundary cases of the digit search.
    std::mt19937 rng(7);
    for (int i = 0; i < 200000; ++i) {
        // Raw bits, unlike a uniform range, spread the values over all magnitudes, subnormals and
        // infinities included; the fixed seed repeats the same run.
        uint32_t bits = rng();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isnan(v)) continue;
        ASSERT_EQ(shortestTextWithPrintf(v), viaToChars(v)) << "bits " << bits;
    }
    // Game-sized values on a grid, as positions and times are.
    for (int i = -20000; i <= 20000; ++i) {
        float v = float(i) * 0.01f;
        ASSERT_EQ(shortestTextWithPrintf(v), viaToChars(v));
    }
}

TEST(Portability, ParsingAgreesWithFromChars) {
    const char* table[] = {"0",      "-0",           "1",     "-1.5",  ".5",        "5.",   "1e3",   "1E-3",
                           "2.5e+2", "1e",           "e5",    "",      "-",         ".",    "+1",    " 1",
                           "1 ",     "0x10",         "1.2.3", "inf",   "-infinity", "nan",  "1e400", "1e-400",
                           "1e-40",  "3.4028236e38", "0.1f",  "12abc", "007",       "1_000"};
    for (const char* s : table) {
        std::string_view text(s);
        double expectD = -42, gotD = -42;
        auto rd = std::from_chars(text.data(), text.data() + text.size(), expectD);
        // from_chars also succeeds on a prefix: "12abc" gives 12 and stops at 'a'. Only a text
        // read to its end counts as accepted.
        bool okD = rd.ec == std::errc() && rd.ptr == text.data() + text.size();
        EXPECT_EQ(parseWithStrto(text, gotD), okD) << "'" << s << "' as double";
        // NaN is unequal even to itself, so for "nan" only acceptance is compared.
        if (okD && !std::isnan(expectD)) {
            EXPECT_EQ(gotD, expectD) << "'" << s << "'";
        }

        // Float is read separately because its range is narrower: "3.4028236e38" fits a double but
        // rounds past the largest float, so it must be refused.
        float expectF = -42, gotF = -42;
        auto rf = std::from_chars(text.data(), text.data() + text.size(), expectF);
        bool okF = rf.ec == std::errc() && rf.ptr == text.data() + text.size();
        EXPECT_EQ(parseWithStrto(text, gotF), okF) << "'" << s << "' as float";
        if (okF && !std::isnan(expectF)) {
            EXPECT_EQ(gotF, expectF) << "'" << s << "'";
        }
        if (!okF) {
            EXPECT_EQ(gotF, -42) << "a failed read leaves the value alone";
        }
    }
    // Round trips of printed floats read back the same float (the dumps' own numbers).
    std::mt19937 rng(11);
    for (int i = 0; i < 50000; ++i) {
        uint32_t bits = rng();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // Infinities and NaNs are left out; the rest must come back exactly, since the shortest
        // text still singles out one float.
        if (!std::isfinite(v)) continue;
        std::string text = viaToChars(v);
        float back = 0;
        ASSERT_TRUE(parseWithStrto(text, back)) << text;
        ASSERT_EQ(back, v) << text;
    }
}
