// The choices behind an XRandR switch, kept free of Xlib so they can be checked alone: which of an
// output's modes to take, its refresh rate, and the screen sizes to pass through on the way.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace display {

struct ModeTimings {
    std::uint64_t id = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint64_t dotClock = 0; // Hz
    std::uint32_t hTotal = 0;
    std::uint32_t vTotal = 0;
    bool doubleScan = false;
    bool interlace = false;
};

// Frames per second of a mode, as xrandr computes it; 0 when the timings are empty.
double refreshRate(const ModeTimings& mode);

// The refresh rate rounded to whole hertz, the way Windows reports VREFRESH.
std::int32_t wholeHertz(double rate);

struct ModeWish {
    std::int32_t width = 0; // as the screen shows it, rotation applied
    std::int32_t height = 0;
    std::optional<std::uint64_t> exactId;  // the recorded mode, taken whenever it is on offer
    std::optional<std::int32_t> refreshHz; // otherwise the first mode of the size at this rate
};

// Picks among an output's modes, listed in the output's order of preference, the one to switch
// to: the exact mode when it is offered and has the wished size; else the first of the wished size
// and rate; else the first of the wished size. Nothing when the output offers no mode of the size.
// `sideways` is true for an output turned by 90 or 270 degrees: its modes show with width and
// height swapped.
std::optional<ModeTimings> pickMode(std::span<const ModeTimings> offered, const ModeWish& wish,
                                    bool sideways);

struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const Size&) const = default;
};

struct ScreenPlan {
    Size before; // set before the CRTC changes, so that its new mode fits in the screen
    Size after;  // set after it: the screen the player sees
};

// The X screen must contain every CRTC at every step. Growing happens before the CRTC changes and
// shrinking after it. `wanted` is the screen the switch aims at; it grows as needed to hold the
// other CRTCs that stay lit. Nothing when the result cannot fit in [minimum, maximum].
std::optional<ScreenPlan> planScreen(Size current, Size wanted, Rect changed, std::span<const Rect> others,
                                     Size minimum, Size maximum);

} // namespace display
