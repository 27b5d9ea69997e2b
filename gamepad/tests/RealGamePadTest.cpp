// The real binary with a virtual pad plugged in and played from a file of lines (GLIM_VIRTUAL_PAD):
// A on the focused Continue starts the level, Start pauses it (no frame comes) and goes on, and
// the pad pulled out pauses the level again, with SDL2_mixer and without it, which costs the sound
// (no sound device is opened) and nothing of the pad; the D-pad and the stick steer the ship one
// column a press and repeat while held, as the game's own frame lines show; and the buttons do
// nothing while another program's window is active. The game itself, started with the same
// variable, plugs in no pad.
#include "tests/support/realgame/SteeredGame.h"

#include "game/GameState.h"

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace gamepad::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;

struct MixerCase {
    const char* name;
    bool mixer;
};

void PrintTo(const MixerCase& c, std::ostream* out) {
    *out << c.name;
}

class RealGamePad : public test_support::SteeredGame {
  protected:
    QString padLines() { return filePath("pad-lines"); }

    // Starts the game with the pad plugged in and waits until the game has picked it up.
    void startWithPad(QStringList environment) {
        QFile lines(padLines());
        ASSERT_TRUE(lines.open(QIODevice::WriteOnly));
        lines.close();
        environment << "GLIM_VIRTUAL_PAD=" + padLines();
        startGame(environment);
        ASSERT_TRUE(waitUntil([this] { return log().contains("glim.pad pad 0 added"); }, kGenerousWait))
            << log().toStdString();
    }

    // The pad's lines; the game reads what is appended.
    void play(std::initializer_list<const char*> lines) {
        QFile file(padLines());
        ASSERT_TRUE(file.open(QIODevice::Append));
        for (const char* line : lines) {
            file.write(line);
            file.write("\n");
        }
    }

    // The level stands still: no frame logged for a while, and no lost game either.
    bool standsStill() {
        return waitUntil(
            [this] {
                const qsizetype before = framesLogged();
                pause(400ms);
                return framesLogged() == before && !panelShown();
            },
            20s);
    }

    // What the frames drawn over a stretch showed of the ship: its column in each (a frame comes
    // every 50 ms, a repeat every 33, so a held direction can move it two columns a frame).
    struct Watched {
        std::vector<int> ships;
        bool reached = false;
    };
    // Reads the frames the game draws until the ship's column satisfies `reached`, or for the
    // whole stretch when there is no condition.
    Watched watchShip(std::chrono::milliseconds stretch, std::function<bool(int)> reached = {}) {
        Watched seen;
        auto look = [&] {
            for (const QByteArray& line : newSightLines()) {
                lost_ = lost_ || line == "table shown";
                if (const auto frame = test_support::parseSightLine(line)) {
                    ship_ = frame->ship;
                    seen.ships.push_back(ship_);
                }
            }
            return lost_ || (reached && !seen.ships.empty() && reached(ship_));
        };
        seen.reached = waitUntil(look, stretch) && !lost_; // a lost game ends the watch at once
        return seen;
    }

    // Takes a steering step in a running level; the step says what went wrong, or nothing. A
    // ship steered about soon meets a hazard: when one ends the game during a step that could
    // not tell (nullopt) or that found a fault, a new game is played and the step taken again.
    void steer(const char* what, const std::function<std::optional<std::string>()>& step) {
        SCOPED_TRACE(what);
        constexpr int kGames = 8;
        std::string found; // what the last step that a hazard ended had found wrong
        for (int game = 1; game <= kGames; ++game) {
            if (lost_) {
                click(test_support::kNewGameCentre);
                click(test_support::kContinueCentre);
                const auto first = nextFrame(kGenerousWait);
                ASSERT_TRUE(first) << "no level after New Game and Continue";
                ship_ = first->ship;
                lost_ = false;
            }
            const std::optional<std::string> failure = step();
            // A hazard stops the frames a moment before the lost game's table shows (its sound
            // plays in between): a ship that did not move may have been hit.
            if (failure && !failure->empty() && !lost_)
                watchShip(3s);
            if (!lost_ || (failure && failure->empty())) {
                EXPECT_EQ(failure.value_or("a hazard ended the game"), "");
                return;
            }
            found = failure.value_or(found);
            std::cout << what << ": a hazard ended game " << game << ", a new one\n";
        }
        ADD_FAILURE() << "a hazard ended each of " << kGames << " games during the step"
                      << (found.empty() ? "" : "; the last one found: " + found);
    }

