// Spoken goals: what the rules say, in order, through the window's speak(): each level's goal at
// Continue, what remains after each catch, the whole goal again after the 0 or the gift, a praise
// after the level-complete sound; nothing after a lost catch, and nothing at all while off.
#include "FakeWindow.h"

#include <gtest/gtest.h>

#include <ostream>

namespace game {

void PrintTo(const Utterance& u, std::ostream* os) {
    const char* kinds[] = {"GoalNumber", "GoalWord", "RemainingNumber", "NextLetter", "Praise"};
    *os << kinds[static_cast<int>(u.kind)];
    if (u.kind == Utterance::Kind::GoalNumber || u.kind == Utterance::Kind::RemainingNumber)
        *os << " " << u.number;
    if (u.kind == Utterance::Kind::GoalWord || u.kind == Utterance::Kind::NextLetter)
        *os << " " << u.letters;
}

namespace testing {
namespace {

using K = Utterance::Kind;

Utterance number(K kind, int n) {
    return {kind, n, {}};
}
Utterance letters(K kind, const char* l) {
    return {kind, 0, l};
}
const Utterance kPraise{K::Praise};

inline constexpr int kDigits = 0; // Menu1's entries
inline constexpr int kLetters = 1;

// A level whose goal the test sets, started with Continue, and then one catch per rule pass: the
// item of that value falls onto the ship.
struct SpokenLevel : FakeGame {
    SpokenLevel(int levels, bool spoken, int target, const std::string& word) {
        window.menu1 = levels;
        load();
        game.setSpokenGoals(spoken);
        if (levels == kDigits) {
            s.Target = static_cast<std::int16_t>(target);
        } else {
            s.TargetWord = s.RemainingWord = word;
            s.Target = static_cast<std::int16_t>(3 * word.size()); // three points a letter
        }
        game.ShowStatus();
        game.command2_Click();
        clearObjects();
    }
    // False once the level is over (won or lost).
    bool catchOne(int value) {
        placeItem(1, s.ShipX, kShipRow, value);
        game.Form_keydown(kRulePass, 0);
        return s.Running && !s.Crashed;
    }
    // One catch after another, until the level is over.
    void catchAll(const std::vector<int>& values) {
        for (int value : values) {
            if (!catchOne(value))
                return;
        }
    }
};

struct SpeechCase {
    const char* name;
    int levels;
    int target;       // digits
    const char* word; // letters
    std::vector<int> catches;
    std::vector<Utterance> said;
};

void PrintTo(const SpeechCase& c, std::ostream* os) {
    *os << c.name;
}

// Letters by value: 1 A, 2 B, 3 C, 4 D, 5 E; 0 is the digit 0 or the gift.
const SpeechCase kCases[] = {
    {"DigitsWithTheZeroToTheEnd",
     kDigits,
     10,
     "",
     {3, 0, 4, 6},
     {number(K::GoalNumber, 10), number(K::RemainingNumber, 7), number(K::GoalNumber, 10),
      number(K::RemainingNumber, 6), kPraise}},
    {"LettersWithTheGiftToTheEnd",
     kLetters,
     0,
     "BAD",
     {2, 0, 2, 1, 4},
     {letters(K::GoalWord, "BAD"), letters(K::NextLetter, "A"), letters(K::GoalWord, "BAD"),
      letters(K::NextLetter, "A"), letters(K::NextLetter, "D"), kPraise}},
    {"DigitsOvershootSaysNothingMore",
     kDigits,
     10,
     "",
     {6, 5},
     {number(K::GoalNumber, 10), number(K::RemainingNumber, 4)}},
    {"LetterOutOfOrderSaysNothingMore", kLetters, 0, "BAD", {1}, {letters(K::GoalWord, "BAD")}},
};

class SpokenGoals : public ::testing::TestWithParam<SpeechCase> {};

TEST_P(SpokenGoals, SayTheGoalEachCatchAndTheEndInOrder) {
    const SpeechCase& c = GetParam();
    SpokenLevel g(c.levels, true, c.target, c.word);
    g.catchAll(c.catches);
    EXPECT_EQ(g.window.spoken, c.said);
}

TEST_P(SpokenGoals, SayNothingWhileOff) {
    const SpeechCase& c = GetParam();
    SpokenLevel g(c.levels, false, c.target, c.word);
    g.catchAll(c.catches);
    EXPECT_TRUE(g.window.spoken.empty());
    EXPECT_EQ(g.window.count("speak"), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, SpokenGoals, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The praise comes after the level-complete sound was asked for, so the window can let that
// sound end before it speaks.
TEST(SpokenGoalsOrder, ThePraiseFollowsTheLevelCompleteSound) {
    SpokenLevel g(kDigits, true, 5, "");
    ASSERT_FALSE(g.catchOne(5));
    EXPECT_EQ(g.window.only({"sound", "speak"}), (std::vector<std::string>{"speak", "sound 1", "speak"}));
    EXPECT_EQ(g.window.spoken.back(), kPraise);
}

// A catch in the same pass as a hazard: the game is lost, and what the catch left is not said.
TEST(SpokenGoalsOrder, ACatchInAPassThatLosesTheGameIsNotSaid) {
    SpokenLevel g(kDigits, true, 10, "");
    g.placeItem(1, g.s.ShipX, kShipRow, 3);
    g.placeHazardA(2, g.s.ShipX, kShipRow);
    g.game.Form_keydown(kRulePass, 0);
    ASSERT_TRUE(g.s.Crashed);
    EXPECT_EQ(g.window.spoken, std::vector<Utterance>{number(K::GoalNumber, 10)});
}

// Over seeded games of "Mixed", level after level: what is said is what "Remains:" shows, at
// Continue and after each right catch, whichever mode the level is in.
TEST(SpokenGoalsProperty, WhatIsSaidIsWhatRemainsShows) {
    for (std::uint64_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        FakeGame g(seed);
        g.load();
        g.game.setSpokenGoals(true);
        for (int level = 0; level < 3; ++level) {
            const bool digits = g.s.IconOffset == 0;
            g.game.command2_Click();
            g.clearObjects();
            ASSERT_FALSE(g.window.spoken.empty());
            const Utterance goal = g.window.spoken.back();
            if (digits)
                EXPECT_EQ(goal, number(K::GoalNumber, std::stoi(g.window.label5)));
            else
                EXPECT_EQ(goal, letters(K::GoalWord, g.window.label5.c_str()));
            while (g.s.Running) {
                // The right catch: a digit no larger than what remains (never the 0), or the
                // word's next letter.
                const int value =
                    digits ? std::min(5, std::stoi(g.window.label5)) : g.window.label5[0] - 'A' + 1;
                const std::size_t before = g.window.spoken.size();
                g.placeItem(1, g.s.ShipX, kShipRow, value);
                g.game.Form_keydown(kRulePass, 0);
                ASSERT_FALSE(g.s.Crashed);
                ASSERT_EQ(g.window.spoken.size(), before + 1) << "one thing said for each catch";
                const Utterance said = g.window.spoken.back();
                if (!g.s.Running)
                    EXPECT_EQ(said, kPraise);
                else if (digits)
                    EXPECT_EQ(said, number(K::RemainingNumber, std::stoi(g.window.label5)));
                else
                    EXPECT_EQ(said, letters(K::NextLetter, g.window.label5.substr(0, 1).c_str()));
            }
        }
    }
}

} // namespace
} // namespace testing
} // namespace game
