// One monitor of the desktop in the screen's pixels, named as the window system names it.
#pragma once

#include <cstdint>
#include <string>

namespace display {

struct OutputPlace {
    std::string name; // "DUMMY1", "HDMI-1": the name Qt gives the screen too
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const OutputPlace&) const = default;
};

} // namespace display
