// Starting Xvfb and the real game, looking at the screen through Xlib and playing through xdotool.
#include "tests/support/realgame/GameOnServer.h"

#include "tests/support/Subprocess.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XServers.h"
#include "tests/support/Xdotool.h"
#include "tests/support/realgame/ScreenGrab.h"
#include "tests/support/realgame/WindowFrame.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

namespace ui::test {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Generous limits: the machine may be shared and loaded; none of them is what a test measures.
inline constexpr auto kManagerStart = 20s;
inline constexpr auto kWindowShown = 60s;
inline constexpr auto kToolRun = 30s;
inline constexpr auto kLostWithin = 180s;
inline constexpr auto kProgramEnd = 30s;
// A level that stops drawing frames without showing the table was won: Continue is back.
inline constexpr auto kFramesStalled = 3s;

const QRgb kCyan = qRgb(0, 255, 255);         // the window's background
const QRgb kPanelGreen = qRgb(128, 255, 128); // Frame1's background
// Bare spots of the high-score panel, clear of its labels, boxes and button.
const QPoint kPanelSpots[] = {{47, 71}, {439, 103}, {47, 303}, {450, 310}};
// Bare spots of the main window around the playfield.
const QPoint kWindowSpots[] = {{3, 3}, {500, 470}, {636, 100}};

} // namespace

RealGame::RealGame() = default;
RealGame::~RealGame() = default;

void RealGame::SetUp() {
    if (!test_support::xdotoolInstalled())
        GTEST_SKIP() << "xdotool is needed";
    ASSERT_TRUE(folder_.isValid());
    if (serverKind_ == Server::XorgDummy) {
        server_ = std::make_unique<test_support::XorgServer>(
            test_support::XorgServer::start(test_support::dummyConfig()));
        if (!server_->isRunning())
            GTEST_SKIP() << server_->failure();
    } else {
        server_ = std::make_unique<test_support::XvfbServer>(test_support::XvfbServer::start());
        if (!server_->isRunning() && server_->failure().find("is needed") != std::string::npos)
            GTEST_SKIP() << server_->failure();
        ASSERT_TRUE(server_->isRunning()) << server_->failure();
    }
    displayName_ = QString::fromStdString(server_->displayName());
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("DISPLAY", displayName_);
    env_.remove("QT_QPA_PLATFORM"); // the real X platform, as a player's desktop has it
    env_.remove("WAYLAND_DISPLAY");
    x_ = XOpenDisplay(displayName_.toLatin1().constData());
    ASSERT_NE(x_, nullptr);
    // Where players are: under a window manager, which places, stacks and focuses the windows.
    if (!test_support::WindowManager::isInstalled())
        GTEST_SKIP() << "openbox is needed";
    windowManager_ = std::make_unique<test_support::WindowManager>(displayName_.toStdString(), kManagerStart);
    ASSERT_TRUE(windowManager_->isRunning()) << windowManager_->failure();
    const Visual* visual = DefaultVisual(x_, DefaultScreen(x_));
    ASSERT_EQ(visual->red_mask, 0xff0000ul) << "screen() reads 8-bit red, green and blue";
    ASSERT_EQ(visual->blue_mask, 0x0000fful);
}

void RealGame::TearDown() {
    if (game_.state() != QProcess::NotRunning) {
        game_.terminate();
        if (!game_.waitForFinished(10000))
            game_.kill();
        game_.waitForFinished();
    }
    if (x_)
        XCloseDisplay(x_);
    x_ = nullptr;
    if (HasFailure())
        std::cerr << "the end of the game's log:\n" << log_.right(4000).toStdString() << '\n';
}

