// What the real xrandr client reports about a screen: the screen's size and, for the primary (or
// first connected) output, the size, name and refresh of the mode it shows.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// One lit output: where it lies on the screen and the size it shows.
struct LitOutput {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool primary = false;
};

struct XrandrState {
    int screenWidth = 0;
    int screenHeight = 0;
    std::string output; // "DUMMY0"
    int modeWidth = 0;  // of the output's current mode
    int modeHeight = 0;
    std::string modeName; // "1024x768_70"
    double refresh = 0;   // the starred rate, "70.07"
    int x = 0;            // where that output lies on the screen
    int y = 0;
    std::vector<LitOutput> lit; // every output that shows a mode, in xrandr's order
};

// Parses `xrandr --current` output; nothing when it holds no screen line or no active mode.
std::optional<XrandrState> parseXrandr(const std::string& text);

// Runs /usr/bin/xrandr --current on the display.
std::optional<XrandrState> queryXrandr(const std::string& displayName);

// Runs /usr/bin/xrandr with the arguments on the display; true when it exited with 0.
bool runXrandr(const std::string& displayName, const std::vector<std::string>& arguments);

// Lights the dummy driver's second output at 1024 x 768 right of the first and makes it the
// primary one (it also offers 640 x 480). The driver lights DUMMY1 once it has a mode, but calls
// it connected only to a query that probes the outputs, which --current does not: this runs one.
// True when every xrandr call succeeded.
bool lightSecondOutputAsPrimaryOnTheRight(const std::string& displayName);

// Polls xrandr until the screen shows width x height or the limit passes; the last reading.
std::optional<XrandrState> waitForScreen(const std::string& displayName, int width, int height,
                                         std::chrono::milliseconds within,
                                         std::chrono::milliseconds step = std::chrono::milliseconds(20));

// Whether the screen and its output's mode are both width x height.
bool shows(const std::optional<XrandrState>& state, int width, int height);

// One line for a failure message.
std::string describe(const std::optional<XrandrState>& state);

// The guardian processes the game started for this display, found by their command lines.
std::vector<int> guardiansOf(const std::string& displayName);

} // namespace test_support
