// The ship's steps from a pad's D-pad and left stick: one step when a direction is first held,
// then repeats at the keyboard's pace for as long as it stays held. Plain arithmetic on times the
// caller gives, so the pace is tested without a clock or a device.
#pragma once

#include "gamepad/PadButton.h"

#include <chrono>
#include <optional>
#include <set>
#include <utility>

namespace gamepad {

// The keyboard's auto-repeat: the first repeat comes `delay` after the press, the next ones every
// `interval`.
struct RepeatPace {
    std::chrono::milliseconds delay{500};
    std::chrono::milliseconds interval{33};
};

// The four things on a pad that steer.
enum class SteeringSource { DpadLeft, DpadRight, StickLeft, StickRight };

// The stick counts as held past half its travel and as let go again below a quarter, so a stick
// resting near the edge of the dead zone does not chatter.
inline constexpr int kStickHeld = 16384;
inline constexpr int kStickLetGo = 8192;
// Whether a stick at `value` (-32768 to 32767 along its x axis) holds `towards`, given whether it
// held it before.
bool stickHolds(int value, PadButton towards, bool heldBefore);

// The two directions of one stick, each held or let go on its own.
struct StickHeld {
    bool left = false;
    bool right = false;
};
// What a stick that held `before` holds once it stands at `value`: each direction against its own
// thresholds and what it held itself.
StickHeld stickAt(int value, StickHeld before);

class Steering {
  public:
    using Time = std::chrono::steady_clock::time_point;

    explicit Steering(RepeatPace pace) : pace_(pace) {}

    // A source of one pad is now held or let go. A direction that was not held by any source and
    // now is gives its step at once and becomes the one that repeats; the direction that repeats
    // stops as soon as nothing holds it any more.
    std::optional<PadButton> set(int pad, SteeringSource source, bool held, Time now);
    // Everything a pad held is let go (the pad was pulled out).
    void letGo(int pad);
    // The repeat that is due by `now`, if any. A late call gives one step, not the ones it
    // missed: a step always follows the player's thumb, never a backlog.
    std::optional<PadButton> repeat(Time now);
    // When the next repeat falls due, while a direction is held.
    std::optional<Time> nextRepeat() const;

  private:
    bool holds(PadButton direction) const;

    RepeatPace pace_;
    std::set<std::pair<int, SteeringSource>> held_;
    std::optional<PadButton> repeating_;
    Time next_{};
};

} // namespace gamepad
