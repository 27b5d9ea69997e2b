// The rule pass: moving the ship, catching items in both modes, crashing into hazards, and the
// end of a level inside the pass.
#include "FakeWindow.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

// A ready level with nothing near the ship, in the given mode, as Continue leaves it.
struct Scene : FakeGame {
    // The default list index 2 ("Mixed") makes modeFromLevelsList() leave IconOffset alone, so the
    // mode stays the one passed in. Index 0 or 1 also fixes the mode in which a completed level
    // prepares the next one.
    explicit Scene(int iconOffset = 0, int menu1 = 2) {
        window.menu1 = menu1;
        load();
        clearObjects();
        s.IconOffset = static_cast<std::uint8_t>(iconOffset);
        // Form_keydown() tests objects only while Running is set; without this, catches and hits
        // would be skipped.
        s.Running = true;
        s.Crashed = false;
        parkAllAway();
        // Cleared last, so that a test sees only the window calls it causes itself; ShipMove
        // compares the whole log with a single entry.
        window.log.clear();
    }
};

struct MoveCase {
    int shipX;
    std::int16_t key;
    int expectedX;
};

class ShipMove : public ::testing::TestWithParam<MoveCase> {};

// With no object in reach the pass goes straight to the move. The exact log shows that drawing the
// ship is the only window call, and that a refused press draws it too.
TEST_P(ShipMove, OnlyArrowsMoveTheShipWithinTheFieldAndTheShipIsAlwaysDrawn) {
    const MoveCase c = GetParam();
    Scene g;
    g.s.ShipX = static_cast<std::int16_t>(c.shipX);
    g.game.Form_keydown(c.key, 0);
    EXPECT_EQ(g.s.ShipX, c.expectedX);
    EXPECT_EQ(g.window.log, std::vector<std::string>{"avion " + std::to_string(c.expectedX) + ",320"});
}

// At 0 and 448 the edge guards refuse the step; from 32 and 416 one step of 32 lands exactly on
// the edge. The keys 0, 65, 38 and 40 match neither arrow constant, so the ship stays.
INSTANTIATE_TEST_SUITE_P(Keys, ShipMove,
                         ::testing::Values(MoveCase{224, kKeyLeft, 192}, MoveCase{224, kKeyRight, 256},
                                           MoveCase{0, kKeyLeft, 0}, MoveCase{448, kKeyRight, 448},
                                           MoveCase{32, kKeyLeft, 0}, MoveCase{416, kKeyRight, 448},
                                           MoveCase{224, 0, 224}, MoveCase{224, 65, 224},
                                           MoveCase{224, 38, 224}, MoveCase{224, 40, 224}));

struct ButtonCase {
    std::int16_t button;
    int expectedX;
};

class MouseDown : public ::testing::TestWithParam<ButtonCase> {};

// A left or right press goes through Form_keydown() and draws the ship once. Other buttons never
// reach the rule pass, so the log stays empty.
TEST_P(MouseDown, LeftAndRightButtonsMoveOthersDoNothing) {
    Scene g;
    g.game.form_MouseDown(GetParam().button, 0, 10, 10);
    EXPECT_EQ(g.s.ShipX, GetParam().expectedX);
    const bool moves = GetParam().button == 1 || GetParam().button == 2;
    EXPECT_EQ(g.window.log.size(), moves ? 1u : 0u);
}

// Button 3 equals 1 + 2 and still does nothing: the handler compares the whole value, it does not
// test bits.
INSTANTIATE_TEST_SUITE_P(Buttons, MouseDown,
                         ::testing::Values(ButtonCase{1, 192}, ButtonCase{2, 256}, ButtonCase{4, 224},
                                           ButtonCase{3, 224}, ButtonCase{0, 224}));

