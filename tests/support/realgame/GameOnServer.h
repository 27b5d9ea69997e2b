// The fixture of the real game on an X server of the test's own (Xvfb, or Xorg with the dummy
// driver) under a window manager, seen through the server's screen and driven with xdotool the way
// a player drives it: clicks, typed names, a level left to run until it is lost.
#pragma once

#include "tests/support/ScratchFolder.h"
#include "tests/support/realgame/RunningGame.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

struct _XDisplay; // Xlib's Display, kept out of the tests that include this

namespace test_support {

class Subprocess;
class WindowManager;
class XServerProcess;

// Places on the 640 x 480 screen: the playfield is at (7, 7), Continue and the panel inside it.
inline constexpr QPoint kContinueCentre{239, 195}; // Command2 at (176, 176) in the playfield
inline constexpr QPoint kOkCentre{195, 283};       // Command1 at (88, 208) in the panel at (32, 56)
inline constexpr QPoint kExitCentre{568, 156};     // Command4 at (512, 144), 113 x 25
inline constexpr QPoint kNewGameCentre{568, 124};  // Command3 at (512, 112), 113 x 25

// Colours as the screen shows them.
QRgb medianColour(const QImage& shot, QRect area); // each channel's median over the area
// How many pixels of the area the test holds for.
int pixelsWhere(const QImage& shot, QRect area, const std::function<bool(QRgb)>& holds);
double contrastRatio(QRgb a, QRgb b); // WCAG 2: (lighter + 0.05) / (darker + 0.05)

// The servers a real game runs on: Xvfb of 640 x 480, whose mode never changes, and Xorg's dummy
// driver with a 1024 x 768 desktop, which the game switches to 640 x 480 as on a monitor.
enum class Server { Xvfb, XorgDummy };

class GameOnServer : public ::testing::Test {
  protected:
    GameOnServer();
    ~GameOnServer() override;
    // Called before SetUp: the server the test runs on (Xvfb unless told).
    void runOn(Server server) { serverKind_ = server; }
    // Called before startGame: the game is the build the tests drive (tests/driven: the glim.sight
    // log and GLIM_VIRTUAL_PAD), not the game a player has.
    void useDrivenBuild() { build_ = GameBuild::Driven; }
    QString displayName() const { return displayName_; }

    void SetUp() override;
    void TearDown() override;

    // The game's working directory, where it keeps "Glim.nrz": a scratch folder of its own unless
    // workIn() chose another (two games sharing one table).
    QString folder() const {
        return otherFolder_.isEmpty() ? QString::fromStdString(folder_.path()) : otherFolder_;
    }
    QString filePath(const QString& name) const { return folder() + QLatin1Char('/') + name; }
    // The game's configuration folder ($XDG_CONFIG_HOME), a temporary one of the test's own, where
    // it keeps the player's choices in Glim/Glim.conf.
    QString configFolder() const { return QString::fromStdString(config_.path()); }
    // Called before startGame: the game works in this folder instead of its own.
    void workIn(const QString& folder) { otherFolder_ = folder; }
    QByteArray highScoreFile() const;

    // Starts the game (gameOnDisplay, RunningGame.h) with these arguments in the working directory,
    // with these settings ("NAME=value") added to its environment, and waits for its main window.
    void startGame(const QStringList& environment = {}, const QStringList& arguments = {});
    // Presses Continue and lets the ship sit until the game is lost; a level won by chance is
    // continued. Fails the test when no loss comes within a generous limit.
    void playUntilLost();
    // Clicks Exit and expects the program to end with exit code 0; how long it took from the click
    // (xdotool started) to the end.
    std::chrono::milliseconds exitGame();
    // Starts the game again beside the running one, in its folder and with its environment, and
    // returns the second start's exit code; -1 when it did not end within the limit (it is then
    // killed) or did not end normally.
    int startAgain(std::chrono::milliseconds limit);
    // Starts `program` on the game's server and leaves it running until the test ends.
    void startOther(const QString& program, const QStringList& arguments);

    bool gameRunning() const { return game_ && game_->isRunning(); }
    // Lets the game and the window manager work for a while, reading the game's log meanwhile.
    void pause(std::chrono::milliseconds duration);

    QString xdotool(const QStringList& arguments);
    // xdotool started on the game's server and left running, for commands that must go out at the
    // same moment on two servers.
    std::unique_ptr<Subprocess> startXdotool(const QStringList& arguments);
    void click(QPoint at);
    // Types `text` into the focused window, `delay` between keys. A letter the keyboard map lacks
    // is bound to a spare key of its own first (small and capital) and pressed by that key: xdotool
    // binds such a letter for its one press and unbinds it at once, and a game that reads the new
    // map only after the unbinding, as on a loaded machine, gets a key without a letter.
    void typeText(const QString& text, std::chrono::milliseconds delay = std::chrono::milliseconds(40));
    QImage screen() const;
    bool panelShown() const;
    // Polls until done() holds or the limit passes, reading the game's log meanwhile.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

    // The running game, for killing it the way a power cut or a task manager would.
    qint64 gameProcessId() const { return game_ ? game_->pid() : 0; }

    // The game's two windows by their X ids (xdotool's decimal form): the 640 x 480 main window and
    // the launcher. Empty until they are mapped.
    QString mainWindow();
    QString launcher();
    QString activeWindow() { return xdotool({"getactivewindow"}).trimmed(); }
    // The part of the screen the launcher covers with its frame (the window manager's border
    // included) where it is now; empty when all of it lies off the screen.
    QRect launcherFrameOnScreen() const;
    // Whether the launcher shows anywhere: the screen is taken, the launcher unmapped, and the
    // screen taken again; any change where the launcher's frame lay is the launcher (outside the
    // playfield, which a running level changes meanwhile, wherever the frame reaches beyond it).
    // It stays unmapped, so this comes last in a test.
    std::string launcherPixelsShown();

    int levelsContinued() const { return levelsContinued_; }
    // What the game wrote to its standard error so far.
    const QByteArray& log() const { return log_; }
    // Frames the game has logged so far.
    qsizetype framesLogged() const { return log_.count("glim.frame"); }

  private:
    void drainLog();
    QString windowOfSize(int width, int height);

    Server serverKind_ = Server::Xvfb;
    GameBuild build_ = GameBuild::Player;
    std::unique_ptr<XServerProcess> server_;
    QString displayName_;
    _XDisplay* x_ = nullptr; // the test's own connection, for looking at the screen
    std::vector<int> spareKeys_; // keys without symbols, found at the first letter typeText binds
    std::unique_ptr<WindowManager> windowManager_;
    ScratchFolder folder_;
    ScratchFolder config_;
    QString otherFolder_;
    GameLaunch launch_; // the last start's
    mutable std::unique_ptr<RunningGame> game_;
    QProcess other_;
    QByteArray log_;
    int levelsContinued_ = 0;
};

} // namespace test_support
