// A level won with the keyboard alone on the real game, and Enter alone starting the next: the
// pilot steers from the game's glim.sight log with xdotool's arrow keys.
#include "tests/support/realgame/SteeredGame.h"

#include <algorithm>
#include <chrono>
#include <iostream>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class RealWonLevel : public SteeredGame {};

TEST_F(RealWonLevel, EnterAfterAWonLevelStartsTheNext) {
    ASSERT_NO_FATAL_FAILURE(startGame({"QT_LOGGING_RULES=glim.frame.debug=true;glim.sight.debug=true"}));
    // The game starts with the focus on Continue, and the first level of "Mixed" is a digits level.
    xdotool({"key", "Return"});
    ASSERT_TRUE(nextFrame(kSightLevelStarts)) << "no level on Enter at the start";

    const WonLevel level = winDigitsLevel(kSightLevelWithin, kSightGames);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(level.won) << "no level won within " << kSightLevelWithin.count() << " s; " << level.frames
                           << " frames";
    ASSERT_TRUE(level.last);
    const auto& last = level.last;
    std::cout << "level won in " << level.frames << " frames, " << level.played.count() << " ms, "
              << level.keys << " arrow keys; keys took up to " << level.longestLag << " frames to show\n";

    // Continue is back with the focus: Enter alone starts the next level, a letters level of
    // "Mixed" with a goal of its own. Regression: the focus stayed on the playfield, where Enter
    // does nothing.
    pause(500ms); // the level-complete sound plays out while Continue shows
    (void)newSightLines();
    xdotool({"key", "Return"});
    const std::optional<SightFrame> next = nextFrame(kSightLevelStarts);
    ASSERT_TRUE(next) << "no new level on Enter after a won level";
    EXPECT_NE(next->goal, last->goal);
    bool ok = false;
    next->goal.toInt(&ok);
    EXPECT_FALSE(ok) << "the next level of \"Mixed\" is a letters level; goal " << next->goal.data();
    EXPECT_TRUE(gameRunning());
}

} // namespace
} // namespace ui::test