// The item lies right on the ship and would add 5 if the early return on Crashed were missing.
// That return also skips the move and the drawing.
TEST(RulePass, DoesNothingAtAllOnceCrashed) {
    Scene g;
    g.s.Crashed = true;
    g.placeItem(1, 224, 320, 5);
    g.game.Form_keydown(kKeyLeft, 0);
    EXPECT_EQ(g.s.ShipX, 224);
    EXPECT_EQ(g.s.Collected, 0);
    EXPECT_TRUE(g.window.log.empty());
}

enum class Family { Item, HazardA, HazardB };

struct HitCase {
    Family family;
    // Height at which the object was last drawn, not the stored height, which is already one step
    // further; touches() subtracts the speed to get back to it.
    double drawnY;
    int column;
    bool hit;
};

class HitWindow : public ::testing::TestWithParam<HitCase> {};

// Drawn top edges 289..351 in the ship's column touch it; 288 and 352 (exactly one cell away) or
// another column do not.
TEST_P(HitWindow, TouchesOnlyWithinOneCellOfTheShipRowInTheSameColumn) {
    const HitCase c = GetParam();
    Scene g;
    // A goal of 40 keeps a catch of 4 from ending the level, since NewLevel() would set Collected
    // back to 0 and hide the catch.
    g.s.Target = 40;
    // Not zero, so that drawn and stored heights differ. A height of 292 at speed 3 was drawn at
    // 289, which is 31 from the ship row and touches; 291 was drawn at 288, exactly 32 away, and
    // does not.
    const double speed = 3;
    switch (c.family) {
    case Family::Item:
        g.placeItem(2, c.column, c.drawnY, 4, speed);
        break;
    case Family::HazardA:
        g.placeHazardA(2, c.column, c.drawnY, speed);
        break;
    case Family::HazardB:
        g.placeHazardB(2, c.column, c.drawnY, speed);
        break;
    }
    g.game.Form_keydown(0, 0);
    if (c.family == Family::Item) {
        EXPECT_EQ(g.s.Collected, c.hit ? 4 : 0);
        EXPECT_EQ(g.window.count("beep"), c.hit ? 1 : 0);
        EXPECT_FALSE(g.s.Crashed);
    } else {
        EXPECT_EQ(g.s.Crashed, c.hit);
    }
}

// The rule pass has a separate touches() call for each family, so each family gets both edges of
// the hit window.
INSTANTIATE_TEST_SUITE_P(
    Distances, HitWindow,
    ::testing::Values(HitCase{Family::Item, 288, 224, false}, HitCase{Family::Item, 289, 224, true},
                      HitCase{Family::Item, 320, 224, true}, HitCase{Family::Item, 351, 224, true},
                      HitCase{Family::Item, 352, 224, false}, HitCase{Family::Item, 320, 192, false},
                      HitCase{Family::HazardA, 288, 224, false}, HitCase{Family::HazardA, 289, 224, true},
                      HitCase{Family::HazardA, 351, 224, true}, HitCase{Family::HazardA, 352, 224, false},
                      HitCase{Family::HazardA, 320, 256, false}, HitCase{Family::HazardB, 288, 224, false},
                      HitCase{Family::HazardB, 289, 224, true}, HitCase{Family::HazardB, 351, 224, true},
                      HitCase{Family::HazardB, 352, 224, false}));

// Contact is tested before the key is applied, so a ship steered onto a hazard is hit only by the
// next pass, which in a running level is at the latest the frame loop's own.
TEST(RulePass, TestsTheShipWhereItStoodBeforeThePress) {
    Scene g;
    g.placeHazardA(1, 192, 320, 2);
    g.game.Form_keydown(kKeyLeft, 0); // moves onto the hazard's column: no hit yet
    EXPECT_FALSE(g.s.Crashed);
    EXPECT_EQ(g.s.ShipX, 192);
    g.game.Form_keydown(0, 0);
    EXPECT_TRUE(g.s.Crashed);
}

