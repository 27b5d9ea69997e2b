// The platform for a screen whose mode cannot be switched from here (Qt's offscreen platform,
// Wayland without X, ...): nothing is measured and every switch is refused.
#pragma once

#include "display/DisplayPlatform.h"

namespace display {

class RefusingPlatform final : public DisplayPlatform {
  public:
    ScreenCaps screenCaps() override { return {}; }
    std::int32_t changeDisplaySettings(DevModeBytes&, std::uint32_t) override { return DISP_CHANGE_FAILED; }
};

} // namespace display
