// GetDC / GetDeviceCaps / ChangeDisplaySettingsA. Built only on Windows.
#include "display/WindowsPlatform.h"

#include <windows.h>

#include <cstring>

namespace display {

static_assert(sizeof(DEVMODEA) >= kDevModeSize);

ScreenCaps WindowsPlatform::screenCaps() {
    HDC dc = GetDC(nullptr);
    ScreenCaps caps{GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES), GetDeviceCaps(dc, BITSPIXEL),
                    GetDeviceCaps(dc, VREFRESH)};
    ReleaseDC(nullptr, dc);
    return caps;
}

std::int32_t WindowsPlatform::changeDisplaySettings(DevModeBytes& devMode, std::uint32_t flags) {
    // An aligned record: the byte buffer itself promises no alignment. Its dmSize says 124, so
    // Windows reads and writes no further than the bytes handed over.
    DEVMODEA record{};
    std::memcpy(&record, devMode.data(), kDevModeSize);
    const LONG result = ChangeDisplaySettingsA(&record, flags);
    std::memcpy(devMode.data(), &record, kDevModeSize);
    return result;
}

} // namespace display
