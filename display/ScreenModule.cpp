// The two display-mode records and the three procedures over whichever platform is in use.
#include "display/ScreenModule.h"

#include "display/DisplayPlatform.h"
#include "display/RefusingPlatform.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <utility>

#include "display/X11Platform.h"

namespace display {

namespace {

inline constexpr std::uint16_t kGameWidth = 640;
inline constexpr std::uint16_t kGameHeight = 480;
inline constexpr std::uint16_t kGameBitsPerPixel = 16;
inline constexpr std::uint32_t kModeFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;

std::array<DevMode, 2> modes;

std::unique_ptr<DisplayPlatform>& platform() {
    static std::unique_ptr<DisplayPlatform> current = std::make_unique<RefusingPlatform>();
    return current;
}

std::function<void(int)> guardianWatcher;
int watchedLink = -1;

// Tells the watcher of a new descriptor; `changed` also when the number is the same, which a
// replaced guardian's link may have.
void reportGuardianLink(bool changed = false) {
    const int fd = platform()->guardianLinkFd();
    if (fd == watchedLink && !changed)
        return;
    watchedLink = fd;
    if (guardianWatcher)
        guardianWatcher(fd);
}

} // namespace

void setPlatform(std::unique_ptr<DisplayPlatform> next) {
    platform() = next ? std::move(next) : std::make_unique<RefusingPlatform>();
    reportGuardianLink();
}

void watchGuardian(std::function<void(int fd)> linkChanged) {
    guardianWatcher = std::move(linkChanged);
    watchedLink = platform()->guardianLinkFd();
    if (guardianWatcher)
        guardianWatcher(watchedLink);
}

void guardianLinkReadable() {
    reportGuardianLink(platform()->guardianLinkReadable());
}

void resetModes() {
    modes = {};
}

void usePlatform(std::string_view qtPlatformName, bool modeSwitchAllowed) {
    // Another platform is a class of its own beside these two, chosen here.
    if (qtPlatformName == "xcb")
        setPlatform(std::make_unique<X11Platform>(std::string{}, modeSwitchAllowed));
    else
        setPlatform(std::make_unique<RefusingPlatform>());
    platform()->prepareSwitch(kGameWidth, kGameHeight);
}

std::optional<OutputPlace> gameMonitor() {
    return platform()->gameMonitor();
}

void SaveDesktopMode() {
    DevMode& desktop = modes[1];
    desktop.dmSize = kDevModeSize;
    desktop.dmFields = kModeFields;
    const ScreenCaps caps = platform()->screenCaps();
    desktop.dmPelsWidth = static_cast<std::uint32_t>(caps.width);
    desktop.dmPelsHeight = static_cast<std::uint32_t>(caps.height);
    desktop.dmBitsPerPel = static_cast<std::uint32_t>(caps.bitsPerPixel);
    desktop.dmDisplayFrequency = static_cast<std::uint32_t>(caps.refresh);
}

void SetGameMode() {
    DevMode& game = modes[0];
    game.dmSize = kDevModeSize;
    game.dmFields = kModeFields;
    game.dmPelsWidth = kGameWidth;
    game.dmPelsHeight = kGameHeight;
    game.dmBitsPerPel = kGameBitsPerPixel;
    game.dmDisplayFrequency = 0;
}

bool ApplyMode(std::int32_t index) {
    // A wrong index is the caller's mistake; switching nothing is the harmless answer to it.
    if (index < 0 || index >= static_cast<std::int32_t>(modes.size()))
        return false;
    DevMode& mode = modes[static_cast<std::size_t>(index)];
    DevModeBytes buffer = mode.toBytes();
    const std::int32_t result = platform()->changeDisplaySettings(buffer, kChangeDisplayFlags);
    mode = DevMode::fromBytes(buffer);
    reportGuardianLink();
    return result == DISP_CHANGE_SUCCESSFUL;
}

const DevMode& DisplayModes(int index) {
    if (index < 0 || index >= static_cast<int>(modes.size()))
        throw std::out_of_range("DisplayModes: index must be 0 or 1");
    return modes[static_cast<std::size_t>(index)];
}

} // namespace display
