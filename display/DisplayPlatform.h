// The seam under ScreenModule: what the display-mode procedures ask of the system (the four
// screen queries and the mode switch), so that the record handling runs unchanged on X11, on a
// platform that refuses, against a recording fake in the tests, and on any platform a port adds.
#pragma once

#include "display/DevMode.h"
#include "display/OutputPlace.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace display {

// Results of the switch, with the values Windows gives them.
inline constexpr std::int32_t DISP_CHANGE_SUCCESSFUL = 0;
inline constexpr std::int32_t DISP_CHANGE_FAILED = -1;
inline constexpr std::int32_t DISP_CHANGE_BADMODE = -2;

// The flag word the game passes with every switch.
inline constexpr std::uint32_t kChangeDisplayFlags = 0x80000000;

// What GetDeviceCaps answers for HORZRES, VERTRES, BITSPIXEL and VREFRESH.
struct ScreenCaps {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitsPerPixel = 0;
    std::int32_t refresh = 0;
};

class DisplayPlatform {
  public:
    virtual ~DisplayPlatform() = default;

    // The game will soon ask for a mode of this size: a platform may get ready for the switch
    // beforehand, while the windows are built.
    virtual void prepareSwitch(std::int32_t /*width*/, std::int32_t /*height*/) {}

    // The monitor that shows the game and where it lies now. A platform that cannot tell answers
    // nothing, and the window layer takes its own primary screen.
    virtual std::optional<OutputPlace> gameMonitor() { return std::nullopt; }

    // The mode the screen shows now. A platform that cannot tell answers zeros.
    virtual ScreenCaps screenCaps() = 0;

    // ChangeDisplaySettingsA: switches to the mode in the 124-byte record and may write into it.
    // Returns DISP_CHANGE_SUCCESSFUL when the switch was made.
    virtual std::int32_t changeDisplaySettings(DevModeBytes& devMode, std::uint32_t flags) = 0;

    // The descriptor of a helper that holds the way back (X11's guardian), for the event loop to
    // watch for reading; -1 where there is none.
    virtual int guardianLinkFd() { return -1; }
    // That descriptor became readable. Never blocks. True when the descriptor changed (a guardian
    // that went was replaced, or is no more).
    virtual bool guardianLinkReadable() { return false; }
};

// Puts a platform under ScreenModule, replacing the one before. usePlatform() calls it; tests hand
// in a fake.
void setPlatform(std::unique_ptr<DisplayPlatform> platform);

// Clears both records back to all zeros, as at program start, so that tests start alike.
void resetModes();

} // namespace display
