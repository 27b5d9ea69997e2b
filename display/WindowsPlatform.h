// The display-mode switch on Windows: GetDeviceCaps on the screen's device context and
// ChangeDisplaySettingsA with the 124-byte record. Built only on Windows.
#pragma once

#include "display/DisplayPlatform.h"

namespace display {

class WindowsPlatform final : public DisplayPlatform {
  public:
    ScreenCaps screenCaps() override;
    std::int32_t changeDisplaySettings(DevModeBytes& devMode, std::uint32_t flags) override;
};

} // namespace display
