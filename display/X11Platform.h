// The display-mode switch on X11: XRandR on Xlib connections of its own, plus the guardian that
// puts the desktop's mode back if the game ends without doing it.
#pragma once

#include "display/DisplayPlatform.h"
#include "display/RandrScreen.h"
#include "display/RecordedMode.h"

#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace display {

class X11Platform final : public DisplayPlatform {
  public:
    // An empty name means $DISPLAY. With switching not allowed every switch is refused, but the
    // screen is still read.
    explicit X11Platform(std::string displayName = {}, bool switchingAllowed = true)
        : displayName_(std::move(displayName)), switchingAllowed_(switchingAllowed) {}
    // Waits for a guardian still starting; one started ahead for a switch that never came is
    // released.
    ~X11Platform() override;

    // Reads the screen now, for the first screenCaps(), and keeps the connection for the first
    // switch. Where the game's output offers the size, the guardian is started on a thread of its
    // own: it has loaded and answered by the time the switch comes, instead of on the way to it.
    void prepareSwitch(std::int32_t width, std::int32_t height) override;

    std::optional<OutputPlace> gameMonitor() override;

    // Also keeps the exact configuration of the game's output, so that the way back is to the
    // same mode and not merely one of the same size.
    ScreenCaps screenCaps() override;

    // X11 cannot change the colour depth of a running screen: dmBitsPerPel is not looked at, the
    // 16 bits the game asks for are never set, and the result tells only of the size switch. The
    // flag word has no meaning here either.
    std::int32_t changeDisplaySettings(DevModeBytes& devMode, std::uint32_t flags) override;

    // The guardian's link, watched by the game's event loop. A guardian that goes (SIGKILL, a
    // crash) while the screen shows the game's mode is replaced at once by a new one holding the
    // same desktop mode; the new one's ready byte comes through here as well.
    int guardianLinkFd() override;
    bool guardianLinkReadable() override;

  private:
    // Waits until a guardian started ahead has answered (or failed to).
    void guardianStarted();

    std::string displayName_;
    bool switchingAllowed_;
    std::optional<RecordedMode> desktop_;
    // From prepareSwitch(): the connection, until the first switch, and the reading, until the
    // first screenCaps().
    std::unique_ptr<RandrScreen> preparedScreen_;
    std::optional<ScreenReading> preparedReading_;
    std::thread guardianStarting_;
    bool guardianStartedAhead_ = false; // and not yet used by a switch that worked
    // The display whose mode the game switched, while it shows the game's mode.
    std::optional<std::string> switchedDisplay_;
};

} // namespace display
