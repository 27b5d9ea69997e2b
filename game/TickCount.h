// The millisecond tick count the frame loop paces itself by, and comparisons that survive its
// wrap-around.
#pragma once

#include <chrono>
#include <cstdint>

namespace game {

// Milliseconds of the steady clock, truncated to a signed 32-bit count that wraps around.
std::int32_t steadyTickCount();

// later - earlier, taken modulo 2^32 so that it stays right across the wrap.
constexpr std::int32_t ticksBetween(std::int32_t earlier, std::int32_t later) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(later) - static_cast<std::uint32_t>(earlier));
}

} // namespace game
