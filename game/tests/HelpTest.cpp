// The help over the playfield: it pauses a running level, closes with F1, Escape or Enter and
// leaves the level paused, steers nothing while it shows, and changes no key once it is closed.
#include "FakeWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::testing {
namespace {

struct Way {
    const char* name;
    PlayerAction action;
};

// How the window maps the keys that close the help: F1 (and the pad's Back), Escape, Enter.
const Way kWaysOut[] = {
    {"F1", PlayerAction::Help}, {"Escape", PlayerAction::Pause}, {"Enter", PlayerAction::GoOn}};

class HelpDuringALevel : public ::testing::TestWithParam<Way> {};

TEST_P(HelpDuringALevel, PausesItAndClosesLeavingItPaused) {
    FakeGame g(5);
    g.window.menu1 = 0; // digits
    g.load();
    g.game.command2_Click();
    GameState& s = g.s;
    s.Target = 50;
    g.parkAllAway();
    for (int i = 1; i <= s.ObjectCount; ++i) {
        s.ItemSpeed[i] = s.HazardASpeed[i] = s.HazardBSpeed[i] = 2;
    }
    g.window.log.clear();

    int call = 0;
    std::int16_t ship = 0;
    double height = 0;
    std::size_t logAtHelp = 0;
    bool closedStillPaused = false;
    g.window.onEvents = [&] {
        ++call;
        if (call == 1) {
            logAtHelp = g.window.log.size();
            g.game.act(PlayerAction::Help);
            EXPECT_TRUE(g.game.isPaused());
            EXPECT_TRUE(g.game.isHelpShown());
            ship = s.ShipX;
            height = s.ItemY[1];
        } else if (call < 10) {
            // Under the help nothing steers, and P does not go on behind it.
            g.game.Form_keydown(kKeyLeft, 0);
            g.game.form_MouseDown(kButtonRight, 0, 10, 10);
            g.game.act(PlayerAction::PauseOrGoOn);
            EXPECT_TRUE(g.game.isHelpShown());
            EXPECT_TRUE(g.game.isPaused());
        } else if (call == 10) {
            g.game.act(GetParam().action);
            closedStillPaused = !g.game.isHelpShown() && g.game.isPaused() && g.window.pauseSign && !g.window.help;
            EXPECT_EQ(s.ShipX, ship);
            EXPECT_EQ(s.ItemY[1], height);
        } else if (call < 15) {
            // Closed, the level stands paused as any pause does: arrows still do nothing.
            g.game.Form_keydown(kKeyRight, 0);
            EXPECT_TRUE(g.game.isPaused());
            EXPECT_EQ(s.ShipX, ship);
        } else if (call == 15) {
            g.game.act(PlayerAction::GoOn);
        } else {
            s.Running = false; // the yield of the frame after going on
        }
    };
    g.game.Timer1_Timer();

    EXPECT_TRUE(closedStillPaused);
    EXPECT_EQ(call, 16) << "the level went on for one frame after going on";
    EXPECT_EQ(s.ItemY[1], height + 2) << "one step on, none under the help";
    const std::vector<std::string> shown(g.window.log.begin() + static_cast<long>(logAtHelp),
                                         g.window.log.begin() + static_cast<long>(logAtHelp) + 2);
    EXPECT_EQ(shown, (std::vector<std::string>{"show pause", "show help"}))
        << "the help stands over the sign";
    EXPECT_EQ(g.window.count("show help"), 1);
    EXPECT_EQ(g.window.count("hide help"), 1);
    EXPECT_FALSE(g.window.pauseSign);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, HelpDuringALevel, ::testing::ValuesIn(kWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

// Between levels there is nothing to pause: the help shows alone, and while it does the arrows and
// mouse buttons leave the ship where it is.
TEST(Help, BetweenLevelsShowsWithoutAPauseAndSteersNothing) {
    FakeGame g;
    g.load();
    const std::int16_t ship = g.s.ShipX;
    g.game.act(PlayerAction::Help);
    EXPECT_TRUE(g.game.isHelpShown());
    EXPECT_TRUE(g.window.help);
    EXPECT_FALSE(g.game.isPaused());
    EXPECT_EQ(g.window.count("show pause"), 0);
    g.game.Form_keydown(kKeyLeft, 0);
    g.game.form_MouseDown(kButtonRight, 0, 10, 10);
    EXPECT_EQ(g.s.ShipX, ship);
    EXPECT_TRUE(g.window.only({"avion"}).empty()) << "no rule pass drew the ship";
    g.game.act(PlayerAction::Help);
    EXPECT_FALSE(g.game.isHelpShown());
    EXPECT_FALSE(g.window.help);
    EXPECT_FALSE(g.game.isPaused());
}

// New Game under the help ends the paused level as it does any pause; the help stays until closed.
TEST(Help, NewGameUnderTheHelpEndsTheLevelAndItsPause) {
    FakeGame g;
    EXPECT_TRUE(g.newGameEndsTheLevelHeldBy(PlayerAction::Help));
    EXPECT_TRUE(g.game.isHelpShown());
    g.game.act(PlayerAction::Pause);
    EXPECT_FALSE(g.game.isHelpShown());
    EXPECT_FALSE(g.game.isPaused()) << "Escape closed the help; there was no level to pause";
}

// Continue pressed past the help (the pad presses the focused button) closes it: the level runs
// with its rule passes, the ship drawn and steered.
TEST(Help, ContinueUnderTheHelpClosesItAndTheLevelPlays) {
    FakeGame g;
    g.load();
    g.game.act(PlayerAction::Help);
    g.game.command2_Click();
    EXPECT_FALSE(g.game.isHelpShown());
    EXPECT_FALSE(g.window.help);
    g.parkAllAway();
    int call = 0;
    g.window.onEvents = [&] {
        if (++call == 1) {
            g.game.Form_keydown(kKeyLeft, 0);
        } else {
            g.s.Running = false;
        }
    };
    g.game.Timer1_Timer();
    EXPECT_EQ(g.s.ShipX, 224 - kCell);
    EXPECT_EQ(g.window.count("avion 224,320"), 2) << "Continue's ship and the first frame's";
}

// A game whose player opened and closed the help plays exactly as one that never did: the same
// keys, clicks and frames give the same drawing, sounds and state.
TEST(Help, ClosedChangesNoKeyNorButton) {
    auto play = [](bool withHelp) {
        FakeGame g(9);
        g.window.menu1 = 0;
        g.load();
        if (withHelp) {
            g.game.act(PlayerAction::Help);
            g.game.act(PlayerAction::GoOn);
        }
        g.game.Form_keydown(kKeyLeft, 0);
        g.game.form_MouseDown(kButtonRight, 0, 1, 1);
        g.game.form_MouseDown(kButtonRight, 0, 1, 1);
        g.game.command2_Click();
        int call = 0;
        g.window.onEvents = [&] {
            ++call;
            if (withHelp && call == 3) {
                g.game.act(PlayerAction::Help);
                g.game.act(PlayerAction::Help);
                g.game.act(PlayerAction::GoOn);
            }
            g.game.Form_keydown(call % 3 == 0 ? kKeyLeft : kKeyRight, 0);
            if (call == 40) {
                g.s.Running = false;
            }
        };
        g.game.Timer1_Timer();
        std::vector<std::string> log;
        for (const std::string& line : g.window.log) {
            if (line.find("help") == std::string::npos && line.find("pause") == std::string::npos &&
                line != "wait") {
                log.push_back(line);
            }
        }
        return std::make_tuple(log, g.s.ShipX, g.s.Score, g.s.Collected, g.s.Crashed);
    };
    const auto without = play(false);
    const auto with = play(true);
    ASSERT_GT(std::get<0>(without).size(), 100u);
    EXPECT_EQ(with, without);
}

} // namespace
} // namespace game::testing