// The move requires that Crashed is still false, but the drawing at the end of the pass does not.
// A hazard hit makes no sound here: that comes from endLostGame(), which the frame loop calls.
TEST(RulePass, HazardHitStopsTheMoveButStillDrawsTheShip) {
    Scene g;
    g.placeHazardB(3, 224, 320);
    g.game.Form_keydown(kKeyRight, 0);
    EXPECT_TRUE(g.s.Crashed);
    EXPECT_EQ(g.s.ShipX, 224);
    EXPECT_EQ(g.window.log, std::vector<std::string>{"avion 224,320"});
}

TEST(RulePass, OnlyLiveSlotsAreTested) {
    Scene g;
    g.s.ObjectCount = 6;
    g.placeHazardA(7, 224, 320); // a slot above the count keeps its value but is not live
    // Slot 0 exists in the arrays, but the pass counts from 1.
    g.placeHazardA(0, 224, 320);
    g.game.Form_keydown(0, 0);
    EXPECT_FALSE(g.s.Crashed);
}

// ---- digits mode

struct DigitCase {
    int target;
    int collectedBefore;
    int value;
    int collectedAfter;
    bool crashed;
    // Whether the item ends at kParked; checked only when the level goes on.
    bool parked;
    bool levelComplete;
    // Text of the first "Remains:" update, which catchItem() makes before it prepares a next
    // level.
    std::string label5;
};

class DigitCatch : public ::testing::TestWithParam<DigitCase> {};

TEST_P(DigitCatch, AddsResetsOrOvershootsAndAlwaysShowsAndBeeps) {
    const DigitCase c = GetParam();
    Scene g(0, 0);
    g.s.Target = static_cast<std::int16_t>(c.target);
    g.s.Collected = static_cast<std::int16_t>(c.collectedBefore);
    g.placeItem(1, 224, 320, c.value);
    // A crash leaves the item where it was, so its own height is compared instead of 384.
    const double heightBefore = g.s.ItemY[1];
    g.game.Form_keydown(0, 0);

    EXPECT_EQ(g.s.Crashed, c.crashed);
    // Completing the level adds another Label5 entry from NewLevel(), so only the first two
    // entries are compared.
    const auto shown = g.window.only({"Label5", "beep"});
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Label5 " + c.label5);
    EXPECT_EQ(shown[1], "beep");
    if (c.levelComplete) {
        EXPECT_EQ(g.s.Collected, 0) << "the next level is prepared";
        EXPECT_EQ(g.s.Score, c.target);
        EXPECT_FALSE(g.s.Running);
        EXPECT_EQ(g.window.count("sound 1"), 1);
    } else {
        EXPECT_EQ(g.s.Collected, c.collectedAfter);
        EXPECT_EQ(g.s.ItemY[1], c.parked ? 384 : heightBefore);
        EXPECT_EQ(g.window.count("sound 1"), 0);
        EXPECT_TRUE(g.s.Running);
    }
}

// With a goal of 12 and 10 collected, a 2 completes the level. A 3 makes 13, so the label shows 12
// - 13 = -1 and the game is lost. A 0 clears the sum and the label shows 12 again.
INSTANTIATE_TEST_SUITE_P(Sums, DigitCatch,
                         ::testing::Values(DigitCase{12, 10, 2, 12, false, true, true, "0"},
                                           DigitCase{12, 10, 3, 13, true, false, false, "-1"},
                                           DigitCase{12, 10, 5, 15, true, false, false, "-3"},
                                           DigitCase{12, 10, 0, 0, false, true, false, "12"},
                                           DigitCase{30, 4, 1, 5, false, true, false, "25"}));

// The hazard in slot 1 sets Crashed before slot 2 is tested. catchItem() then still clears the
// sum, but parks an item only while Crashed is false.
TEST(DigitCatch, ZeroAfterAnEarlierHitIsNotParked) {
    Scene g;
    g.s.Target = 20;
    g.s.Collected = 7;
    g.placeHazardA(1, 224, 320);
    g.placeItem(2, 224, 330, 0);
    const double before = g.s.ItemY[2];
    g.game.Form_keydown(0, 0);
    EXPECT_TRUE(g.s.Crashed);
    EXPECT_EQ(g.s.Collected, 0) << "a catch after a hit in the same pass still counts";
    EXPECT_EQ(g.s.ItemY[2], before);
}

