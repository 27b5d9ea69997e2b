// Continue and the frame loop: parking, respawning, the order of drawing, the end of a level or
// a game inside the loop, handlers that run during the yield, and the pacing of frames.
#include "FakeWindow.h"
#include "game/TickCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <tuple>

namespace game::testing {
namespace {

using Log = std::vector<std::string>;

// The log from the first line equal to `from` up to (not including) the next `until`.
Log between(const Log& log, const std::string& from, const std::string& until, size_t start = 0) {
    auto b = std::find(log.begin() + static_cast<long>(start), log.end(), from);
    auto e = std::find(b == log.end() ? b : b + 1, log.end(), until);
    return Log(b, e);
}

// A game past Continue, with the loop not yet entered.
struct Armed : FakeGame {
    explicit Armed(std::uint64_t seed = 7, int menu1 = 0, int menu2 = 1) : FakeGame(seed) {
        window.menu1 = menu1;
        window.menu2 = menu2;
        load();
        game.command2_Click();
        window.log.clear();
    }
    // Runs the loop; the handler given runs at each yield, frame counted from 1.
    void play(const std::function<void(int frame)>& atYield) {
        int frame = 0;
        window.onEvents = [&] { atYield(++frame); };
        game.Timer1_Timer();
    }
    void playFrames(int frames) {
        play([&](int frame) {
            if (frame == frames) {
                s.Running = false;
            }
        });
    }
};

TEST(Continue, ParksEveryLiveObjectAndArmsTheTimerInOrder) {
    FakeGame g;
    g.window.menu2 = 0;
    g.load();
    g.window.menu2 = 2;
    g.game.menu2_Click(); // Skill raised before the first Continue
    g.s.ItemY[9] = 17;
    g.s.HazardAY[10] = 18;
    g.s.HazardBY[11] = 19;
    g.s.Crashed = true;
    g.game.command2_Click();
    EXPECT_EQ(g.window.log,
              (Log{"disable menu1", "disable menu2", "hide Command2", "avion 224,320", "focus Picture1",
                   "Label5 " + std::to_string(g.s.Target), "Cash2 0", "enable Timer1"}));
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(g.s.ItemY[i], 384);
        EXPECT_EQ(g.s.HazardAY[i], 384);
        EXPECT_EQ(g.s.HazardBY[i], 384);
    }
    EXPECT_EQ(g.s.HazardBY[11], 19) << "slots above the count keep what they held";
    EXPECT_FALSE(g.s.Crashed);
    EXPECT_TRUE(g.s.Running);
}

TEST(FrameLoop, TickWhileNotRunningOnlyDisablesTheTimer) {
    FakeGame g;
    g.load();
    g.game.Timer1_Timer();
    EXPECT_EQ(g.window.log, Log{"disable Timer1"});
}

// The first frame respawns everything at the top; it draws the ship, the items 1..N, then hazard
// B and A interleaved per index, then shows the frame and yields once.
TEST(FrameLoop, FirstFrameDrawsShipItemsThenHazardsBAInterleaved) {
    Armed g(3, 0, 0); // digits, six objects
    g.playFrames(1);
    const Log& log = g.window.log;
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "disable Timer1");
    EXPECT_EQ(log[1], "clear");
    EXPECT_EQ(log[2], "avion 224,320");
    for (int i = 1; i <= 6; ++i) {
        const std::string item = log[2 + i];
        EXPECT_EQ(item, "ikonice " + std::to_string(g.s.ItemValue[i] + 3) + " " +
                            std::to_string(g.s.ItemX[i]) + ",0");
    }
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(log[8 + 2 * i - 1], "ikonice 2 " + std::to_string(g.s.HazardBX[i]) + ",0");
        EXPECT_EQ(log[8 + 2 * i], "ikonice 1 " + std::to_string(g.s.HazardAX[i]) + ",0");
    }
    EXPECT_EQ(Log(log.begin() + 21, log.end()), (Log{"refresh", "events"}));
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(g.s.ItemY[i], g.s.ItemSpeed[i]) << "moved by its speed after being drawn";
        EXPECT_EQ(static_cast<int>(g.s.HazardAX[i]) % 32, 0);
        EXPECT_TRUE(g.s.HazardASpeed[i] >= 1 && g.s.HazardASpeed[i] <= 4);
        EXPECT_LE(g.s.ItemValue[i], 5);
    }
}