    int ship_ = 0; // the ship's column in the last frame read
    bool lost_ = false;

    bool framesGoOn() {
        const qsizetype before = framesLogged();
        return waitUntil([&] { return framesLogged() >= before + 5; }, 20s);
    }
};

// One press of the D-pad or a push of the stick past half its travel and back: one column and no
// more, however long the game is watched after (beyond the repeat's delay). Held, the repeats
// carry the ship on column by column; let go, it stops where it stands.
TEST_F(RealGamePad, DpadAndStickSteerOneColumnAPressAndRepeatWhileHeld) {
    ASSERT_NO_FATAL_FAILURE(startWithPad({"QT_LOGGING_RULES=glim.sight.debug=true;glim.pad.debug=true"}));
    play({"a down", "a up"});
    const auto first = nextFrame(kGenerousWait);
    ASSERT_TRUE(first) << "A did not press Continue";
    ASSERT_EQ(first->ship, game::kMiddleX / game::kCell);
    ship_ = first->ship;
    const int rightmost = game::kRightmostX / game::kCell;

    const struct {
        const char* push;
        const char* back;
        int step;
    } presses[] = {{"dpleft down", "dpleft up", -1},
                   {"dpright down", "dpright up", +1},
                   {"leftx -32767", "leftx 0", -1},
                   {"leftx 32767", "leftx 0", +1}};
    for (const auto& press : presses) {
        steer(press.push, [&]() -> std::optional<std::string> {
            const int from = ship_;
            play({press.push, press.back});
            const Watched seen = watchShip(800ms);
            if (lost_)
                return std::nullopt;
            if (seen.ships.empty())
                return "no frame drawn";
            if (ship_ != from + press.step)
                return "from column " + std::to_string(from) + " to " + std::to_string(ship_);
            return std::string{};
        });
    }

    // Held for three columns, then let go: it stops at once, short of the edge it was going to.
    const struct {
        const char* hold;
        const char* letGo;
        int step;
    } holds[] = {{"dpright down", "dpright up", +1}, {"leftx -32767", "leftx 0", -1}};
    for (const auto& hold : holds) {
        steer(hold.hold, [&]() -> std::optional<std::string> {
            const int from = ship_;
            const int edge = hold.step > 0 ? rightmost : 0;
            play({hold.hold});
            // Three repeats come within a second; a ship held that long in one place is likely to
            // meet a hazard, and the step is then taken again.
            const Watched held = watchShip(5s, [&](int column) { return (column - from) * hold.step >= 3; });
            play({hold.letGo});
            if (!held.reached && !lost_)
                return "held, the ship went from column " + std::to_string(from) + " to " +
                       std::to_string(ship_);
            watchShip(300ms); // the let-go reaches the game
            const int stopped = ship_;
            const Watched after = watchShip(800ms);
            if (lost_)
                return std::nullopt;
            if (ship_ != stopped || stopped == edge)
                return "let go three columns from " + std::to_string(from) + ", the ship went on to " +
                       std::to_string(ship_);
            return std::string{};
        });
    }
    EXPECT_TRUE(gameRunning());
}

// Another program's window made active pauses the level; the pad's Start and A then do nothing
// (neither goes on), and once the game is active again Start goes on.
TEST_F(RealGamePad, ButtonsDoNothingWhileAnotherWindowIsActive) {
    ASSERT_NO_FATAL_FAILURE(startWithPad({"QT_LOGGING_RULES=glim.frame.debug=true;glim.pad.debug=true"}));
    const QString main = mainWindow();
    ASSERT_FALSE(main.isEmpty());
    play({"a down", "a up"});
    ASSERT_TRUE(waitUntil([this] { return framesLogged() >= 3; }, kGenerousWait))
        << "A did not press Continue";

    // Beside the playfield, on the cyan; openbox makes it the active window.
    ASSERT_NO_FATAL_FAILURE(
        startOther(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("+520+400"),
                                                QStringLiteral("another program")}));
    ASSERT_TRUE(waitUntil([&] { return !activeWindow().isEmpty() && activeWindow() != main; }, kGenerousWait))
        << "the other program never became active";
    ASSERT_TRUE(standsStill()) << "the level did not pause when the other window became active";

    const qsizetype pressed = log().count("glim.pad pad 0 button ");
    play({"start down", "start up", "a down", "a up"});
    ASSERT_TRUE(waitUntil([&] { return log().count("glim.pad pad 0 button ") == pressed + 2; }, 10s))
        << "the game never read the presses";
    EXPECT_TRUE(standsStill()) << "the pad went on while another window was active";

    xdotool({"windowactivate", "--sync", main});
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == main; }, kGenerousWait))
        << "the game never came back";
    EXPECT_TRUE(standsStill()) << "the level went on as the game came back";
    play({"start down", "start up"});
    EXPECT_TRUE(framesGoOn()) << "Start did not go on once the game was active again";
}