// ---- letters mode

struct LetterCase {
    std::string remaining;
    int value; // 0 gift, 1..5 A..E
    std::string remainingAfter;
    int collectedAfter;
    bool crashed;
};

class LetterCatch : public ::testing::TestWithParam<LetterCase> {};

TEST_P(LetterCatch, InOrderAddsThreeOutOfOrderLosesGiftRestarts) {
    const LetterCase c = GetParam();
    Scene g(8, 1);
    g.s.TargetWord = "BECAB";
    g.s.RemainingWord = c.remaining;
    g.s.Target = 15;
    // Each letter caught is worth 3: with "CAB" left of "BECAB", two letters are caught and
    // Collected starts at 6.
    g.s.Collected = static_cast<std::int16_t>(3 * (5 - static_cast<int>(c.remaining.size())));
    g.placeItem(1, 224, 300, c.value);
    g.game.Form_keydown(0, 0);
    EXPECT_EQ(g.s.RemainingWord, c.remainingAfter);
    EXPECT_EQ(g.s.Collected, c.collectedAfter);
    EXPECT_EQ(g.s.Crashed, c.crashed);
    EXPECT_EQ(g.window.label5, c.remainingAfter);
    EXPECT_EQ(g.window.count("beep"), 1);
}

// Value v stands for LetterTable[v - 1], so 3 is "C": it matches the start of "CAB", leaves "AB"
// and makes 6 + 3 = 9. Value 1 is "A", out of order, and crashes without changing the word or the
// sum.
INSTANTIATE_TEST_SUITE_P(Words, LetterCatch,
                         ::testing::Values(LetterCase{"CAB", 3, "AB", 9, false},
                                           LetterCase{"CAB", 1, "CAB", 6, true},
                                           LetterCase{"CAB", 0, "BECAB", 0, false},
                                           LetterCase{"BECAB", 2, "ECAB", 3, false},
                                           LetterCase{"BECAB", 5, "BECAB", 0, true}));

// The "E" brings Collected to 15, the goal, and 100 + 15 = 115 is banked. The mode flips to 8 - 8
// = 0, so the new goal is a digits one, randomBelow(31) + 10, between 10 and 40.
TEST(LetterCatch, LastLetterCompletesTheLevelAndMixedTurnsToDigits) {
    Scene g(8, 2);
    g.s.TargetWord = "ABCDE";
    g.s.RemainingWord = "E";
    g.s.Target = 15;
    g.s.Collected = 12;
    g.s.Score = 100;
    g.placeItem(1, 224, 320, 5);
    g.game.Form_keydown(0, 0);
    EXPECT_EQ(g.s.Score, 115);
    EXPECT_EQ(g.s.IconOffset, 0);
    EXPECT_FALSE(g.s.Running);
    EXPECT_GE(g.s.Target, 10);
    EXPECT_LE(g.s.Target, 40);
}

// ---- completing a level

struct ModeAfterCase {
    int menu1;
    int offsetBefore;
    int offsetAfter;
};

class LevelComplete : public ::testing::TestWithParam<ModeAfterCase> {};

// catchItem() first flips the mode to 8 - IconOffset, then modeFromLevelsList() overrides it for
// list index 0 or 1. In the case {0, 0, 0} the mode goes to 8 and straight back to 0.
TEST_P(LevelComplete, MixedAlternatesFixedModesStay) {
    const ModeAfterCase c = GetParam();
    Scene g(c.offsetBefore, c.menu1);
    g.s.Target = 15;
    g.s.Collected = 12;
    g.s.RemainingWord = "A";
    g.s.TargetWord = "BBBBA";
    // One catch finishes either mode: the digit 3 adds 3, and value 1 is the missing "A", also
    // worth 3, so 12 becomes 15.
    g.placeItem(1, 224, 320, c.offsetBefore == 0 ? 3 : 1);
    g.game.Form_keydown(0, 0);
    ASSERT_EQ(g.s.Score, 15);
    EXPECT_EQ(g.s.IconOffset, c.offsetAfter);
}

