// The script runner's line parser: any bytes as a script, run line by line on a
// fresh program (its own runtime and an in-memory store) per input, up to the
// first bad line (a `dump` line dumps). Only `frames` and `run` over ten seconds are
// skipped (their limit has its own test), so that a unit stays fast.
#include "headless/Runner.h"
#include "start/ProgramStart.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {
bool tooLong(const std::string& line) {
    std::istringstream in(line);
    std::string command, arg;
    in >> command >> arg;
    if (command != "frames" && command != "run") return false;
    double n = 0;
    auto r = std::from_chars(arg.data(), arg.data() + arg.size(), n);
    if (r.ec != std::errc()) return false;
    return command == "frames" ? n > 600 : n > 10;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::unique_ptr<tether::Runtime> rt = tether::startProgram(":memory:", "", 0, error);
    if (!rt) return 0;
    rt->log().echo = false;
    tether::ScriptRunner runner(*rt);
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    int lines = 0;
    for (std::string line; std::getline(script, line) && !runner.quitRequested() && lines < 64; ++lines) {
        if (tooLong(line)) continue;
        if (!runner.runLine(line, out, error)) break;
    }
    return 0;
}