TEST(FrameLoop, LettersModeDrawsTheSecondHalfOfThePictures) {
    Armed g(5, 1, 0);
    g.playFrames(1);
    for (const auto& line : g.window.only({"ikonice"})) {
        const int index = std::stoi(line.substr(8));
        EXPECT_GE(index, 9) << line;
        EXPECT_LE(index, 16) << line;
    }
}

enum class Family { Item, HazardA, HazardB };

const char* familyName(Family f) {
    switch (f) {
    case Family::Item:
        return "Item";
    case Family::HazardA:
        return "HazardA";
    case Family::HazardB:
        return "HazardB";
    }
    return "?";
}

// One family's fields, as the frame loop reads and moves them.
struct FamilyFields {
    std::array<std::int16_t, kSlots>& x;
    std::array<double, kSlots>& y;
    std::array<double, kSlots>& speed;
};

FamilyFields fieldsOf(GameState& s, Family f) {
    switch (f) {
    case Family::Item:
        return {s.ItemX, s.ItemY, s.ItemSpeed};
    case Family::HazardA:
        return {s.HazardAX, s.HazardAY, s.HazardASpeed};
    case Family::HazardB:
        break;
    }
    return {s.HazardBX, s.HazardBY, s.HazardBSpeed};
}

// The picture a slot of the family is drawn with in digits mode.
int pictureOf(const GameState& s, Family f, int i) {
    switch (f) {
    case Family::Item:
        return s.ItemValue[i] + 3;
    case Family::HazardA:
        return 1;
    case Family::HazardB:
        break;
    }
    return 2;
}

const Family kFamilies[] = {Family::Item, Family::HazardA, Family::HazardB};

struct RespawnCase {
    double height;
    bool respawns;
};

class RespawnLimit : public ::testing::TestWithParam<std::tuple<Family, RespawnCase>> {};

TEST_P(RespawnLimit, OnlyHeightsAbove352Respawn) {
    const auto [family, c] = GetParam();
    Armed g(11);
    g.parkAllAway();
    const FamilyFields f = fieldsOf(g.s, family);
    f.x[1] = 0;        // away from the ship's column
    f.y[1] = c.height; // the stored height, which the respawn test reads
    f.speed[1] = 1;
    g.playFrames(1);
    if (c.respawns) {
        EXPECT_EQ(f.y[1], f.speed[1]);
    } else {
        EXPECT_EQ(g.window.count("ikonice " + std::to_string(pictureOf(g.s, family, 1)) + " 0," +
                                 std::to_string(static_cast<int>(c.height))),
                  1);
        EXPECT_EQ(f.y[1], c.height + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Heights, RespawnLimit,
    ::testing::Combine(::testing::ValuesIn(kFamilies),
                       ::testing::Values(RespawnCase{351, false}, RespawnCase{352, false},
                                         RespawnCase{352.5, true}, RespawnCase{353, true},
                                         RespawnCase{384, true})),
    [](const auto& info) {
        const double h = std::get<1>(info.param).height;
        return std::string(familyName(std::get<0>(info.param))) + "At" + std::to_string(static_cast<int>(h)) +
               (h != static_cast<int>(h) ? "_5" : "");
    });

class RespawnColumns : public ::testing::TestWithParam<Family> {};

// Every family respawns into each of the 15 columns, the left-most (x = 0) and the right-most
// (x = 448) included: floor(r * 15) * 32 for r in [0, 1).
TEST_P(RespawnColumns, ReachEveryColumnFromTheFirstToTheLast) {
    Armed g(13);
    const FamilyFields f = fieldsOf(g.s, GetParam());
    std::set<int> columns;
    g.play([&](int frame) {
        for (int i = 1; i <= g.s.ObjectCount; ++i)
            columns.insert(f.x[i]);
        // Everything respawns at the top again in the next frame: nothing comes near the ship.
        for (Family other : kFamilies)
            for (int i = 1; i <= g.s.ObjectCount; ++i)
                fieldsOf(g.s, other).y[i] = kParked;
        if (frame == 200)
            g.s.Running = false;
    });
    std::set<int> all;
    for (int x = 0; x <= kRightmostX; x += kCell)
        all.insert(x);
    EXPECT_EQ(columns, all);
}

INSTANTIATE_TEST_SUITE_P(Families, RespawnColumns, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(familyName(info.param)); });

TEST(FrameLoop, ItemCaughtInTheFramesOwnPassRespawnsInThatFrame) {
    Armed g(13, 0);
    g.parkAllAway();
    g.s.Target = 40;
    g.placeItem(3, 224, 320, 4);
    g.playFrames(1);
    EXPECT_EQ(g.s.Collected, 4);
    EXPECT_EQ(g.s.ItemY[3], g.s.ItemSpeed[3]) << "drawn at the top this frame, then moved";
}

TEST(FrameLoop, LevelCompletedInTheRulePassEndsTheLoopBeforeAnyObjectIsDrawn) {
    Armed g(17, 0);
    g.parkAllAway();
    g.s.Target = 12;
    g.s.Collected = 10;
    g.placeItem(1, 224, 320, 2);
    g.play([](int) { FAIL() << "the loop yields after the level is over"; });
    const Log& log = g.window.log;
    EXPECT_EQ(g.window.only({"ikonice", "refresh", "avion"}).size(), 0u);
    EXPECT_EQ(log.back(), "Cash2 12") << "ends with the new level's status";
    EXPECT_EQ(g.window.count("clear"), 2) << "the frame's clear and NewLevel's";
    EXPECT_EQ(g.window.count("show Command2"), 1);
    EXPECT_FALSE(g.s.Running);
}

TEST(FrameLoop, CrashInTheRulePassDrawsTheFrameThenEndsWithoutRefresh) {
    Armed g(19, 0);
    g.parkAllAway();
    g.placeHazardB(2, 224, 328, 2);
    bool runningWhenSoundStarts = true;
    g.window.onPlaySound = [&](int) { runningWhenSoundStarts = g.s.Running; };
    g.play([](int) { FAIL() << "no yield in the losing frame"; });
    const Log& log = g.window.log;
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[2], "avion 224,320") << "the ship is drawn in the pass that finds the crash";
    EXPECT_EQ(Log(log.end() - 2, log.end()), (Log{"sound 2", "highscores"}));
    EXPECT_EQ(g.window.count("refresh"), 0);
    EXPECT_EQ(g.window.only({"ikonice"}).size(), 24u);
    EXPECT_FALSE(runningWhenSoundStarts);
    EXPECT_TRUE(g.s.Crashed);
}

