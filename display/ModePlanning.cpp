// Mode choice and screen-size planning for an XRandR switch.
#include "display/ModePlanning.h"

#include <algorithm>
#include <cmath>

namespace display {

// The frame rate is the dot clock divided by the dots in one frame: 148,500,000 Hz over 2200 x
// 1125 gives 60. Double scan sends each line twice and so halves the rate; interlace sends half
// the lines per field and so doubles it.
double refreshRate(const ModeTimings& mode) {
    // Held as a double so that halving an odd total keeps the half line: 1125 becomes 562.5, not
    // 562.
    double vTotal = mode.vTotal;
    if (mode.doubleScan)
        vTotal *= 2;
    if (mode.interlace)
        vTotal /= 2;
    if (mode.hTotal == 0 || vTotal == 0)
        return 0;
    return static_cast<double>(mode.dotClock) / (static_cast<double>(mode.hTotal) * vTotal);
}

std::int32_t wholeHertz(double rate) {
    // Rounding lets 59.94 answer a wish for 60, where truncation would give 59.
    return static_cast<std::int32_t>(std::lround(rate));
}

std::optional<ModeTimings> pickMode(std::span<const ModeTimings> offered, const ModeWish& wish,
                                    bool sideways) {
    auto sized = [&](const ModeTimings& m) {
        const std::int32_t w = sideways ? m.height : m.width;
        const std::int32_t h = sideways ? m.width : m.height;
        return w == wish.width && h == wish.height;
    };
    // The id alone is not enough: a mode whose size differs from the wish is passed over, and the
    // search goes on by rate.
    if (wish.exactId) {
        for (const auto& m : offered)
            if (m.id == *wish.exactId && sized(m))
                return m;
    }
    if (wish.refreshHz) {
        for (const auto& m : offered)
            if (sized(m) && wholeHertz(refreshRate(m)) == *wish.refreshHz)
                return m;
    }
    for (const auto& m : offered)
        if (sized(m))
            return m;
    return std::nullopt;
}

std::optional<ScreenPlan> planScreen(Size current, Size wanted, Rect changed, std::span<const Rect> others,
                                     Size minimum, Size maximum) {
    Size after = wanted;
    auto hold = [&after](const Rect& r) {
        after.width = std::max(after.width, r.x + r.width);
        after.height = std::max(after.height, r.y + r.height);
    };
    hold(changed);
    for (const auto& r : others)
        hold(r);
    after.width = std::max(after.width, minimum.width);
    after.height = std::max(after.height, minimum.height);
    if (after.width > maximum.width || after.height > maximum.height)
        return std::nullopt;
    // Each axis takes the larger value by itself: going from 1024 x 768 to 768 x 1024 passes
    // through 1024 x 1024.
    const Size before{std::max(current.width, after.width), std::max(current.height, after.height)};
    return ScreenPlan{before, after};
}

} // namespace display
