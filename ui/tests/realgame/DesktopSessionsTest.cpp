// The real game on GNOME Shell and KWin, each natively on Wayland and through Xwayland, as a player
// meets it there: one window stands for it wherever the desktop lists windows, the keyboard
// reaches it after Alt+Tab and at every start, a later start brings it in front of another
// program (or, where the desktop keeps the other program in front, has it ask for attention), and
// closing its entry ends it. Looked at through the compositor's own list of windows and its
// screenshots, driven with the compositor's own keyboard.
#include "tests/support/DesktopSession.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/realgame/RunningGame.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <vector>

namespace ui::test {
namespace {

using namespace std::chrono_literals;
using test_support::Desktop;
using test_support::DesktopSession;
using test_support::gameBinary;
using test_support::ScratchFolder;
using test_support::DesktopWindow;
using test_support::SessionProgram;

// Generous bounds on waiting for the game and the desktop; nothing is expected to take this long.
inline constexpr auto kAnswerTimeout = 30s;
inline constexpr const char* kTerminal = "/usr/bin/weston-terminal";

struct Path {
    const char* name;
    Desktop desktop;
    const char* qtPlatform; // "" leaves the choice to Qt, which takes Wayland in a Wayland session
    bool x11;
    // Whether a later start from a terminal (with no activation) comes to the front: X11 desktops
    // let a program that asks with the server's time now take the focus; Wayland compositors give
    // it only for the player's own input, and mark the game as wanting attention instead.
    bool terminalStartComesToFront;
};

void PrintTo(const Path& path, std::ostream* out) {
    *out << path.name;
}

const Path kPaths[] = {
    {"GnomeWayland", Desktop::Gnome, "", false, false},
    {"GnomeXwayland", Desktop::Gnome, "xcb", true, true},
    {"KdeWayland", Desktop::Kde, "", false, false},
    {"KdeXwayland", Desktop::Kde, "xcb", true, true},
};

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// What the screen shows where the game's window would fill it: "" for the game's cyan all around
// the scene (its middle at 1x on 1024 x 768), else what is there instead.
std::string gameFillsTheScreen(const QImage& shot) {
    if (shot.isNull())
        return "no screenshot";
    const QPoint edges[] = {{4, 384}, {1019, 384}, {512, 763}, {4, 763}, {1019, 763}, {100, 100}};
    for (const QPoint at : edges) {
        const QRgb seen = shot.pixel(at);
        if (seen != qRgb(0, 255, 255))
            return "(" + std::to_string(qRed(seen)) + ", " + std::to_string(qGreen(seen)) + ", " +
                   std::to_string(qBlue(seen)) + ") at (" + std::to_string(at.x()) + ", " +
                   std::to_string(at.y()) + ")";
    }
    return "";
}

class OnADesktop : public ::testing::TestWithParam<Path> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        session_ = DesktopSession::start(GetParam().desktop);
        if (!session_->isRunning()) {
            if (session_->compositorCameUp())
                FAIL() << session_->failure();
            GTEST_SKIP() << session_->failure();
        }
    }

    std::string folder() const { return folder_.path(); }

    // The game, started by the desktop's own launcher (with its activation) or from a terminal; the
    // driven build, whose glim.sight log tells what the keys did.
    std::unique_ptr<SessionProgram> startGame(bool byTheLauncher) {
        const std::map<std::string, std::string> env{
            {"QT_QPA_PLATFORM", GetParam().qtPlatform},
            {"QT_LOGGING_RULES", "glim.frame.debug=true;glim.start.debug=true;glim.sight.debug=true"},
            {"QT_MESSAGE_PATTERN", "%{category} %{message}"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"LANG", "C"}};
        const std::string game = gameBinary(test_support::GameBuild::Driven);
        return byTheLauncher ? session_->launch({game}, env, folder()) : session_->run({game}, env, folder());
    }

    std::vector<DesktopWindow> windowsOf(const SessionProgram& program) {
        return test_support::windowsOf(session_->windows(), program.pid());
    }

    // Whether the program's one window has the keyboard, as the compositor says.
    bool hasTheKeyboard(const SessionProgram& program) {
        const auto mine = windowsOf(program);
        return std::any_of(mine.begin(), mine.end(), [](const DesktopWindow& w) { return w.focused; });
    }

    // Until the compositor gives the game's window the keyboard and the game has seen it come at
    // least once: what a player's keys need. (Whether they reach it, keyDoes tells: Qt's X11
    // platform does not count a focus that goes and comes back within a moment.)
    ::testing::AssertionResult waitForTheKeyboard(const SessionProgram& game) {
        auto waited = test_support::waitUntil(
            [&] { return count(game.output(), "a window has the focus") > 0 && hasTheKeyboard(game); },
            kAnswerTimeout, "the game's window taking the keyboard", 100ms);
        if (!waited)
            waited << "\nwindows:" << test_support::describe(session_->windows()) << "\nthe game's log:\n"
                   << game.output();
        return waited;
    }

