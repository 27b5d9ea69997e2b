// Pausing a running level: every way in and out, nothing moving or caught meanwhile, no spin, and
// the frame after going on exactly one step on, one frame period after going on.
#include "FakeWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace game::testing {
namespace {

struct Way {
    const char* name;
    PlayerAction action;
};

// How the window maps them: P and Pause toggle, Escape and a lost focus only pause, Enter and Space
// only go on.
const Way kWaysIn[] = {{"P", PlayerAction::PauseOrGoOn},
                       {"Pause", PlayerAction::PauseOrGoOn},
                       {"Escape", PlayerAction::Pause},
                       {"FocusLost", PlayerAction::Pause}};
const Way kWaysOut[] = {{"P", PlayerAction::PauseOrGoOn},
                        {"Pause", PlayerAction::PauseOrGoOn},
                        {"Enter", PlayerAction::GoOn},
                        {"Space", PlayerAction::GoOn}};

constexpr int kPausedPeriods = 50;

struct Positions {
    std::vector<double> heights;
    std::vector<std::int16_t> columns;
    bool operator==(const Positions&) const = default;
};

Positions positionsOf(const GameState& s) {
    Positions p;
    for (int i = 1; i <= s.ObjectCount; ++i) {
        p.heights.insert(p.heights.end(), {s.ItemY[i], s.HazardAY[i], s.HazardBY[i]});
        p.columns.insert(p.columns.end(), {s.ItemX[i], s.HazardAX[i], s.HazardBX[i]});
    }
    return p;
}

class PauseWays : public ::testing::TestWithParam<std::tuple<Way, Way>> {};

TEST_P(PauseWays, NothingMovesOrIsCaughtAndTheNextFrameIsOneStepOnOnePeriodLater) {
    const auto [in, out] = GetParam();
    FakeGame g(3);
    g.window.menu1 = 0; // digits
    g.load();
    g.game.command2_Click();
    GameState& s = g.s;
    s.Target = 50;
    // Every object high above the ship row, moving, and none respawning within the test.
    for (int i = 1; i <= s.ObjectCount; ++i) {
        s.ItemY[i] = s.HazardAY[i] = s.HazardBY[i] = 40 + i;
        s.ItemSpeed[i] = s.HazardASpeed[i] = s.HazardBSpeed[i] = 1 + i % 4;
        s.ItemX[i] = s.HazardAX[i] = s.HazardBX[i] = 0;
    }
    g.window.log.clear();

    int call = 0;
    Positions atPause;
    std::int64_t scoreAtPause = 0;
    std::int16_t collectedAtPause = 0;
    std::int16_t shipAtPause = 0;
    std::int32_t wentOnAt = 0;
    std::size_t logAtPause = 0;
    Positions afterGoingOn;
    std::int32_t frameAfterGoingOn = 0;
    g.window.onEvents = [&] {
        ++call;
        if (call == 1) {
            // The yield of the first frame.
            logAtPause = g.window.log.size();
            g.game.act(in.action);
            scoreAtPause = s.Score;
            collectedAtPause = s.Collected;
            shipAtPause = s.ShipX;
            // Now a rule pass would catch item 2, which stands over the ship.
            g.placeItem(2, s.ShipX, kShipRow, 1);
            atPause = positionsOf(s);
            return;
        }
        if (call <= 1 + kPausedPeriods) {
            g.window.now += static_cast<std::int32_t>(kMinFrameTime.count());
            g.game.Form_keydown(kKeyLeft, 0);
            g.game.Form_keydown(kKeyRight, 0);
            g.game.form_MouseDown(kButtonLeft, 0, 10, 10);
            g.game.Form_keydown(kRulePass, 0);
            if (in.action == PlayerAction::Pause) {
                g.game.act(PlayerAction::Pause); // Escape again (or the focus lost again) stays paused
            }
            EXPECT_TRUE(g.game.isPaused());
            if (call == 1 + kPausedPeriods) {
                EXPECT_EQ(positionsOf(s), atPause);
                EXPECT_EQ(s.Score, scoreAtPause);
                EXPECT_EQ(s.Collected, collectedAtPause);
                EXPECT_EQ(s.ShipX, shipAtPause);
                g.game.act(out.action);
                wentOnAt = g.window.now;
                // Item 2 was a trap for a rule pass while paused; the next frame's would catch it.
                s.ItemY[2] = 40;
                s.ItemSpeed[2] = 1;
                s.ItemX[2] = 0;
                atPause = positionsOf(s);
            }
            return;
        }
        afterGoingOn = positionsOf(s);
        frameAfterGoingOn = s.FrameStart;
        s.Running = false;
    };
    g.game.Timer1_Timer();

    ASSERT_EQ(call, kPausedPeriods + 2);
    // While paused the loop only waited: no frame drawn, no yield spinning, the sign shown.
    const std::vector<std::string> paused(g.window.log.begin() + static_cast<long>(logAtPause),
                                          g.window.log.begin() + static_cast<long>(logAtPause) + 1 +
                                              kPausedPeriods + 1);
    std::vector<std::string> expected(kPausedPeriods, "wait");
    expected.insert(expected.begin(), "show pause");
    expected.push_back("hide pause");
    EXPECT_EQ(paused, expected);
    EXPECT_EQ(frameAfterGoingOn, wentOnAt + kMinFrameTime.count());
    Positions oneStep = atPause;
    for (int i = 1; i <= s.ObjectCount; ++i) {
        const auto k = static_cast<std::size_t>(3 * (i - 1));
        oneStep.heights[k] += s.ItemSpeed[i];
        oneStep.heights[k + 1] += s.HazardASpeed[i];
        oneStep.heights[k + 2] += s.HazardBSpeed[i];
    }
    EXPECT_EQ(afterGoingOn, oneStep);
    EXPECT_FALSE(g.window.pauseSign);
}

INSTANTIATE_TEST_SUITE_P(InAndOut, PauseWays,
                         ::testing::Combine(::testing::ValuesIn(kWaysIn), ::testing::ValuesIn(kWaysOut)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "Then" +
                                    std::get<1>(info.param).name;
                         });

TEST(Pause, OnlyARunningLevelPauses) {
    FakeGame g;
    g.load();
    for (PlayerAction a : {PlayerAction::Pause, PlayerAction::PauseOrGoOn}) {
        g.game.act(a);
        EXPECT_FALSE(g.game.isPaused());
    }
    EXPECT_EQ(g.window.count("show pause"), 0);
    // Between levels the ship still moves as it always did.
    const std::int16_t ship = g.s.ShipX;
    g.game.Form_keydown(kKeyLeft, 0);
    EXPECT_EQ(g.s.ShipX, ship - kCell);
}

TEST(Pause, GoOnKeysDoNotPause) {
    FakeGame g;
    g.load();
    g.game.command2_Click();
    g.game.act(PlayerAction::GoOn);
    EXPECT_FALSE(g.game.isPaused());
}

// New Game (or Exit, which ends the level the same way) while paused ends the wait and leaves no
// pause behind: the new game's keys steer at once.
TEST(Pause, NewGameWhilePausedEndsTheLevelAndThePause) {
    FakeGame g;
    EXPECT_TRUE(g.newGameEndsTheLevelHeldBy(PlayerAction::Pause));
    const std::int16_t ship = g.s.ShipX;
    g.game.Form_keydown(kKeyRight, 0);
    EXPECT_EQ(g.s.ShipX, ship + kCell);
}

} // namespace
} // namespace game::testing
