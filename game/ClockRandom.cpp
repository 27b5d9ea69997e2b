// The game's random sources.
#include "game/Random.h"

#include <chrono>

namespace game {

namespace {

// 53 random bits make a double in [0, 1) without the rounding-up that generate_canonical allows.
double unitInterval(std::mt19937_64& engine) {
    return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

} // namespace

void ClockRandom::reseedFromClock() {
    engine_.seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

double ClockRandom::next() {
    return unitInterval(engine_);
}

double SeededRandom::next() {
    return unitInterval(engine_);
}

} // namespace game
