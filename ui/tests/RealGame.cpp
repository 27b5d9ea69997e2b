// Starting Xvfb and the real game, looking at the screen through Xlib and playing through xdotool.
#include "ui/tests/RealGame.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <iostream>
#include <unistd.h>

namespace ui::test {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Generous limits: the machine may be shared and loaded; none of them is what a test measures.
inline constexpr auto kServerStart = 20s;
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

XServer::~XServer() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished();
    }
}

bool XServer::start() {
    for (int attempt = 0; attempt < 40; ++attempt) {
        number_ = 200 + (getpid() + attempt * 7) % 300;
        const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(number_);
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number_);
        if (QFile::exists(lock) || QFile::exists(socket))
            continue;
        process_.start(QStringLiteral("Xvfb"), {display(), "-screen", "0", "640x480x24", "-nolisten", "tcp"});
        if (!process_.waitForStarted(5000))
            return false;
        // Another server may have taken the number in the meantime: the display is ours only when
        // its lock file names our process.
        for (const auto until = Clock::now() + kServerStart;
             Clock::now() < until && process_.state() != QProcess::NotRunning;) {
            if (ownsDisplay() && QFile::exists(socket))
                return true;
            QThread::msleep(20);
        }
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    return false;
}

bool XServer::ownsDisplay() const {
    QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(number_));
    return lock.open(QIODevice::ReadOnly) && lock.readAll().trimmed().toLongLong() == process_.processId();
}

void RealGame::SetUp() {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
        QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(server_.start());
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("DISPLAY", server_.display());
    env_.remove("QT_QPA_PLATFORM"); // the real X platform, as a player's desktop has it
    env_.remove("WAYLAND_DISPLAY");
    x_ = XOpenDisplay(server_.display().toLatin1().constData());
    ASSERT_NE(x_, nullptr);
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

void RealGame::startGame(const QStringList& environment) {
    QProcessEnvironment gameEnv = env_;
    gameEnv.insert("QT_LOGGING_RULES", "glim.frame.debug=true");
    gameEnv.insert("QT_MESSAGE_PATTERN", "%{category} %{message}");
    gameEnv.insert("SDL_AUDIODRIVER", "dummy");
    for (const QString& setting : environment)
        gameEnv.insert(setting.section('=', 0, 0), setting.section('=', 1));
    game_.setProcessEnvironment(gameEnv);
    game_.setWorkingDirectory(folder_.path());
    game_.setReadChannel(QProcess::StandardError);
    game_.start(QStringLiteral(GLIM_BINARY), {});
    ASSERT_TRUE(game_.waitForStarted(10000));
    // The main window fills the screen with its cyan background once it is shown.
    const bool shown = waitUntil(
        [this] {
            const QImage now = screen();
            for (const QPoint spot : kWindowSpots)
                if (now.pixel(spot) != kCyan)
                    return false;
            return true;
        },
        kWindowShown);
    ASSERT_TRUE(shown) << "no main window on the screen";
}

void RealGame::playUntilLost() {
    click(kContinueCentre);
    qsizetype frames = framesLogged();
    auto lastFrame = Clock::now();
    for (const auto giveUp = Clock::now() + kLostWithin; Clock::now() < giveUp;) {
        drainLog();
        ASSERT_EQ(game_.state(), QProcess::Running) << "the game ended during play";
        if (panelShown())
            return;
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
    }
    FAIL() << "no lost game within " << kLostWithin.count() << " s; " << frames << " frames";
}

void RealGame::exitGame() {
    click(kExitCentre);
    const bool ended = waitUntil([this] { return game_.state() == QProcess::NotRunning; }, kProgramEnd);
    ASSERT_TRUE(ended) << "Exit did not end the program";
    EXPECT_EQ(game_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game_.exitCode(), 0);
}

QString RealGame::xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.setProcessEnvironment(env_);
    tool.start(QStringLiteral("xdotool"), arguments);
    EXPECT_TRUE(tool.waitForFinished(static_cast<int>(std::chrono::milliseconds(kToolRun).count())))
        << arguments.join(' ').toStdString();
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

void RealGame::click(QPoint at) {
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

QImage RealGame::screen() const {
    const int screenNo = DefaultScreen(x_);
    const int width = DisplayWidth(x_, screenNo);
    const int height = DisplayHeight(x_, screenNo);
    XImage* grab = XGetImage(x_, RootWindow(x_, screenNo), 0, 0, width, height, AllPlanes, ZPixmap);
    if (!grab)
        return {};
    // The server was started at depth 24: TrueColor with 8 bits each for red, green and blue.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(grab, x, y);
            line[x] = qRgb(int((pixel & grab->red_mask) >> 16), int((pixel & grab->green_mask) >> 8),
                           int(pixel & grab->blue_mask));
        }
    }
    XDestroyImage(grab);
    return image;
}

bool RealGame::panelShown() const {
    const QImage now = screen();
    for (const QPoint spot : kPanelSpots)
        if (now.isNull() || now.pixel(spot) != kPanelGreen)
            return false;
    return true;
}

bool RealGame::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    for (const auto until = Clock::now() + limit; Clock::now() < until;) {
        drainLog();
        if (done())
            return true;
    }
    drainLog();
    return done();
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
