// Whole seeded games with random presses and random settings, checking the game's invariants
// after every frame and every press.
#include "FakeWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace game::testing {
namespace {

// Checks each picture drawn against the mode and counts what a frame draws; records nothing else.
class CheckingWindow : public FakeWindow {
  public:
    const GameState* state = nullptr;
    int drawnThisFrame = 0;
    std::vector<std::string> faults;

    void clearPlayfield() override { drawnThisFrame = 0; }
    void drawAvion(int x, int y) override {
        if (y != kShipRow || x < 0 || x > kRightmostX || x % kCell != 0) {
            faults.push_back("ship drawn at " + std::to_string(x) + "," + std::to_string(y));
        }
    }
    void drawIkonice(int index, int x, int y) override {
        ++drawnThisFrame;
        const int first = state->IconOffset + 1;
        if (index < first || index > first + 7) {
            faults.push_back("picture " + std::to_string(index) + " in mode " +
                             std::to_string(state->IconOffset));
        }
        if (x < 0 || x > kRightmostX || x % kCell != 0 || y < 0 || y > 352) {
            faults.push_back("object drawn at " + std::to_string(x) + "," + std::to_string(y));
        }
    }
    void refreshPlayfield() override {
        if (drawnThisFrame != 3 * state->ObjectCount) {
            faults.push_back("frame drew " + std::to_string(drawnThisFrame) + " objects for a count of " +
                             std::to_string(state->ObjectCount));
        }
    }
    void focusPlayfield() override {}
    void setVisible(Control, bool) override {}
    void setIkoniceVisible(int, bool) override {}
    void setEnabled(Control, bool) override {}
    void setCaption(Label, const std::string&) override {}
    void beep() override {}
    bool playSound(int n) override {
        if (onPlaySound) {
            onPlaySound(n);
        }
        return true;
    }
    void showHighScores() override { ++lostGames; }
    void doEvents() override {
        if (onEvents) {
            onEvents();
        }
    }
    int lostGames = 0;
};

// While the level-complete sound plays, the mode has already turned but the goal is the old one,
// so only the ship, the progress and the score are checked there.
std::string invariantFault(const GameState& s, std::int64_t scoreFloor, bool levelEnding) {
    if (s.ShipX < 0 || s.ShipX > kRightmostX || s.ShipX % kCell != 0) {
        return "ShipX " + std::to_string(s.ShipX);
    }
    if (s.Collected < 0 || s.Collected >= 50) {
        return "Collected " + std::to_string(s.Collected);
    }
    if (s.ObjectCount != 6 && s.ObjectCount != 8 && s.ObjectCount != 10) {
        return "ObjectCount " + std::to_string(s.ObjectCount);
    }
    if (s.Score < scoreFloor) {
        return "Score fell to " + std::to_string(s.Score);
    }
    if (levelEnding) {
        return {};
    }
    if (s.IconOffset == 0) {
        if (s.Target < 10 || s.Target > 40) {
            return "digits Target " + std::to_string(s.Target);
        }
    } else if (s.IconOffset == 8) {
        const auto& w = s.TargetWord;
        if (w.size() < 5 || w.size() > 10 || s.Target != 3 * static_cast<int>(w.size())) {
            return "word " + w + " with Target " + std::to_string(s.Target);
        }
        if (w.find_first_not_of("ABCDE") != std::string::npos) {
            return "word " + w;
        }
        const auto& r = s.RemainingWord;
        if (r.size() > w.size() || w.compare(w.size() - r.size(), r.size(), r) != 0) {
            return "remaining " + r + " of " + w;
        }
        if (!s.Crashed && s.Collected != 3 * static_cast<int>(w.size() - r.size())) {
            return "Collected " + std::to_string(s.Collected) + " for remaining " + r + " of " + w;
        }
    } else {
        return "IconOffset " + std::to_string(s.IconOffset);
    }
    return {};
}

// A player who mostly steers: away from a hazard about to land on the ship, towards an item that
// helps, otherwise at random. Without it random play loses almost every game in its first level.
std::int16_t steeringKey(const GameState& s, std::mt19937& player) {
    auto helps = [&](int i) {
        const int v = s.ItemValue[i];
        if (s.IconOffset == 0) {
            return v != 0 && s.Collected + v <= s.Target;
        }
        return v != 0 && !s.RemainingWord.empty() && s.LetterTable[v - 1] == s.RemainingWord.substr(0, 1);
    };
    auto near = [](double y) { return y > 240 && y < 370; };
    auto danger = [&](int x) {
        for (int i = 1; i <= s.ObjectCount; ++i) {
            if ((s.HazardAX[i] == x && near(s.HazardAY[i])) || (s.HazardBX[i] == x && near(s.HazardBY[i])) ||
                (s.ItemX[i] == x && near(s.ItemY[i]) && !helps(i) && s.ItemValue[i] != 0)) {
                return true;
            }
        }
        return false;
    };
    if (danger(s.ShipX)) {
        if (s.ShipX > 0 && !danger(s.ShipX - kCell)) {
            return kKeyLeft;
        }
        return kKeyRight;
    }
    int best = -1;
    for (int i = 1; i <= s.ObjectCount; ++i) {
        if (helps(i) && s.ItemY[i] < 340 && (best < 0 || s.ItemY[i] > s.ItemY[best])) {
            best = i;
        }
    }
    if (best >= 0 && player() % 4 != 0) {
        const int step = s.ItemX[best] < s.ShipX ? -kCell : kCell;
        if (s.ItemX[best] != s.ShipX && !danger(s.ShipX + step)) {
            return step < 0 ? kKeyLeft : kKeyRight;
        }
        return kRulePass;
    }
    return static_cast<std::int16_t>(player() % 120);
}

// Also the soak test: it goes on until ten thousand levels have been played.
TEST(RandomPlay, TenThousandSeededLevelsKeepEveryInvariant) {
    constexpr int kLevels = 10000;
    int levelsPlayed = 0;
    int levelsWon = 0;
    int lost = 0;
    int games = 0;
    long long totalFrames = 0;
    for (int seed = 0; levelsPlayed < kLevels; ++seed) {
        ++games;
        CheckingWindow window;
        SeededRandom random(static_cast<std::uint64_t>(seed) * 7919u + 1);
        Game game(window, random);
        window.state = &game.state;
        std::mt19937 player(static_cast<unsigned>(seed));
        std::int64_t scoreFloor = 0;
        std::string fault;
        bool levelEnding = false;
        auto check = [&](const char* where) {
            if (fault.empty()) {
                const std::string f = invariantFault(game.state, scoreFloor, levelEnding);
                if (!f.empty()) {
                    fault = std::string(where) + ": " + f;
                }
            }
            scoreFloor = std::max(scoreFloor, game.state.Score);
        };
        auto press = [&] {
            switch (player() % 64) {
            case 0:
                game.Form_keydown(kKeyLeft, 0);
                break;
            case 1:
                game.Form_keydown(kKeyRight, 0);
                break;
            case 2:
                game.form_MouseDown(static_cast<std::int16_t>(1 + player() % 4), 0, 0, 0);
                break;
            case 3:
                game.Form_keydown(static_cast<std::int16_t>(player() % 120), 0);
                break;
            case 4:
                if (player() % 8 == 0) { // now and then New Game in the middle of a level
                    game.Command3_Click();
                    scoreFloor = 0;
                }
                break;
            case 5:
                break; // no press this time
            default:
                game.Form_keydown(steeringKey(game.state, player), 0);
                break;
            }
            check("press");
        };
        window.menu1 = static_cast<int>(player() % 3);
        window.menu2 = static_cast<int>(player() % 3);
        game.NewGame();
        check("new game");
        if (player() % 2) { // the player changes the settings before the first Continue
            window.menu1 = static_cast<int>(player() % 3);
            game.menu1_Click();
            window.menu2 = static_cast<int>(player() % 3);
            game.menu2_Click();
            check("settings");
        }
        int frames = 0;
        window.onEvents = [&] {
            ++frames;
            ++totalFrames;
            check("frame");
            press();
        };
        window.onPlaySound = [&](int n) {
            if (n == 1) {
                ++levelsWon;
                levelEnding = true;
                press(); // a press during the level-complete sound runs a nested pass
                levelEnding = false;
            }
        };
        const int levels = 1 + static_cast<int>(player() % 4);
        for (int level = 0; level < levels && fault.empty() && window.lostGames == 0; ++level) {
            game.command2_Click();
            ++levelsPlayed;
            frames = 0;
            auto stopper = window.onEvents;
            window.onEvents = [&, stopper] {
                stopper();
                if (frames >= 1500) {
                    game.state.Running = false; // the player walks away: New Game's effect on the loop
                }
            };
            game.Timer1_Timer();
            window.onEvents = stopper;
            check("after loop");
        }
        lost += window.lostGames;
        ASSERT_TRUE(fault.empty()) << "seed " << seed << " " << fault;
        ASSERT_TRUE(window.faults.empty()) << "seed " << seed << " " << window.faults.front();
    }
    // The random play must actually exercise both ends of a level, or the invariants prove little.
    std::printf("%d games, %d levels played, %d won, %d games lost, %lld frames\n", games, levelsPlayed,
                levelsWon, lost, totalFrames);
    EXPECT_GT(levelsWon, kLevels / 100);
    EXPECT_GT(lost, games / 2);
}

} // namespace
} // namespace game::testing