QByteArray RealGame::highScoreFile() const {
    QFile file(filePath(QStringLiteral("Glim.nrz")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void RealGame::startGame(const QStringList& environment, const QStringList& arguments) {
    QProcessEnvironment gameEnv = env_;
    gameEnv.insert("QT_LOGGING_RULES", "glim.frame.debug=true");
    gameEnv.insert("QT_MESSAGE_PATTERN", "%{category} %{message}");
    gameEnv.insert("SDL_AUDIODRIVER", "dummy");
    // The game's own English texts, whatever language the machine running the tests speaks; a
    // test that wants another language adds its setting here.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        gameEnv.remove(variable);
    gameEnv.insert("LANG", "C");
    for (const QString& setting : environment)
        gameEnv.insert(setting.section('=', 0, 0), setting.section('=', 1));
    game_.setProcessEnvironment(gameEnv);
    game_.setWorkingDirectory(folder());
    game_.setReadChannel(QProcess::StandardError);
    game_.start(binary_, arguments);
    ASSERT_TRUE(game_.waitForStarted(10000));
    // The main window fills the screen with its cyan background once it is shown.
    QString seen;
    const bool shown = waitUntil(
        [this, &seen] {
            const QImage now = screen();
            seen.clear();
            for (const QPoint spot : kWindowSpots)
                seen += QStringLiteral(" (%1, %2) %3")
                            .arg(spot.x())
                            .arg(spot.y())
                            .arg(now.pixel(spot) & 0xffffff, 6, 16, QChar('0'));
            for (const QPoint spot : kWindowSpots)
                if (now.pixel(spot) != kCyan)
                    return false;
            return true;
        },
        kWindowShown);
    ASSERT_TRUE(shown) << "no main window on the screen; last seen:" << seen.toStdString()
                       << (gameRunning() ? "" : "; the game has ended");
}

void RealGame::playUntilLost() {
    click(kContinueCentre);
    qsizetype frames = framesLogged();
    auto lastFrame = Clock::now();
    bool ended = false;
    // drainLog() is the poll's pause.
    const auto lost = test_support::waitUntil(
        [&] {
            drainLog();
            if (game_.state() != QProcess::Running)
                return ended = true;
            if (panelShown())
                return true;
            if (const qsizetype now = framesLogged(); now != frames) {
                frames = now;
                lastFrame = Clock::now();
            } else if (Clock::now() - lastFrame > kFramesStalled) {
                // A won level (or a Continue click that did not arrive): Continue again. Where the
                // level still runs this is a click on the playfield, which moves nothing.
                ++levelsContinued_;
                click(kContinueCentre);
                lastFrame = Clock::now();
            }
            return false;
        },
        kLostWithin, "a lost game", 0ms);
    ASSERT_FALSE(ended) << "the game ended during play";
    ASSERT_TRUE(lost) << "no lost game within " << kLostWithin.count() << " s; " << frames << " frames";
}

std::chrono::milliseconds RealGame::exitGame() {
    // From the click's command on: the game may well end before xdotool has.
    const auto clicked = Clock::now();
    click(kExitCentre);
    // Polled without the log's pause: the pipe closes as the program ends.
    const bool ended = static_cast<bool>(test_support::waitUntil([&] { return game_.waitForFinished(10); },
                                                                 kProgramEnd, "the game's end", 0ms));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - clicked);
    log_ += game_.readAllStandardError();
    EXPECT_TRUE(ended) << "Exit did not end the program";
    if (!ended)
        return took;
    EXPECT_EQ(game_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game_.exitCode(), 0);
    return took;
}

int RealGame::startAgain(std::chrono::milliseconds limit) {
    QProcess beside;
    beside.setProcessEnvironment(game_.processEnvironment());
    beside.setWorkingDirectory(folder());
    beside.start(binary_, {});
    if (!beside.waitForStarted(10000))
        return -1;
    if (!beside.waitForFinished(static_cast<int>(limit.count()))) {
        beside.kill();
        beside.waitForFinished();
        return -1;
    }
    return beside.exitStatus() == QProcess::NormalExit ? beside.exitCode() : -1;
}

void RealGame::startOther(const QString& program, const QStringList& arguments) {
    other_.setProcessEnvironment(env_);
    other_.start(program, arguments);
    ASSERT_TRUE(other_.waitForStarted(10000)) << program.toStdString();
}

int pixelsWhere(const QImage& shot, QRect area, const std::function<bool(QRgb)>& holds) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += holds(shot.pixel(x, y));
    return count;
}

QRgb medianColour(const QImage& shot, QRect area) {
    std::vector<int> channel[3];
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            channel[0].push_back(qRed(p));
            channel[1].push_back(qGreen(p));
            channel[2].push_back(qBlue(p));
        }
    int median[3] = {};
    for (int c = 0; c < 3; ++c) {
        auto middle = channel[c].begin() + channel[c].size() / 2;
        std::nth_element(channel[c].begin(), middle, channel[c].end());
        median[c] = *middle;
    }
    return qRgb(median[0], median[1], median[2]);
}