    // Whether a key reaches the game: what it does shows in the game's log (`answer` one line more
    // than before: frames after Enter on Continue, "help shown" after F1). GNOME Shell now and
    // then loses a key sent to an Xwayland window just after the window got the focus (2 and 3
    // starts of 120, six sessions side by side; the game saw no key press at all), so a key that
    // changed nothing within a few seconds is pressed again, and the presses it took are told.
    ::testing::AssertionResult keyDoes(const SessionProgram& game, const std::string& key,
                                       const std::string& answer, std::size_t more = 1) {
        const std::size_t before = count(game.output(), answer);
        for (int press = 1; press <= 3; ++press) {
            if (!session_->sendKeys(key))
                return ::testing::AssertionFailure() << key << " was not sent: " << session_->problem();
            if (test_support::waitUntil([&] { return count(game.output(), answer) >= before + more; },
                                        press < 3 ? 5s : kAnswerTimeout, "the game's answer to " + key,
                                        100ms)) {
                if (press > 1)
                    std::cout << key << " took " << press << " presses\n";
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure()
               << "no answer to three presses of " << key
               << "\nwindows:" << test_support::describe(session_->windows()) << "\nthe game's log:\n"
               << game.output().substr(0, 3000);
    }

    ::testing::AssertionResult enterStartsTheLevel(const SessionProgram& game) {
        return keyDoes(game, "Return", "glim.frame", 20);
    }

    // Until the screen shows the game filling it (a window's first picture reaches the screen a
    // moment after the window took the keyboard): "", or what it showed last.
    std::string screen(const std::string& name) {
        QImage shot;
        std::string problem;
        (void)test_support::waitUntil(
            [&] {
                shot = QImage(QString::fromStdString(session_->screenshot(folder())));
                problem = gameFillsTheScreen(shot);
                return problem.empty();
            },
            kAnswerTimeout, "the game filling the screen", 200ms);
        if (const QByteArray dir = qgetenv("GLIM_TEST_SHOTS"); !dir.isEmpty())
            shot.save(QDir(QString::fromLocal8Bit(dir))
                          .filePath(QString::fromLatin1(GetParam().name) + "-" +
                                    QString::fromStdString(name) + ".png"));
        return problem;
    }

    // The game's window as the desktop lists it: the only one of the program, captioned and
    // named as its desktop entry, in the lists, filling the screen.
    void expectOneListedWindow(const SessionProgram& game) {
        const auto all = session_->windows();
        const auto mine = test_support::windowsOf(all, game.pid());
        ASSERT_EQ(mine.size(), 1u) << "the game's windows among all:" << test_support::describe(all);
        const DesktopWindow& w = mine.front();
        EXPECT_EQ(w.title, "Glim");
        EXPECT_EQ(w.appId, "glim");
        EXPECT_TRUE(w.listed) << test_support::describe(mine);
        EXPECT_TRUE(w.fullScreen) << test_support::describe(mine);
        EXPECT_EQ(w.x11, GetParam().x11) << "the game is not on the platform of this path";
        EXPECT_EQ(w.width, DesktopSession::kScreenWidth);
        EXPECT_EQ(w.height, DesktopSession::kScreenHeight);
    }

    // Closing the game's entry through the desktop ends it as its Exit does.
    void closeTheEntry(const SessionProgram& game) {
        ASSERT_TRUE(session_->closeWindowsOf(game.pid())) << session_->problem();
        EXPECT_EQ(game.exitCode(kAnswerTimeout), 0) << game.output();
    }

    std::unique_ptr<SessionProgram> startTerminal() {
        auto terminal = session_->run({kTerminal}, {}, folder());
        EXPECT_TRUE(test_support::waitUntil([&] { return hasTheKeyboard(*terminal); }, kAnswerTimeout,
                                            "the other program's window taking the keyboard", 100ms))
            << test_support::describe(session_->windows());
        return terminal;
    }

    // Alt+Tab, until `to` has the keyboard. A desktop under load now and then lets an Alt+Tab go
    // by (GNOME Shell 1 in 6 with six sessions side by side, the switcher left open or never
    // shown), so one that moved nothing within a few seconds is closed with Escape and made again,
    // and the tries it took are told.
    ::testing::AssertionResult altTabTo(const SessionProgram& to) {
        for (int tries = 1; tries <= 3; ++tries) {
            if (tries > 1 && !session_->sendKeys("Escape"))
                break;
            if (!session_->sendKeys("+Alt_L Tab sleep:300 -Alt_L"))
                break;
            if (test_support::waitUntil([&] { return hasTheKeyboard(to); }, tries < 3 ? 5s : kAnswerTimeout,
                                        "Alt+Tab", 100ms)) {
                if (tries > 1)
                    std::cout << "Alt+Tab took " << tries << " tries\n";
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure()
               << "three Alt+Tab did not reach the window; " << session_->problem()
               << "\nwindows:" << test_support::describe(session_->windows());
    }

    ScratchFolder folder_;
    std::unique_ptr<DesktopSession> session_;
};

// Regression: the launcher was a second, empty grey window "Glim" with a title bar in the overview
// and in Alt+Tab on all four paths, KWin drew it over the game while Alt was held, and on native
// Wayland it took the keyboard after Alt+Tab while the game stayed on the screen.
TEST_P(OnADesktop, OneListedWindowStandsForTheGameAndKeepsTheKeysAcrossAltTab) {
    auto game = startGame(true);
    ASSERT_TRUE(waitForTheKeyboard(*game));
    ASSERT_NO_FATAL_FAILURE(expectOneListedWindow(*game));
    EXPECT_EQ(screen("start"), "");

    auto terminal = startTerminal();
    ASSERT_FALSE(hasTheKeyboard(*game));
    ASSERT_TRUE(altTabTo(*game)) << "back from the other program";
    EXPECT_TRUE(enterStartsTheLevel(*game));

    // Away and back during the level. F1 shows the help whether or not the level paused as the
    // game lost the keyboard (Qt's X11 platform may not count a focus gone for a moment).
    EXPECT_TRUE(altTabTo(*terminal)) << "away during the level";
    ASSERT_TRUE(altTabTo(*game)) << "back during the level";
    EXPECT_TRUE(keyDoes(*game, "F1", "help shown"));
    EXPECT_EQ(screen("level"), "");
    ASSERT_NO_FATAL_FAILURE(expectOneListedWindow(*game));
    closeTheEntry(*game);
}

// Regression: on native Wayland the launcher had the keyboard at some starts (GNOME 2 of 13), and
// Enter did not start the level. Every other start comes from a terminal, the rest from the
// desktop's launcher.
TEST_P(OnADesktop, TheKeysReachTheGameAtEachOfTwentyStarts) {
    std::vector<double> seconds;
    for (int start = 1; start <= 20; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        const auto began = std::chrono::steady_clock::now();
        auto game = startGame(start % 2 == 1);
        ASSERT_TRUE(waitForTheKeyboard(*game));
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        const auto mine = windowsOf(*game);
        EXPECT_EQ(mine.size(), 1u) << test_support::describe(mine);
        EXPECT_TRUE(enterStartsTheLevel(*game));
        closeTheEntry(*game);
    }
    std::sort(seconds.begin(), seconds.end());
    std::cout << "start to the keyboard: median " << seconds[seconds.size() / 2] << " s, longest "
              << seconds.back() << " s\n";
}

// Regression: a later start ended with 0 and left the game behind the window in front, on both
// Wayland paths and on KWin's Xwayland, with no attention asked either.
TEST_P(OnADesktop, ALaterStartBringsTheGameInFrontOfAnotherProgramOrAsksForAttention) {
    auto game = startGame(true);
    ASSERT_TRUE(waitForTheKeyboard(*game));
    auto terminal = startTerminal();
    ASSERT_FALSE(hasTheKeyboard(*game));

    // The player starts the game again from the desktop's launcher.
    auto again = startGame(true);
    EXPECT_EQ(again->exitCode(kAnswerTimeout), 0) << again->output();
    EXPECT_NE(again->activation(), "") << "the desktop's launcher gave the later start no activation";
    ASSERT_TRUE(waitForTheKeyboard(*game)) << "after a later start from the desktop's launcher";
    EXPECT_EQ(screen("later-start"), "");
    EXPECT_TRUE(enterStartsTheLevel(*game));
    ASSERT_NO_FATAL_FAILURE(expectOneListedWindow(*game));

    // And once more from a terminal, which has no activation to hand on.
    ASSERT_TRUE(altTabTo(*terminal));
    auto fromTerminal = startGame(false);
    EXPECT_EQ(fromTerminal->exitCode(kAnswerTimeout), 0) << fromTerminal->output();
    if (GetParam().terminalStartComesToFront) {
        EXPECT_TRUE(waitForTheKeyboard(*game)) << "after a later start from a terminal";
        EXPECT_EQ(screen("terminal-start"), "");
    } else {
        const auto marked = [&] {
            const auto mine = windowsOf(*game);
            return mine.size() == 1 && mine.front().demandsAttention;
        };
        EXPECT_TRUE(test_support::waitUntil(marked, kAnswerTimeout, "the game asking for attention", 100ms))
            << test_support::describe(session_->windows());
        EXPECT_TRUE(hasTheKeyboard(*terminal)) << "the desktop kept the other program in front";
    }
    closeTheEntry(*game);
}

INSTANTIATE_TEST_SUITE_P(Paths, OnADesktop, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ui::test
