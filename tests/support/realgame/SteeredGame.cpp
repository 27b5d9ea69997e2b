// Reading the glim.sight lines and the pilot's loop of moves.
#include "tests/support/realgame/SteeredGame.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace test_support {

namespace {
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
inline constexpr auto kLevelStarts = 60s;
} // namespace

// Takes only lines that already end in a newline; a half-written last line waits for a later call.
// read_ moves past each line taken, so nextFrame and winDigitsLevel never see the same line twice.
std::vector<QByteArray> SteeredGame::newSightLines() {
    std::vector<QByteArray> lines;
    const QByteArray& all = log();
    for (qsizetype end; (end = all.indexOf('\n', read_)) >= 0; read_ = end + 1) {
        const QByteArray line = all.mid(read_, end - read_);
        if (line.startsWith("glim.sight "))
            lines.push_back(line.mid(11));
    }
    return lines;
}

std::optional<SightFrame> SteeredGame::nextFrame(std::chrono::milliseconds limit) {
    std::optional<SightFrame> frame;
    waitUntil(
        [&] {
            // The whole batch is already marked as read, so frames after the first one in it are
            // dropped.
            for (const QByteArray& line : newSightLines())
                if (!frame)
                    frame = parseSightLine(line);
            return frame.has_value();
        },
        limit);
    return frame;
}

// Each round reads the new lines into the planner, then deals with a lost game, then with a win,
// and only then considers a move.
SteeredGame::WonLevel SteeredGame::winDigitsLevel(std::chrono::milliseconds limit, int games) {
    WonLevel result;
    LevelPlanner pilot;
    int commanded = -1, framesSinceKeys = 0;
    const auto began = Clock::now();
    for (const auto giveUp = began + limit; !result.won && Clock::now() < giveUp;) {
        pause(1ms); // one poll: returns as soon as the game writes
        EXPECT_TRUE(gameRunning()) << "the game ended during the level";
        if (!gameRunning())
            return result;
        bool lost = false;
        for (const QByteArray& line : newSightLines()) {
            if (line == "table shown")
                lost = true;
            if (line == "continue shown")
                result.won = true;
            if (const auto frame = parseSightLine(line)) {
                pilot.see(*frame);
                result.last = frame;
                ++result.frames;
                ++framesSinceKeys;
            }
        }
        // With three games allowed, the first two losses start a new game and the third ends the
        // attempt.
        if (lost) {
            EXPECT_LT(result.games, games) << "the pilot lost " << result.games << " games, the last after "
                                           << result.frames << " frames";
            if (result.games >= games)
                return result;
            std::cout << "game " << result.games << " lost after " << result.frames << " frames: a new one\n";
            ++result.games;
            click(kNewGameCentre);
            click(kContinueCentre);
            EXPECT_TRUE(nextFrame(kLevelStarts)) << "no level after New Game and Continue";
            // What the old planner saw belongs to the lost game. The frame counts start over too,
            // while keys and longestLag run on across games.
            pilot = LevelPlanner{};
            result.last.reset();
            commanded = -1;
            result.frames = framesSinceKeys = 0;
            continue;
        }
        if (result.won || !result.last)
            continue;
        // One move at a time: the next is chosen once the ship stands where the last one sent it
        // (or the keys were lost on the way).
        if (commanded >= 0 && result.last->ship != commanded && framesSinceKeys < 5 * LevelPlanner::kLatency)
            continue;
        // A move given up as lost counts here as well, with the frames waited for it.
        if (commanded >= 0)
            result.longestLag = std::max(result.longestLag, framesSinceKeys);
        const std::optional<int> to = pilot.target();
        EXPECT_TRUE(to) << "not a digits level: goal " << result.last->goal.data();
        if (!to)
            return result;
        commanded = -1;
        // Already in place: no keys are sent, and with commanded at -1 the next frame may choose
        // again at once.
        if (*to == result.last->ship)
            continue;
        QStringList press{"key", "--delay", "0"};
        // One press for each step, all in a single xdotool call: from 3 to 6 is Right three times.
        for (int k = 0; k < std::abs(*to - result.last->ship); ++k)
            press << (*to > result.last->ship ? "Right" : "Left");
        // Leaves out the three words before the key names.
        result.keys += int(press.size()) - 3;
        xdotool(press);
        commanded = *to;
        framesSinceKeys = 0;
    }
    // Covers lost games too. It is set only after a win or the time limit; the earlier returns
    // leave it at zero.
    result.played = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began);
    return result;
}

} // namespace test_support
