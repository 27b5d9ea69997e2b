// The X screen seen through XRandR on an Xlib connection of its own (never Qt's): reading the
// mode of the output that shows the game, switching that output to a mode of another size, and
// putting a recorded configuration back exactly.
#pragma once

#include "display/ModePlanning.h"
#include "display/RecordedMode.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct _XDisplay;

namespace display {

struct ScreenReading {
    RecordedMode mode;
    std::string outputName;   // as Qt names the screen too
    std::int32_t depth = 0;   // of the root window
    std::int32_t refresh = 0; // whole hertz
};

class RandrScreen {
  public:
    // Opens the named display; an empty name means $DISPLAY. isOpen() tells whether that worked and
    // the server speaks XRandR 1.2 or later.
    explicit RandrScreen(const std::string& displayName);
    ~RandrScreen();
    RandrScreen(const RandrScreen&) = delete;
    RandrScreen& operator=(const RandrScreen&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    std::string displayName() const;

    // The output that shows the game: the primary output when it is lit, else the lit output at
    // the screen's corner (0, 0), else the first lit one. Nothing when no output is lit.
    std::optional<ScreenReading> read();

    // Switches the game's output to one of its own modes that fits the wish, keeping its position,
    // rotation and the other outputs. DISP_CHANGE_BADMODE, and nothing touched, when the output
    // offers no such mode. `justBefore` runs once a mode is chosen, right before the change.
    std::int32_t switchTo(const ModeWish& wish, const std::function<void()>& justBefore = {});

    // Whether switchTo(wish) would find a mode to switch to now; nothing is changed.
    bool offers(const ModeWish& wish);

    // Puts the recorded mode, rotation and outputs back on the recorded CRTC, where that CRTC is now
    // (another output turned off meanwhile may have moved it), and makes the screen just large
    // enough for the lit outputs, so that none of it lies outside every monitor. When the recorded
    // mode is gone it falls back to a mode of the recorded size and rate on the game's output.
    std::int32_t restore(const RecordedMode& recorded);

  private:
    struct Target;
    // The change switchTo(wish) would make, or why there is none.
    std::int32_t findTarget(const ModeWish& wish, Target& target);
    std::int32_t apply(const Target& target);

    _XDisplay* display_ = nullptr;
};

} // namespace display