// A key press during the yield finds the crash; the next frame clears, draws the objects but
// not the ship, and ends the game.
TEST(FrameLoop, CrashFoundDuringTheYieldEndsTheGameInTheNextFrameWithoutTheShip) {
    Armed g(23, 0);
    g.play([&](int frame) {
        if (frame == 1) {
            g.parkAllAway();
            g.placeHazardA(4, 192, 320, 2);
            g.game.Form_keydown(kKeyLeft, 0); // moves onto its column
            g.game.Form_keydown(65, 0);       // any key: a rule pass that finds the hit
            ASSERT_TRUE(g.s.Crashed);
            g.window.log.push_back("-- yield over");
        }
    });
    const Log after = between(g.window.log, "-- yield over", "<end>");
    ASSERT_FALSE(after.empty());
    const Log expectedHead{"-- yield over", "clear"};
    EXPECT_EQ(Log(after.begin(), after.begin() + 2), expectedHead);
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](auto& l) { return l.rfind("avion", 0) == 0; }), 0);
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](auto& l) { return l.rfind("ikonice", 0) == 0; }),
              24);
    EXPECT_EQ(Log(after.end() - 2, after.end()), (Log{"sound 2", "highscores"}));
    EXPECT_EQ(std::count(after.begin(), after.end(), "refresh"), 0);
}

TEST(FrameLoop, NewGameDuringPlayLeavesAfterTheWaitWithNothingMoreDrawn) {
    Armed g(29, 0);
    g.s.Score = 77;
    g.play([&](int frame) {
        if (frame == 3) {
            g.window.log.push_back("-- New Game");
            g.game.Command3_Click();
        }
    });
    const Log after = between(g.window.log, "-- New Game", "<end>");
    EXPECT_EQ(after[1], "hide Frame1");
    EXPECT_EQ(std::count(after.begin(), after.end(), "clear"), 1) << "only NewGame's clear";
    EXPECT_EQ(after.back(), "enable menu2");
    EXPECT_EQ(g.s.Score, 0);
    EXPECT_FALSE(g.s.Running);
    EXPECT_GE(g.window.sleeps, 3) << "the frame still waits out its time";
}

