// A start's activation: read, handed on, used, and an X11 launcher told when a start is done.
#include "desktop/Activation.h"

#include "desktop/WaylandAttention.h"
#include "desktop/X11StartupNotification.h"
#include "desktop/qtprivate/X11Time.h"

#include <QWindow>

#include <charconv>
#include <cstdlib>

namespace desktop {
namespace {

inline constexpr const char* kWaylandToken = "XDG_ACTIVATION_TOKEN";
inline constexpr const char* kStartupId = "DESKTOP_STARTUP_ID";
// A startup id of the game's own making, for a start that was given none: launchers end their ids
// with the time of the player's action the same way.
inline constexpr std::string_view kOwnIdPrefix = "glim-start_TIME";

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

StartActivation StartActivation::fromEnvironment() {
    return StartActivation(environment(kWaylandToken), environment(kStartupId));
}

std::string StartActivation::toHandOn(const Platform& platform) const {
    switch (platform.kind()) {
    case Platform::Kind::Wayland:
        return waylandToken_.empty() ? startupId_ : waylandToken_;
    case Platform::Kind::X11:
        if (!startupId_.empty())
            return startupId_;
        if (const auto now = serversTimeNow())
            return std::string(kOwnIdPrefix) + std::to_string(*now);
        return {};
    case Platform::Kind::Other:
        break;
    }
    return {};
}

void StartActivation::offerAsWaylandToken() const {
    if (waylandToken_.empty() && !startupId_.empty())
        ::setenv(kWaylandToken, startupId_.c_str(), 1);
}

void StartActivation::useForThisStart(const Platform& platform) const {
    if (platform.kind() != Platform::Kind::Wayland)
        return;
    ::unsetenv(kStartupId); // not for the programs the game starts
}

void StartActivation::finishWithoutWindow(const Platform& platform) const {
    if (platform.kind() == Platform::Kind::X11 && !startupId_.empty())
        sendStartupRemove(startupId_);
}

std::optional<std::uint32_t> startupIdTime(std::string_view id) {
    const auto at = id.rfind("_TIME");
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = id.substr(at + 5);
    std::uint32_t time = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
    if (error != std::errc() || end != digits.data() + digits.size() || time == 0)
        return std::nullopt;
    return time;
}

void useActivation(const Platform& platform, const std::string& activation) {
    if (platform.kind() == Platform::Kind::Wayland) {
        if (activation.empty())
            ::unsetenv(kWaylandToken);
        else
            ::setenv(kWaylandToken, activation.c_str(), 1);
        return;
    }
    if (platform.kind() != Platform::Kind::X11)
        return;
    if (const auto time = startupIdTime(activation))
        stampActivationsWith(*time);
    else
        takeTheServersTimeNow();
}

void askForAttention(QWindow* window, const Platform& platform) {
    if (!window)
        return;
    if (platform.kind() == Platform::Kind::Wayland)
        requestWaylandAttention(window);
    else
        window->alert(0); // X11: the window's demands-attention state, until it is activated
}

} // namespace desktop
