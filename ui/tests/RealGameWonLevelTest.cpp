// A level won with the keyboard alone on the real game, and Enter alone starting the next: the
// pilot steers from the game's glim.sight log with xdotool's arrow keys.
#include "ui/tests/RealGame.h"
#include "ui/tests/SightPilot.h"

#include <algorithm>
#include <chrono>
#include <iostream>

namespace ui::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Generous: a digits goal of up to 40 takes well under a minute to catch.
inline constexpr auto kLevelWithin = 240s;
inline constexpr auto kLevelStarts = 60s;
// The pilot looks a few frames ahead of keys that travel through xdotool; on a loaded machine a
// key can come later than it reckons and a game is lost. It then plays a new game (by mouse: the
// level it wins is still steered by keys alone), up to this many games in all.
inline constexpr int kGames = 3;

class RealWonLevel : public RealGame {
  protected:
    // The log's lines of glim.sight not read yet, without the category's name.
    std::vector<QByteArray> newSightLines() {
        std::vector<QByteArray> lines;
        const QByteArray& all = log();
        for (qsizetype end; (end = all.indexOf('\n', read_)) >= 0; read_ = end + 1) {
            const QByteArray line = all.mid(read_, end - read_);
            if (line.startsWith("glim.sight "))
                lines.push_back(line.mid(11));
        }
        return lines;
    }

    // Waits for the first frame line after the ones read so far.
    std::optional<SightFrame> nextFrame(std::chrono::milliseconds limit) {
        std::optional<SightFrame> frame;
        waitUntil(
            [&] {
                for (const QByteArray& line : newSightLines())
                    if (!frame)
                        frame = parseSightLine(line);
                return frame.has_value();
            },
            limit);
        return frame;
    }

    qsizetype read_ = 0;
};

TEST_F(RealWonLevel, EnterAfterAWonLevelStartsTheNext) {
    ASSERT_NO_FATAL_FAILURE(startGame({"QT_LOGGING_RULES=glim.frame.debug=true;glim.sight.debug=true"}));
    // The game starts with the focus on Continue, and the first level of "Mixed" is a digits level.
    xdotool({"key", "Return"});
    ASSERT_TRUE(nextFrame(kLevelStarts)) << "no level on Enter at the start";

    SightPilot pilot;
    std::optional<SightFrame> last;
    int commanded = -1, framesSinceKeys = 0, frames = 0, keys = 0, longestLag = 0, games = 1;
    bool won = false;
    const auto began = Clock::now();
    for (const auto giveUp = began + kLevelWithin; !won && Clock::now() < giveUp;) {
        pause(1ms); // one poll: returns as soon as the game writes
        ASSERT_TRUE(gameRunning()) << "the game ended during the level";
        bool lost = false;
        for (const QByteArray& line : newSightLines()) {
            if (line == "table shown")
                lost = true;
            if (line == "continue shown")
                won = true;
            if (const auto frame = parseSightLine(line)) {
                pilot.see(*frame);
                last = frame;
                ++frames;
                ++framesSinceKeys;
            }
        }
        if (lost) {
            ASSERT_LT(games, kGames) << "the pilot lost " << games << " games, the last after " << frames
                                     << " frames";
            std::cout << "game " << games << " lost after " << frames << " frames: a new one\n";
            ++games;
            click(kNewGameCentre);
            click(kContinueCentre);
            ASSERT_TRUE(nextFrame(kLevelStarts)) << "no level after New Game and Continue";
            pilot = SightPilot{};
            last.reset();
            commanded = -1;
            frames = framesSinceKeys = 0;
            continue;
        }
        if (won || !last)
            continue;
        // One move at a time: the next is chosen once the ship stands where the last one sent it
        // (or the keys were lost on the way).
        if (commanded >= 0 && last->ship != commanded && framesSinceKeys < 5 * SightPilot::kLatency)
            continue;
        if (commanded >= 0)
            longestLag = std::max(longestLag, framesSinceKeys);
        const std::optional<int> to = pilot.target();
        ASSERT_TRUE(to) << "not a digits level: goal " << last->goal.data();
        commanded = -1;
        if (*to == last->ship)
            continue;
        QStringList press{"key", "--delay", "0"};
        for (int k = 0; k < std::abs(*to - last->ship); ++k)
            press << (*to > last->ship ? "Right" : "Left");
        keys += int(press.size()) - 3;
        xdotool(press);
        commanded = *to;
        framesSinceKeys = 0;
    }
    ASSERT_TRUE(won) << "no level won within " << kLevelWithin.count() << " s; " << frames << " frames";
    const auto played = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began);
    std::cout << "level won in " << frames << " frames, " << played.count() << " ms, " << keys
              << " arrow keys; keys took up to " << longestLag << " frames to show\n";

    // Continue is back with the focus: Enter alone starts the next level, a letters level of
    // "Mixed" with a goal of its own. Regression: the focus stayed on the playfield, where Enter
    // does nothing.
    pause(500ms); // the level-complete sound plays out while Continue shows
    (void)newSightLines();
    xdotool({"key", "Return"});
    const std::optional<SightFrame> next = nextFrame(kLevelStarts);
    ASSERT_TRUE(next) << "no new level on Enter after a won level";
    EXPECT_NE(next->goal, last->goal);
    bool ok = false;
    next->goal.toInt(&ok);
    EXPECT_FALSE(ok) << "the next level of \"Mixed\" is a letters level; goal " << next->goal.data();
    EXPECT_TRUE(gameRunning());
}

} // namespace
} // namespace ui::test
