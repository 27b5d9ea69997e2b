// Input as a player gives it, through xdotool on a test's X server: clicks, keys, typed text, and
// the window queries that go with them.
#pragma once

#include "tests/support/WaitUntil.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

class Subprocess;

bool xdotoolInstalled();

// Runs xdotool on the display to its end; its standard output, or nothing when it did not end
// within the limit. It reads the letters it types in UTF-8, as the tests write them.
std::optional<std::string> xdotool(const std::string& displayName, const std::vector<std::string>& arguments,
                                   std::chrono::milliseconds within = kGenerousWait);

// Runs xdotool on the display; whether it ended with exit code 0 within the limit (a search that
// finds nothing ends with 1).
bool xdotoolSucceeds(const std::string& displayName, const std::vector<std::string>& arguments,
                     std::chrono::milliseconds within = kGenerousWait);

// xdotool started and left running, for commands that must go out at the same moment on two
// servers.
std::unique_ptr<Subprocess> startXdotool(const std::string& displayName,
                                         const std::vector<std::string>& arguments);

} // namespace test_support