// A close request asks the rules to stop the level: a running level, paused or not, stops at the
// loop's next test, nothing more is drawn, and the close is refused this once with Timer1 armed,
// whose tick then only disarms it. With no level running the rules change nothing.
struct CloseCase {
    const char* name;
    bool levelRunning;
    bool paused;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class CloseRequest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseRequest, StopsARunningLevelAtTheNextTestAndArmsTheTimerOnce) {
    const CloseCase& c = GetParam();
    if (!c.levelRunning) {
        FakeGame idle(31);
        idle.load();
        EXPECT_FALSE(idle.game.stopLevel());
        EXPECT_TRUE(idle.window.log.empty()) << idle.window.log.front();
        EXPECT_FALSE(idle.window.timerEnabled);
        return;
    }
    Armed g(31, 0);
    bool refused = false;
    g.parkAllAway();
    g.play([&](int call) {
        if (call == 2 && c.paused)
            g.game.act(PlayerAction::Pause);
        if (call == 3) {
            g.window.log.push_back("-- close");
            refused = g.game.stopLevel();
        }
        ASSERT_LT(call, 4) << "the level went on after the close";
    });
    EXPECT_TRUE(refused);
    EXPECT_FALSE(g.s.Running);
    EXPECT_FALSE(g.game.isPaused());
    const Log expected =
        c.paused ? Log{"-- close", "enable Timer1", "hide pause"} : Log{"-- close", "enable Timer1"};
    EXPECT_EQ(between(g.window.log, "-- close", "<end>"), expected);
    EXPECT_TRUE(g.window.timerEnabled);

    // The armed tick finds the level stopped.
    g.window.log.clear();
    g.game.Timer1_Timer();
    EXPECT_EQ(g.window.log, Log{"disable Timer1"});
    EXPECT_FALSE(g.window.timerEnabled);
}

INSTANTIATE_TEST_SUITE_P(Close, CloseRequest,
                         ::testing::Values(CloseCase{"withNoLevelRunning", false, false},
                                           CloseCase{"whileALevelRuns", true, false},
                                           CloseCase{"whileALevelIsPaused", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PacingCase {
    std::int32_t start;
    int msPerTickRead;
};

class FramePacing : public ::testing::TestWithParam<PacingCase> {};

// Frames start at least 19 ms apart on the tick count, also across its wrap-around, and the
// wait always ends; it sleeps instead of delivering events.
TEST_P(FramePacing, FramesStartAtLeast19msApartAndEachYieldsOnce) {
    Armed g(31);
    g.window.now = GetParam().start;
    g.window.msPerTickRead = GetParam().msPerTickRead;
    g.parkAllAway();
    std::vector<std::int32_t> starts;
    constexpr int kFrames = 60;
    g.play([&](int frame) {
        g.parkAllAway(); // nothing can be hit, so the level never ends by itself
        starts.push_back(g.s.FrameStart);
        if (frame == kFrames) {
            g.s.Running = false;
        }
    });
    ASSERT_EQ(starts.size(), static_cast<size_t>(kFrames));
    EXPECT_EQ(g.window.eventsDelivered, kFrames);
    for (size_t f = 1; f < starts.size(); ++f) {
        const std::int32_t spacing = ticksBetween(starts[f - 1], starts[f]);
        EXPECT_GE(spacing, 19) << "frame " << f;
        EXPECT_LE(spacing, std::max(19, GetParam().msPerTickRead) + 2 * GetParam().msPerTickRead)
            << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, FramePacing,
                         ::testing::Values(PacingCase{1000, 0}, PacingCase{1000, 3},
                                           PacingCase{2147483647 - 200, 0}, PacingCase{2147483647 - 200, 5},
                                           PacingCase{-5, 1}, PacingCase{1000, 25}));

TEST(FramePacing, SlowFramesStartTheNextAtOnceWithoutSleeping) {
    Armed g(37);
    g.window.msPerTickRead = 30;
    g.playFrames(10);
    EXPECT_EQ(g.window.sleeps, 0);
}

TEST(FramePacing, AFastFrameSleepsItsRemainderInsteadOfSpinning) {
    Armed g(41);
    g.playFrames(10);
    EXPECT_EQ(g.window.sleeps, 10) << "one sleep per frame on a clock that does not move by itself";
    EXPECT_EQ(g.window.sleptMs, 190);
}

} // namespace
} // namespace game::testing