namespace {
double relativeLuminance(QRgb colour) {
    const auto linear = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}
} // namespace

double contrastRatio(QRgb a, QRgb b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString RealGame::windowOfSize(int width, int height) {
    const QStringList ids =
        xdotool({"search", "--onlyvisible", "--name", "^Glim$"}).split('\n', Qt::SkipEmptyParts);
    const QString size = QStringLiteral("Geometry: %1x%2").arg(width).arg(height);
    for (const QString& id : ids)
        if (xdotool({"getwindowgeometry", id}).contains(size))
            return id;
    return {};
}

QString RealGame::mainWindow() {
    return windowOfSize(640, 480);
}

QString RealGame::launcher() {
    return windowOfSize(312, 206);
}

QRect RealGame::launcherFrameOnScreen() const {
    const QString id = const_cast<RealGame*>(this)->launcher();
    if (id.isEmpty())
        return {};
    const QRect frame = windowFrameOnRoot(x_, id.toULong());
    return frame.intersected(
        QRect(0, 0, DisplayWidth(x_, DefaultScreen(x_)), DisplayHeight(x_, DefaultScreen(x_))));
}

std::string RealGame::launcherPixelsShown() {
    const QRect frame = launcherFrameOnScreen();
    const QImage with = screen();
    const QString id = launcher();
    if (id.isEmpty())
        return "no launcher window";
    xdotool({"windowunmap", "--sync", id});
    pause(500ms); // the screen settles
    const QImage without = screen();
    // While a level runs the playfield changes between the two pictures. The launcher lies wholly
    // above the main window or wholly under it, so where its frame reaches beyond the playfield,
    // the pixels there tell.
    const QRect playfield(QPoint(7, 7), QSize(487, 372));
    const bool besidePlayfield = !playfield.contains(frame);
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        for (int x = frame.left(); x <= frame.right(); ++x)
            if ((!besidePlayfield || !playfield.contains(x, y)) && with.pixel(x, y) != without.pixel(x, y))
                return QStringLiteral("the launcher shows at (%1, %2) in its frame %3,%4 %5 x %6")
                    .arg(x)
                    .arg(y)
                    .arg(frame.x())
                    .arg(frame.y())
                    .arg(frame.width())
                    .arg(frame.height())
                    .toStdString();
    return {};
}

std::unique_ptr<test_support::Subprocess> RealGame::startXdotool(const QStringList& arguments) {
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    return test_support::startXdotool(displayName_.toStdString(), words);
}

QString RealGame::xdotool(const QStringList& arguments) {
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    const auto out = test_support::xdotool(displayName_.toStdString(), words, kToolRun);
    EXPECT_TRUE(out) << arguments.join(' ').toStdString();
    return QString::fromStdString(out.value_or(std::string{}));
}

void RealGame::click(QPoint at) {
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

QImage RealGame::screen() const {
    return grabScreen(x_);
}

bool RealGame::panelShown() const {
    const QImage now = screen();
    for (const QPoint spot : kPanelSpots)
        if (now.isNull() || now.pixel(spot) != kPanelGreen)
            return false;
    return true;
}

void RealGame::pause(std::chrono::milliseconds duration) {
    test_support::repeatFor(duration, [this] { drainLog(); });
}

bool RealGame::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    // drainLog() is the poll's pause; done() is asked once more at the deadline with the log read.
    return static_cast<bool>(test_support::waitUntil(
        [&] {
            drainLog();
            return done();
        },
        limit, "the test's condition", 0ms));
}

void RealGame::drainLog() {
    // Also the pause of every poll: returns as soon as the game writes, at the latest after 50 ms.
    if (game_.state() == QProcess::Running)
        game_.waitForReadyRead(50);
    else
        QThread::msleep(50);
    log_ += game_.readAllStandardError();
}

} // namespace ui::test