class RealGamePadMixer : public RealGamePad, public ::testing::WithParamInterface<MixerCase> {};

TEST_P(RealGamePadMixer, SouthStartsALevelStartPausesAndGoesOnAndPullingThePadOutPauses) {
    // SDL's disk driver writes the device's output from the moment the sound device opens.
    const QString capture = filePath("capture.raw");
    QStringList environment{"QT_LOGGING_RULES=glim.frame.debug=true;glim.pad.debug=true",
                            "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture};
    if (!GetParam().mixer)
        environment << QStringLiteral("LD_LIBRARY_PATH=" GLIM_WITHOUT_MIXER_DIR);
    ASSERT_NO_FATAL_FAILURE(startWithPad(environment));

    play({"a down", "a up"});
    ASSERT_TRUE(waitUntil([this] { return framesLogged() >= 3; }, kGenerousWait))
        << "A did not press Continue";

    play({"start down", "start up"});
    EXPECT_TRUE(standsStill()) << "Start did not pause the level";
    play({"start down", "start up"});
    EXPECT_TRUE(framesGoOn()) << "Start did not go on";

    play({"out"});
    EXPECT_TRUE(waitUntil([this] { return log().contains("glim.pad pad 0 removed"); }, kGenerousWait));
    EXPECT_TRUE(standsStill()) << "pulling the pad out did not pause the level";
    EXPECT_TRUE(gameRunning());
    // The device opens 150 ms after the first focus: long past by now.
    EXPECT_EQ(QFileInfo::exists(capture) && QFileInfo(capture).size() > 0, GetParam().mixer)
        << (GetParam().mixer ? "the sound device never opened" : "a sound device opened without the mixer");
}

// GLIM_VIRTUAL_PAD belongs to the driven build alone: the game a player has reads no variable of
// the tests' drivers, and its pad thread finds no pad where the driven build's finds one. Either
// way SIGTERM ends the game.
struct BuildCase {
    const char* name;
    bool driven;
    int pads; // what the pad thread finds plugged in at its start
};

void PrintTo(const BuildCase& c, std::ostream* out) {
    *out << c.name;
}

class VirtualPadVariable : public test_support::GameOnServer,
                           public ::testing::WithParamInterface<BuildCase> {};

TEST_P(VirtualPadVariable, PlugsAPadInOnlyInTheDrivenBuildAndSigtermStillEndsTheGame) {
    if (GetParam().driven)
        useDrivenBuild();
    ASSERT_NO_FATAL_FAILURE(startGame({"QT_LOGGING_RULES=glim.pad.debug=true", "GLIM_VIRTUAL_PAD=1"}));
    ASSERT_TRUE(waitUntil([this] { return log().contains("glim.pad pads at the start: "); }, kGenerousWait))
        << "the pad thread never looked for pads";
    EXPECT_TRUE(log().contains("glim.pad pads at the start: " + QByteArray::number(GetParam().pads) + "\n"))
        << log().toStdString();
    EXPECT_EQ(log().contains("glim.pad pad 0 added"), GetParam().driven) << log().toStdString();
    // SDL, started for the pad, leaves SIGTERM to end the game as it always does (pkill glim).
    ASSERT_EQ(::kill(static_cast<pid_t>(gameProcessId()), SIGTERM), 0);
    EXPECT_TRUE(waitUntil([this] { return !gameRunning(); }, kGenerousWait))
        << "SIGTERM did not end the game";
}

INSTANTIATE_TEST_SUITE_P(Builds, VirtualPadVariable,
                         ::testing::Values(BuildCase{"TheGame", false, 0},
                                           BuildCase{"TheDrivenBuild", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Mixer, RealGamePadMixer,
                         ::testing::Values(MixerCase{"WithTheMixer", true},
                                           MixerCase{"WithoutTheMixer", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gamepad::test
