// The text form of a recorded XRandR configuration.
#include "display/RecordedMode.h"

#include <charconv>
#include <limits>

namespace display {

namespace {

// Reads one number off the front of `text` and drops it with the space behind it. `text` moves on
// only when the whole word was a number that fits Int.
template <typename Int> bool take(std::string_view& text, Int& value) {
    const auto end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    // A second space in a row leaves an empty word here and fails the parse.
    if (word.empty())
        return false;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character it can't use, so "12x" reads as 12 and only the
    // pointer check rejects it.
    if (ec != std::errc{} || ptr != word.data() + word.size())
        return false;
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    return true;
}

} // namespace

std::string toText(const RecordedMode& m) {
    std::string text;
    auto add = [&text](auto value) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(value);
    };
    // This order is the format: recordedModeFromText() takes the fields in the same sequence, so
    // both must change together.
    add(m.crtc);
    add(m.mode);
    add(m.x);
    add(m.y);
    add(m.rotation);
    add(m.modeWidth);
    add(m.modeHeight);
    add(m.screenWidth);
    add(m.screenHeight);
    add(m.screenMmWidth);
    add(m.screenMmHeight);
    for (const auto output : m.outputs)
        add(output);
    return text;
}

std::optional<RecordedMode> recordedModeFromText(std::string_view text) {
    RecordedMode m;
    if (!(take(text, m.crtc) && take(text, m.mode) && take(text, m.x) && take(text, m.y) &&
          take(text, m.rotation) && take(text, m.modeWidth) && take(text, m.modeHeight) &&
          take(text, m.screenWidth) && take(text, m.screenHeight) && take(text, m.screenMmWidth) &&
          take(text, m.screenMmHeight)))
        return std::nullopt;
    // The outputs carry no count; being last, they simply run to the end of the text.
    while (!text.empty()) {
        std::uint64_t output = 0;
        if (!take(text, output))
            return std::nullopt;
        m.outputs.push_back(output);
    }
    // Zero is X's None for a CRTC or mode. Physical sizes may be 0, and positions may be negative.
    const bool sane = m.crtc != 0 && m.mode != 0 && !m.outputs.empty() && m.modeWidth > 0 &&
                      m.modeHeight > 0 && m.screenWidth > 0 && m.screenHeight > 0 && m.screenMmWidth >= 0 &&
                      m.screenMmHeight >= 0;
    if (!sane)
        return std::nullopt;
    return m;
}

} // namespace display
