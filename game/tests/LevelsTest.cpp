// New games, new levels, their random goals, the two setting lists and the status labels.
#include "FakeWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace game::testing {
namespace {

using ::testing::ElementsAre;

// The goal is random, so Target is only bounded to 10..40, and Label5 is compared with whatever
// number was drawn rather than with a fixed one.
TEST(NewGame, LoadsWithDefaultsInDigitsModeWithEightObjects) {
    FakeGame g;
    g.game.NewGame();
    EXPECT_EQ(g.s.Score, 0);
    EXPECT_EQ(g.s.IconOffset, 0);
    EXPECT_EQ(g.s.ObjectCount, 8);
    EXPECT_EQ(g.s.ShipX, 224);
    EXPECT_FALSE(g.s.Running);
    EXPECT_EQ(g.window.cash2, "0");
    EXPECT_EQ(g.window.label5, std::to_string(g.s.Target));
    EXPECT_GE(g.s.Target, 10);
    EXPECT_LE(g.s.Target, 40);
    EXPECT_EQ(g.s.SpeedTable, (std::array<double, 4>{4, 3, 2, 1}));
    EXPECT_EQ(g.s.LetterTable, (std::array<std::string, 5>{"A", "B", "C", "D", "E"}));
}

// The whole log is compared, so an extra call or a changed order fails: the ship and the 16
// holders are hidden first, the level is prepared, and the two lists are enabled last.
TEST(NewGame, HidesHoldersPreparesTheLevelThenEnablesBothLists) {
    FakeGame g;
    g.game.NewGame();
    std::vector<std::string> expected{"hide avion"};
    for (int k = 1; k <= 16; ++k) {
        expected.push_back("hide Ikonice(" + std::to_string(k) + ")");
    }
    // Target is read after NewGame has run, because the number in the Label5 line is drawn during
    // that call.
    expected.insert(expected.end(), {"clear", "show Command2", "Label5 " + std::to_string(g.s.Target),
                                     "Cash2 0", "enable menu1", "enable menu2"});
    EXPECT_EQ(g.window.log, expected);
}

// NewGame leaves the flag as it was; command2_Click is what resets it when the next level starts.
TEST(NewGame, LeavesCrashedForContinueToClear) {
    FakeGame g;
    g.s.Crashed = true;
    g.game.NewGame();
    EXPECT_TRUE(g.s.Crashed);
}

// One list entry with the mode held before and after the draw: IconOffset is 0 for a digits level
// and 8 for a letters level.
struct ModeCase {
    int menu1;
    int iconOffsetBefore;
    int expectedOffset;
};

class MakeTargetMode : public ::testing::TestWithParam<ModeCase> {};

// Thousands of seeded goals: every goal within its range, and every value of the range reached,
// which a wrong scale or offset in floor(r * n) + k would break.
TEST_P(MakeTargetMode, GoalsCoverTheirWholeRangeAndNothingElse) {
    const ModeCase c = GetParam();
    FakeGame g(42);
    g.window.menu1 = c.menu1;
    g.s.LetterTable = {"A", "B", "C", "D", "E"};
    std::set<int> targets, lengths;
    std::set<char> letters;
    for (int n = 0; n < 4000; ++n) {
        // Set again each round because MakeTarget may change it, and with Mixed (menu1 = 2) the
        // offset held beforehand decides the mode.
        g.s.IconOffset = static_cast<std::uint8_t>(c.iconOffsetBefore);
        g.game.MakeTarget();
        ASSERT_EQ(g.s.IconOffset, c.expectedOffset);
        targets.insert(g.s.Target);
        if (c.expectedOffset == 0) {
            ASSERT_GE(g.s.Target, 10);
            ASSERT_LE(g.s.Target, 40);
            // A digits goal has no word, so the checks below apply to letters goals only.
            continue;
        }
        const auto& word = g.s.RemainingWord;
        ASSERT_EQ(word, g.s.TargetWord);
        ASSERT_GE(word.size(), 5u);
        ASSERT_LE(word.size(), 10u);
        // A letters goal counts 3 per letter, so the word lengths 5 to 10 give targets from 15 to
        // 30.
        ASSERT_EQ(g.s.Target, 3 * static_cast<int>(word.size()));
        lengths.insert(static_cast<int>(word.size()));
        for (char ch : word) {
            ASSERT_TRUE(ch >= 'A' && ch <= 'E') << word;
            letters.insert(ch);
        }
    }
    if (c.expectedOffset == 0) {
        // 10 to 40 inclusive is 31 values; as each goal was already checked against those bounds,
        // 31 distinct ones means none was missed.
        EXPECT_EQ(targets.size(), 31u);
    } else {
        EXPECT_EQ(lengths, (std::set<int>{5, 6, 7, 8, 9, 10}));
        EXPECT_EQ(letters, (std::set<char>{'A', 'B', 'C', 'D', 'E'}));
    }
}

// The Digits and Letters entries start from the opposite mode to show that they override it, while
// Mixed is tried from both modes and keeps each.
INSTANTIATE_TEST_SUITE_P(LevelsList, MakeTargetMode,
                         ::testing::Values(ModeCase{0, 8, 0}, ModeCase{1, 0, 8}, ModeCase{2, 0, 0},
                                           ModeCase{2, 8, 8}));

TEST(MakeTarget, DigitsLevelKeepsTheLastWord) {
    FakeGame g;
    g.s.TargetWord = "ABCDE";
    g.s.RemainingWord = "CDE";
    g.window.menu1 = 0;
    g.game.MakeTarget();
    EXPECT_EQ(g.s.TargetWord, "ABCDE");
    EXPECT_EQ(g.s.RemainingWord, "CDE");
}

// The letters are drawn after the length, first letter first: with a scripted generator the
// word reads in the order the numbers came.
TEST(MakeTarget, DrawsLengthThenLettersFromFirstToLast) {
    struct Scripted : RandomSource {
        // 0.0 gives the shortest length, 5. Each letter is then floor(r * 5) into the table: 0.9
        // gives 4 (E), 0.1 gives 0 (A), 0.5 gives 2 (C), 0.3 gives 1 (B) and 0.7 gives 3 (D). The
        // checked at() throws if a seventh number is asked for.
        std::vector<double> values{0.0 /*n = 0*/, 0.9, 0.1, 0.5, 0.3, 0.7};
        size_t next_ = 0;
        void reseedFromClock() override {}
        double next() override { return values.at(next_++); }
    } scripted;
    FakeWindow window;
    window.menu1 = 1;
    Game game(window, scripted);
    // No NewGame runs here to fill the table, so the test sets the letters itself before drawing.
    game.state.LetterTable = {"A", "B", "C", "D", "E"};
    game.MakeTarget();
    EXPECT_EQ(game.state.TargetWord, "EACBD");
    EXPECT_EQ(game.state.Target, 15);
    EXPECT_TRUE(window.log.empty()) << "MakeTarget shows nothing";
}

TEST(Menu1Click, LettersThenMixedBeforeTheFirstContinueStartsWithALettersLevel) {
    FakeGame g;
    g.load();
    g.window.menu1 = 1;
    g.game.menu1_Click();
    const std::string firstWord = g.s.TargetWord;
    g.window.menu1 = 2;
    g.game.menu1_Click();
    EXPECT_EQ(g.s.IconOffset, 8);
    EXPECT_EQ(g.s.Target, 3 * static_cast<int>(g.s.TargetWord.size()));
    EXPECT_EQ(g.window.label5, g.s.TargetWord);
    g.game.command2_Click();
    EXPECT_EQ(g.window.label5, g.s.TargetWord);
    // Two draws could in principle give the same word, so this check depends on the generator's
    // sequence; a change in the seed or in the number of draws can affect it.
    EXPECT_NE(g.s.TargetWord, firstWord) << "Mixed draws a new word for the letters mode it keeps";
}

struct PickCase {
    int before; // the Levels entry when the game was loaded
    int picked;
    int mode; // IconOffset the pick leaves
};

// GoogleTest finds this overload through the namespace of PickCase, so it must stay beside the
// type; a failing case then prints as, say, "0 then 1".
void PrintTo(const PickCase& c, std::ostream* out) {
    *out << c.before << " then " << c.picked;
}

class Menu1Pick : public ::testing::TestWithParam<PickCase> {};

// Regression: "Remains:" kept the old goal until Continue, a sum with Letters picked or a word
// with Digits picked.
TEST_P(Menu1Pick, RemainsShowsTheNewGoalAsSoonAsAnEntryIsPicked) {
    const PickCase c = GetParam();
    FakeGame g;
    // Set before load, so that the first goal is already drawn for this entry and the pick has an
    // old goal to replace.
    g.window.menu1 = c.before;
    g.load();
    g.window.menu1 = c.picked;
    g.game.menu1_Click();
    ASSERT_EQ(g.s.IconOffset, c.mode);
    // Nothing is collected yet, so a digits level shows the full Target as what remains, and a
    // letters level shows the whole word.
    EXPECT_EQ(g.window.label5, c.mode == 8 ? g.s.TargetWord : std::to_string(g.s.Target));
    EXPECT_EQ(g.window.cash2, "0");
}

// The last case loads with Mixed already chosen and expects digits, the mode a fresh game starts
// in.
INSTANTIATE_TEST_SUITE_P(Levels, Menu1Pick,
                         ::testing::Values(PickCase{0, 1, 8}, PickCase{1, 0, 0}, PickCase{1, 2, 8},
                                           PickCase{0, 2, 0}, PickCase{2, 2, 0}));

struct SkillCase {
    int index;
    int objects;
};

class Menu2Click : public ::testing::TestWithParam<SkillCase> {};

TEST_P(Menu2Click, SetsObjectCountFromSkillAndNothingElse) {
    FakeGame g;
    g.load();
    // No skill entry gives 7, so finding it afterwards proves that the indexes -1 and 3 left the
    // count alone.
    g.s.ObjectCount = 7;
    g.window.menu2 = GetParam().index;
    g.game.menu2_Click();
    EXPECT_EQ(g.s.ObjectCount, GetParam().objects);
    EXPECT_TRUE(g.window.log.empty());
}

INSTANTIATE_TEST_SUITE_P(SkillList, Menu2Click,
                         ::testing::Values(SkillCase{0, 6}, SkillCase{1, 8}, SkillCase{2, 10},
                                           SkillCase{-1, 7}, SkillCase{3, 7}));

TEST(NewLevel, ResetsShipAndProgressButNotScoreOrLists) {
    FakeGame g;
    g.load();
    // Above 32767, so a score squeezed into 16 bits would not survive the comparison.
    g.s.Score = 40000;
    g.s.ShipX = 0;
    g.s.Collected = 9;
    g.s.Running = true;
    g.game.NewLevel();
    EXPECT_EQ(g.s.Score, 40000);
    EXPECT_EQ(g.s.ShipX, 224);
    EXPECT_EQ(g.s.Collected, 0);
    EXPECT_FALSE(g.s.Running);
    // Enabling the lists belongs to NewGame; a level that follows another must not touch them.
    EXPECT_EQ(g.window.only({"enable", "disable"}).size(), 0u);
    EXPECT_EQ(g.window.label5, std::to_string(g.s.Target));
}

TEST(Command3Click, NewGameHidesThePanelAndResetsTheScore) {
    FakeGame g;
    g.load();
    g.s.Score = 125;
    g.s.Running = true;
    g.game.Command3_Click();
    EXPECT_FALSE(g.s.Running);
    EXPECT_EQ(g.s.Score, 0);
    // Stops the test before log[0] is read from an empty log.
    ASSERT_GE(g.window.log.size(), 2u);
    EXPECT_EQ(g.window.log[0], "hide Frame1");
    EXPECT_EQ(g.window.count("clear"), 1);
    EXPECT_EQ(g.window.count("show Command2"), 1);
}

struct StatusCase {
    int iconOffset;
    int target;
    int collected;
    std::string remaining;
    std::int64_t score;
    std::string label5;
    std::string cash2;
};

class ShowStatusText : public ::testing::TestWithParam<StatusCase> {};

// ShowStatus is the only call made, and ElementsAre demands exactly these two lines in this order.
TEST_P(ShowStatusText, ShowsWhatRemainsAndTheScoreAsPlainDigits) {
    const StatusCase c = GetParam();
    FakeGame g;
    g.s.IconOffset = static_cast<std::uint8_t>(c.iconOffset);
    g.s.Target = static_cast<std::int16_t>(c.target);
    g.s.Collected = static_cast<std::int16_t>(c.collected);
    g.s.RemainingWord = c.remaining;
    g.s.Score = c.score;
    g.game.ShowStatus();
    EXPECT_THAT(g.window.log, ElementsAre("Label5 " + c.label5, "Cash2 " + c.cash2));
}

// Digits levels show Target minus Collected and ignore the word: 27 - 9 is 18, and 12 - 15 shows
// as -3 without being clamped. Letters levels show the remaining word, even when it is empty. The
// scores 32807 and 5000000000 pass the 16-bit and 32-bit limits and must still print as plain
// digits.
INSTANTIATE_TEST_SUITE_P(Labels, ShowStatusText,
                         ::testing::Values(StatusCase{0, 27, 9, "XYZ", 0, "18", "0"},
                                           StatusCase{0, 12, 15, "", 7, "-3", "7"},
                                           StatusCase{0, 12, 12, "", 32767 + 40, "0", "32807"},
                                           StatusCase{8, 15, 6, "CDE", 5000000000LL, "CDE", "5000000000"},
                                           StatusCase{8, 15, 15, "", 1, "", "1"}));

} // namespace
} // namespace game::testing
