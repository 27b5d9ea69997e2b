// The real game played from its glim.sight log: the lines a test has not read yet, the next frame,
// and a digits level won with the arrow keys by the LevelPlanner.
#pragma once

#include "tests/support/realgame/GameOnServer.h"
#include "tests/support/realgame/LevelPlanner.h"

#include <chrono>
#include <optional>
#include <vector>

namespace test_support {

// Generous limits for a level the pilot plays: a digits goal of up to 40 takes well under a minute
// to catch; none of them is what a test measures.
inline constexpr auto kSightLevelWithin = std::chrono::seconds(240);
inline constexpr auto kSightLevelStarts = std::chrono::seconds(60);
// Games the pilot may play before it wins (see winDigitsLevel).
inline constexpr int kSightGames = 3;

// The driven build, whose glim.sight log says what a player sees.
class SteeredGame : public GameOnServer {
  protected:
    SteeredGame() { useDrivenBuild(); }

    // The log's lines of glim.sight not read yet, without the category's name.
    std::vector<QByteArray> newSightLines();
    // Waits for the first frame line after the ones read so far.
    std::optional<SightFrame> nextFrame(std::chrono::milliseconds limit);

    struct WonLevel {
        bool won = false;
        std::optional<SightFrame> last; // the level's last frame
        int frames = 0;                 // of the game that won
        int keys = 0;
        int longestLag = 0; // frames a move took to show
        int games = 1;      // 1 unless the pilot lost and played a new game
        std::chrono::milliseconds played{};
    };
    // With a digits level started, steers through it until it is won. The pilot looks a few frames
    // ahead of keys that travel through xdotool; on a loaded machine a key can come later than it
    // reckons and a game is lost. It then plays a new game (by mouse: the level it wins is still
    // steered by keys alone), up to `games` games in all; the test fails when they are all lost.
    WonLevel winDigitsLevel(std::chrono::milliseconds limit, int games);

  private:
    qsizetype read_ = 0;
};

} // namespace test_support