INSTANTIATE_TEST_SUITE_P(Modes, LevelComplete,
                         ::testing::Values(ModeAfterCase{2, 0, 8}, ModeAfterCase{2, 8, 0},
                                           ModeAfterCase{0, 0, 0}, ModeAfterCase{0, 8, 0},
                                           ModeAfterCase{1, 8, 8}, ModeAfterCase{1, 0, 8}));

// When catchItem() returns true, Form_keydown() returns at once. Going on would test the old
// hazards against the next level that NewLevel() has already prepared.
TEST(LevelComplete, EndsThePassBeforeLaterHazardsTheMoveAndTheShip) {
    Scene g(0, 0);
    g.s.Target = 12;
    g.s.Collected = 10;
    g.placeItem(2, 224, 320, 2);
    g.placeHazardA(2, 224, 320); // same index, tested after the item
    g.placeHazardB(5, 224, 320); // a higher index
    g.game.Form_keydown(kKeyRight, 0);
    EXPECT_FALSE(g.s.Crashed);
    EXPECT_EQ(g.s.ShipX, 224) << "NewLevel's column, not moved by the press";
    const auto order = g.window.only({"Label5", "beep", "sound", "clear", "avion"});
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], "Label5 0");
    EXPECT_EQ(order[1], "beep");
    EXPECT_EQ(order[2], "sound 1");
    EXPECT_EQ(order[3], "clear");
    // Only the label's name is compared, because the new goal is drawn at random.
    EXPECT_EQ(order[4].substr(0, 6), "Label5");
    EXPECT_EQ(g.window.count("avion 224,320"), 0);
}

// A hit does not end the loop over the slots, so a later catch can still reach the goal. As
// Running is then false, runLevel() returns before it looks at Crashed, and the level counts as
// won.
TEST(LevelComplete, CatchAfterAHazardHitStillCompletesTheLevel) {
    Scene g(0, 2);
    g.s.Target = 12;
    g.s.Collected = 10;
    g.placeHazardA(1, 224, 320);
    g.placeItem(2, 224, 320, 2);
    g.game.Form_keydown(0, 0);
    EXPECT_TRUE(g.s.Crashed) << "stays until the next Continue";
    EXPECT_EQ(g.s.Score, 12);
    EXPECT_FALSE(g.s.Running);
    EXPECT_EQ(g.window.count("sound 1"), 1);
    g.game.command2_Click();
    EXPECT_FALSE(g.s.Crashed);
}

// An object of the last level waiting in the ship's column and hit band, unseen once the level is
// over: a stale digit, letter or gift, or either hazard.
struct StaleCase {
    const char* name;
    Family family;
    int value; // an item's value
};

// GoogleTest finds this overload by its parameter type and prints the case's name in failure
// messages.
void PrintTo(const StaleCase& c, std::ostream* out) {
    *out << c.name;
}

// In letters mode the same values mean the letter "C" and the gift, so the item cases serve both
// modes.
const StaleCase kStaleObjects[] = {
    {"Three", Family::Item, 3},
    {"Zero", Family::Item, 0},
    {"HazardA", Family::HazardA, 0},
    {"HazardB", Family::HazardB, 0},
};

void placeStale(FakeGame& g, const StaleCase& c, int i, int x) {
    switch (c.family) {
    case Family::Item:
        g.placeItem(i, x, 320, c.value);
        break;
    case Family::HazardA:
        g.placeHazardA(i, x, 320);
        break;
    case Family::HazardB:
        g.placeHazardB(i, x, 320);
        break;
    }
}

class BetweenLevels : public ::testing::TestWithParam<StaleCase> {};

