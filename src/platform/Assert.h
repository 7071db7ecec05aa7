// TETHER_ASSERT(cond): a programmer error, not bad data. When `cond` is false the
// failure is logged with its place ("file:line: assertion failed: cond") in the
// game's log, or on stderr when no runtime exists. A release build then goes on,
// so the caller follows the check with its fallback:
//
//   if (!TETHER_ASSERT(width >= 0)) width = 0;
//
// Debug builds and sanitizer builds (TETHER_ASSERT_ABORTS) stop there instead,
// where a test or a developer is watching. The check is always evaluated.
#pragma once

#include <functional>
#include <string>

namespace tether {

/// True in builds where a failed TETHER_ASSERT aborts.
bool assertsAbort();
/// Where failures are logged (the runtime puts its log here); empty: stderr.
void setAssertLog(std::function<void(const std::string&)> log);

namespace detail {
/// Logs the failure; aborts in the builds of assertsAbort(). Returns false.
bool assertFailed(const char* condition, const char* file, int line);
} // namespace detail

} // namespace tether

#define TETHER_ASSERT(cond) (static_cast<bool>(cond) ? true : ::tether::detail::assertFailed(#cond, __FILE__, __LINE__))
