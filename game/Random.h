// The game's one source of uniform random numbers in [0, 1), reseeded from the clock at every new
// game. Tests hand in a seeded source so that a game replays to the frame.
#pragma once

#include <cstdint>
#include <random>

namespace game {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual void reseedFromClock() = 0;
    virtual double next() = 0; // uniform in [0, 1)
};

// A Mersenne Twister; reseedFromClock() seeds it from the system clock.
class ClockRandom : public RandomSource {
  public:
    void reseedFromClock() override;
    double next() override;
    void seed(std::uint64_t value) { engine_.seed(value); }

  private:
    std::mt19937_64 engine_{0};
};

// Replays exactly: every reseed starts again from its own seed, the next seed of a sequence.
class SeededRandom : public RandomSource {
  public:
    explicit SeededRandom(std::uint64_t seed) : seed_(seed), engine_(seed) {}
    void reseedFromClock() override { engine_.seed(seed_ + reseeds_++); }
    double next() override;

  private:
    std::uint64_t seed_;
    std::uint64_t reseeds_ = 0;
    std::mt19937_64 engine_;
};

} // namespace game