// Regression: a key press before Continue used to catch or hit the last level's objects where they
// stopped, beeping, changing "Remains:" or freezing the ship until Continue.
TEST_P(BetweenLevels, KeyPressMovesAndDrawsTheShipButCatchesAndHitsNothing) {
    for (const int iconOffset : {0, 8}) {
        Scene g(iconOffset, iconOffset == 0 ? 0 : 1);
        g.s.Running = false; // a level was won, or New Game pressed: Continue shows
        g.s.Target = 15;
        g.s.Collected = 9;
        g.s.RemainingWord = g.s.TargetWord = "ABCDE";
        // One object lies under the ship and one in the column it moves to, so the passes before
        // and after the move would each meet one if objects were tested.
        placeStale(g, GetParam(), 2, 224);
        placeStale(g, GetParam(), 3, 256);
        g.game.Form_keydown(kKeyRight, 0);
        g.game.Form_keydown(0, 0);
        g.game.form_MouseDown(1, 0, 0, 0);
        EXPECT_FALSE(g.s.Crashed);
        EXPECT_EQ(g.s.Collected, 9);
        EXPECT_EQ(g.s.RemainingWord, "ABCDE");
        EXPECT_EQ(g.s.Score, 0);
        EXPECT_EQ(g.window.only({"avion", "beep", "Label5", "sound"}),
                  (std::vector<std::string>{"avion 256,320", "avion 256,320", "avion 224,320"}))
            << "mode " << iconOffset;
    }
}

// Events delivered inside the level-complete sound run after Running was cleared and before the
// score grows. Regression: a press there ran a nested pass that caught or hit the level's objects,
// banking 0 for a caught 0, or 15 and a crash for a caught 3.
TEST_P(BetweenLevels, KeyPressDuringTheLevelCompleteSoundMovesTheShipAndTestsNothing) {
    Scene g(0, 0);
    g.s.Target = 12;
    g.s.Collected = 10;
    g.s.Score = 50;
    g.placeItem(1, 224, 320, 2);
    // The completing catch in slot 1 ends the outer pass before slots 2 and 3, so only a nested
    // pass could touch these: slot 3 before its move, slot 2 after it.
    placeStale(g, GetParam(), 2, 256); // one column right of the ship
    placeStale(g, GetParam(), 3, 224); // in the ship's own column
    // Counts the calls, since the expectations inside the handler would be skipped unnoticed if it
    // never ran.
    int nested = 0;
    g.window.onPlaySound = [&](int n) {
        ASSERT_EQ(n, 1);
        EXPECT_FALSE(g.s.Running);
        ++nested;
        g.game.Form_keydown(kKeyRight, 0);
        g.game.Form_keydown(0, 0);
        EXPECT_EQ(g.s.ShipX, 256) << "the ship still moves";
    };
    g.game.Form_keydown(0, 0);
    EXPECT_EQ(nested, 1);
    // 50 + 12. Collected is added only after the sound returns, so a nested catch that changed it
    // would change the score too.
    EXPECT_EQ(g.s.Score, 62) << "the completed level banks its whole goal";
    EXPECT_FALSE(g.s.Crashed);
    EXPECT_EQ(g.window.count("beep"), 1) << "only the completing catch";
    EXPECT_EQ(g.window.count("avion 256,320"), 2) << "the nested presses draw the ship";
    EXPECT_EQ(g.s.ShipX, 224) << "NewLevel put the ship back";
    EXPECT_EQ(g.s.Collected, 0);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(StaleObjects, BetweenLevels, ::testing::ValuesIn(kStaleObjects),
                         [](const auto& info) { return std::string(info.param.name); });

// The item is parked before the goal is checked, and NewLevel() leaves the heights alone, so 384
// (kParked) is still there afterwards.
TEST(LevelComplete, ItemParkedByACompletingCatch) {
    Scene g(0, 0);
    g.s.Target = 12;
    g.s.Collected = 10;
    g.placeItem(4, 224, 320, 2);
    g.game.Form_keydown(0, 0);
    EXPECT_EQ(g.s.ItemY[4], 384);
}

} // namespace
} // namespace game::testing
