// xdotool with the display and the locale the tests need.
#include "tests/support/Xdotool.h"

#include "tests/support/Subprocess.h"

#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

namespace {

inline constexpr const char* kXdotool = "/usr/bin/xdotool";

// Both entries matter to xdotool: the first picks the server, the second makes it decode typed
// text as UTF-8.
std::map<std::string, std::string> environmentOn(const std::string& displayName) {
    return {{"DISPLAY", displayName}, {"LC_ALL", "C.UTF-8"}};
}

} // namespace

bool xdotoolInstalled() {
    return access(kXdotool, X_OK) == 0;
}

// Returned even when the program could not be run, so callers check isStarted() first.
std::unique_ptr<Subprocess> startXdotool(const std::string& displayName,
                                         const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{kXdotool};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto tool = std::make_unique<Subprocess>(argv, environmentOn(displayName), Subprocess::Errors::Dropped);
    tool->closeInput();
    return tool;
}

std::optional<std::string> xdotool(const std::string& displayName, const std::vector<std::string>& arguments,
                                   std::chrono::milliseconds within) {
    const auto tool = startXdotool(displayName, arguments);
    if (!tool->isStarted())
        return std::nullopt;
    // Output is drained before the wait, since a child blocked on a full pipe would never end.
    // Reading and waiting each get the whole limit, so the default of 30 s can add up to about 60
    // s. The exit code is not looked at.
    std::string out = tool->readAll(within);
    if (!tool->wait(within))
        return std::nullopt;
    return out;
}

bool xdotoolSucceeds(const std::string& displayName, const std::vector<std::string>& arguments,
                     std::chrono::milliseconds within) {
    const auto tool = startXdotool(displayName, arguments);
    const auto status = tool->isStarted() ? tool->wait(within) : std::nullopt;
    // No status means not started or not ended in time; an end by a signal also counts as failure.
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

} // namespace test_support
