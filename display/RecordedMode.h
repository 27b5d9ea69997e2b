// One output's exact XRandR configuration (CRTC, mode id, position, rotation, outputs and screen
// size), enough to put the desktop back exactly as it was, refresh rate included, and its text form
// for handing it to the guardian on its command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace display {

struct RecordedMode {
    std::uint64_t crtc = 0;
    std::uint64_t mode = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t rotation = 1; // RR_Rotate_0
    std::vector<std::uint64_t> outputs;
    std::int32_t modeWidth = 0; // as the screen shows it, rotation applied
    std::int32_t modeHeight = 0;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::int32_t screenMmWidth = 0;
    std::int32_t screenMmHeight = 0;

    bool operator==(const RecordedMode&) const = default;
};

// Decimal numbers separated by single spaces, outputs last.
std::string toText(const RecordedMode& mode);

// The inverse of toText. Anything else (missing or extra numbers, signs where none belong, values
// out of range, no outputs, sizes not positive) is rejected: the text crosses a process boundary.
std::optional<RecordedMode> recordedModeFromText(std::string_view text);

} // namespace display
