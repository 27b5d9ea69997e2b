// The steering sources held, the one direction that repeats, and its next repeat.
#include "gamepad/Steering.h"

namespace gamepad {

namespace {

PadButton directionOf(SteeringSource source) {
    return source == SteeringSource::DpadLeft || source == SteeringSource::StickLeft ? PadButton::Left
                                                                                     : PadButton::Right;
}

} // namespace

bool stickHolds(int value, PadButton towards, bool heldBefore) {
    // Negating in int keeps full left in range: -32768 becomes 32768. A stick at -10000 gives
    // 10000, which keeps Left held but is too little to start it.
    const int along = towards == PadButton::Left ? -value : value;
    return along >= (heldBefore ? kStickLetGo : kStickHeld);
}

StickHeld stickAt(int value, StickHeld before) {
    return {stickHolds(value, PadButton::Left, before.left),
            stickHolds(value, PadButton::Right, before.right)};
}

bool Steering::holds(PadButton direction) const {
    for (const auto& [pad, source] : held_)
        if (directionOf(source) == direction)
            return true;
    return false;
}

std::optional<PadButton> Steering::set(int pad, SteeringSource source, bool held, Time now) {
    const PadButton direction = directionOf(source);
    const bool before = holds(direction);
    // The set ignores a source reported twice, so the stick's stream of moves gives no extra
    // steps.
    if (held)
        held_.insert({pad, source});
    else
        held_.erase({pad, source});
    const bool after = holds(direction);
    if (!before && after) {
        repeating_ = direction;
        next_ = now + pace_.delay;
        return direction;
    }
    // An opposite direction still held does not take over: hold Left, press and let go Right, and
    // nothing repeats until a direction is newly held.
    if (repeating_ == direction && !after)
        repeating_.reset();
    return std::nullopt;
}

void Steering::letGo(int pad) {
    std::erase_if(held_, [pad](const auto& entry) { return entry.first == pad; });
    // Another pad holding the same direction keeps the repeat going.
    if (repeating_ && !holds(*repeating_))
        repeating_.reset();
}

std::optional<PadButton> Steering::repeat(Time now) {
    if (!repeating_ || now < next_)
        return std::nullopt;
    // Counting from the due time keeps lateness from adding up: with an interval of 33 ms, a
    // repeat due at 500 and seen at 505 leaves the next at 533; seen at 600, it moves to 633.
    next_ += pace_.interval;
    if (next_ <= now)
        next_ = now + pace_.interval;
    return repeating_;
}

std::optional<Steering::Time> Steering::nextRepeat() const {
    if (!repeating_)
        return std::nullopt;
    return next_;
}

} // namespace gamepad
