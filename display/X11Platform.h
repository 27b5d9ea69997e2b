// The display-mode switch on X11: XRandR on an Xlib connection opened for each call, plus the
// guardian that puts the desktop's mode back if the game ends without doing it.
#pragma once

#include "display/DisplayPlatform.h"
#include "display/RecordedMode.h"

#include <optional>
#include <string>

namespace display {

class X11Platform final : public DisplayPlatform {
  public:
    // An empty name means $DISPLAY. With switching not allowed every switch is refused, but the
    // screen is still read.
    explicit X11Platform(std::string displayName = {}, bool switchingAllowed = true)
        : displayName_(std::move(displayName)), switchingAllowed_(switchingAllowed) {}

    std::optional<OutputPlace> gameOutput() override;

    // Also keeps the exact configuration of the game's output, so that the way back is to the
    // same mode and not merely one of the same size.
    ScreenCaps screenCaps() override;

    // X11 cannot change the colour depth of a running screen: dmBitsPerPel is not looked at, the
    // 16 bits the game asks for are never set, and the result tells only of the size switch. The
    // flag word has no meaning here either.
    std::int32_t changeDisplaySettings(DevModeBytes& devMode, std::uint32_t flags) override;

  private:
    std::string displayName_;
    bool switchingAllowed_;
    std::optional<RecordedMode> desktop_;
};

} // namespace display
