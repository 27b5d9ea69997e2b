// Starting the server and the real game, looking at the screen through Xlib and playing through
// xdotool.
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

namespace test_support {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A main window shows within twice the generous wait, and a game left alone is lost within a few
// minutes: bounds, not what a test measures.
inline constexpr auto kWindowShown = 2 * kGenerousWait;
inline constexpr auto kLostWithin = 180s;
// A level that stops drawing frames without showing the table was won: Continue is back.
inline constexpr auto kFramesStalled = 3s;

const QRgb kCyan = qRgb(0, 255, 255);         // the window's background
const QRgb kPanelGreen = qRgb(128, 255, 128); // Frame1's background
// Bare spots of the high-score panel, clear of its labels, boxes and button.
const QPoint kPanelSpots[] = {{47, 71}, {439, 103}, {47, 303}, {450, 310}};
// Bare spots of the main window around the playfield.
const QPoint kWindowSpots[] = {{3, 3}, {500, 470}, {636, 100}};

} // namespace

GameOnServer::GameOnServer() = default;
GameOnServer::~GameOnServer() = default;

void GameOnServer::SetUp() {
    if (!xdotoolInstalled())
        GTEST_SKIP() << "xdotool is needed";
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(config_.isValid());
    if (serverKind_ == Server::XorgDummy) {
        server_ = std::make_unique<XorgServer>(XorgServer::start(dummyConfig()));
        if (!server_->isRunning())
            GTEST_SKIP() << server_->failure();
    } else {
        server_ = std::make_unique<XvfbServer>(XvfbServer::start());
        if (!server_->isRunning() && server_->failure().find("is needed") != std::string::npos)
            GTEST_SKIP() << server_->failure();
        ASSERT_TRUE(server_->isRunning()) << server_->failure();
    }
    displayName_ = QString::fromStdString(server_->displayName());
    x_ = XOpenDisplay(displayName_.toLatin1().constData());
    ASSERT_NE(x_, nullptr);
    // Where players are: under a window manager, which places, stacks and focuses the windows.
    if (!WindowManager::isInstalled())
        GTEST_SKIP() << "openbox is needed";
    windowManager_ = std::make_unique<WindowManager>(displayName_.toStdString(), kGenerousWait);
    ASSERT_TRUE(windowManager_->isRunning()) << windowManager_->failure();
    const Visual* visual = DefaultVisual(x_, DefaultScreen(x_));
    ASSERT_EQ(visual->red_mask, 0xff0000ul) << "screen() reads 8-bit red, green and blue";
    ASSERT_EQ(visual->blue_mask, 0x0000fful);
}

void GameOnServer::TearDown() {
    if (game_)
        log_ = QByteArray::fromStdString(game_->log());
    game_.reset(); // terminated, and killed after a while
    if (x_)
        XCloseDisplay(x_);
    x_ = nullptr;
    if (HasFailure())
        std::cerr << "the end of the game's log:\n" << log_.right(4000).toStdString() << '\n';
}

QByteArray GameOnServer::highScoreFile() const {
    QFile file(filePath(QStringLiteral("Glim.nrz")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void GameOnServer::startGame(const QStringList& environment, const QStringList& arguments) {
    launch_ = gameOnDisplay(displayName_.toStdString(), folder().toStdString());
    launch_.build = build_;
    // Each test's games keep their choices apart from every other test's and from the person's
    // running the tests.
    launch_.environment["XDG_CONFIG_HOME"] = config_.path();
    for (const QString& setting : environment)
        launch_.environment[setting.section('=', 0, 0).toStdString()] = setting.section('=', 1).toStdString();
    for (const QString& argument : arguments)
        launch_.arguments.push_back(argument.toStdString());
    log_.clear();
    game_ = std::make_unique<RunningGame>(launch_);
    ASSERT_TRUE(game_->isStarted());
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

void GameOnServer::playUntilLost() {
    click(kContinueCentre);
    qsizetype frames = framesLogged();
    auto lastFrame = Clock::now();
    bool ended = false;
    // drainLog() is the poll's pause.
    const auto lost = test_support::waitUntil(
        [&] {
            drainLog();
            if (!gameRunning())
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

std::chrono::milliseconds GameOnServer::exitGame() {
    // From the click's command on: the game may well end before xdotool has.
    const auto clicked = Clock::now();
    click(kExitCentre);
    // Polled without the log's pause.
    const auto status = game_->wait(kGenerousWait);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - clicked);
    drainLog();
    EXPECT_TRUE(status) << "Exit did not end the program";
    if (!status)
        return took;
    EXPECT_EQ(describeStatus(*status), "exit code 0");
    return took;
}

int GameOnServer::startAgain(std::chrono::milliseconds limit) {
    return runGameToEnd(launch_, limit).exitCode();
}

void GameOnServer::startOther(const QString& program, const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", displayName_);
    other_.setProcessEnvironment(env);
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

QString GameOnServer::windowOfSize(int width, int height) {
    const QStringList ids =
        xdotool({"search", "--onlyvisible", "--name", "^Glim$"}).split('\n', Qt::SkipEmptyParts);
    const QString size = QStringLiteral("Geometry: %1x%2").arg(width).arg(height);
    for (const QString& id : ids)
        if (xdotool({"getwindowgeometry", id}).contains(size))
            return id;
    return {};
}

QString GameOnServer::mainWindow() {
    return windowOfSize(640, 480);
}

QString GameOnServer::launcher() {
    return windowOfSize(312, 206);
}

QRect GameOnServer::launcherFrameOnScreen() const {
    const QString id = const_cast<GameOnServer*>(this)->launcher();
    if (id.isEmpty())
        return {};
    const QRect frame = windowFrameOnRoot(x_, id.toULong());
    return frame.intersected(
        QRect(0, 0, DisplayWidth(x_, DefaultScreen(x_)), DisplayHeight(x_, DefaultScreen(x_))));
}

std::string GameOnServer::launcherPixelsShown() {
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

std::unique_ptr<Subprocess> GameOnServer::startXdotool(const QStringList& arguments) {
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    return test_support::startXdotool(displayName_.toStdString(), words);
}

QString GameOnServer::xdotool(const QStringList& arguments) {
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    const auto out = test_support::xdotool(displayName_.toStdString(), words, kGenerousWait);
    EXPECT_TRUE(out) << arguments.join(' ').toStdString();
    return QString::fromStdString(out.value_or(std::string{}));
}

namespace {

// Latin-1's letters are their own keysyms; the others are Unicode's.
KeySym keysymOf(uint letter) {
    return letter < 0x100 ? letter : 0x01000000 + letter;
}

} // namespace

void GameOnServer::typeText(const QString& text, std::chrono::milliseconds delay) {
    const QList<uint> typed = text.toUcs4();
    QList<uint> bound; // the small letters outside ASCII, in the order of spareKeys_
    for (const uint c : typed)
        if (c > 0x7e && !bound.contains(QChar::toLower(c)))
            bound << QChar::toLower(c);
    if (!bound.isEmpty()) {
        ASSERT_NE(x_, nullptr);
        if (spareKeys_.empty()) {
            int first = 0;
            int last = 0;
            XDisplayKeycodes(x_, &first, &last);
            int perKey = 0;
            KeySym* map = XGetKeyboardMapping(x_, static_cast<KeyCode>(first), last - first + 1, &perKey);
            // 8 stays free: xdotool binds its passing letters there.
            for (int key = std::max(first, 9); map && key <= last; ++key) {
                const KeySym* symbols = map + (key - first) * perKey;
                if (std::all_of(symbols, symbols + perKey, [](KeySym s) { return s == NoSymbol; }))
                    spareKeys_.push_back(key);
            }
            XFree(map);
        }
        ASSERT_GE(spareKeys_.size(), static_cast<std::size_t>(bound.size())) << "too few spare keys";
        for (qsizetype i = 0; i < bound.size(); ++i) {
            KeySym pair[2] = {keysymOf(bound[i]), keysymOf(QChar::toUpper(bound[i]))};
            XChangeKeyboardMapping(x_, spareKeys_[static_cast<std::size_t>(i)], 2, pair, 1);
        }
        // The server has the new map, and has told the game, before the first key goes out.
        XSync(x_, False);
    }
    const QString pace = QString::number(delay.count());
    QString ascii; // typed by xdotool as it is
    const auto typeAscii = [&] {
        if (!ascii.isEmpty())
            xdotool({"type", "--delay", pace, ascii});
        ascii.clear();
    };
    for (const uint c : typed) {
        if (c <= 0x7e) {
            ascii += QChar(c);
            continue;
        }
        typeAscii();
        const int key = spareKeys_[static_cast<std::size_t>(bound.indexOf(QChar::toLower(c)))];
        xdotool({"key", QString(QChar::toLower(c) != c ? "shift+%1" : "%1").arg(key)});
        pause(delay);
    }
    typeAscii();
}

void GameOnServer::click(QPoint at) {
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

QImage GameOnServer::screen() const {
    return grabScreen(x_);
}

bool GameOnServer::panelShown() const {
    const QImage now = screen();
    for (const QPoint spot : kPanelSpots)
        if (now.isNull() || now.pixel(spot) != kPanelGreen)
            return false;
    return true;
}

void GameOnServer::pause(std::chrono::milliseconds duration) {
    test_support::repeatFor(duration, [this] { drainLog(); });
}

bool GameOnServer::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    // drainLog() is the poll's pause; done() is asked once more at the deadline with the log read.
    return static_cast<bool>(test_support::waitUntil(
        [&] {
            drainLog();
            return done();
        },
        limit, "the test's condition", 0ms));
}

void GameOnServer::drainLog() {
    // Also the pause of every poll: returns as soon as the game writes, at the latest after 50 ms.
    if (gameRunning())
        game_->waitForLog(50ms);
    else
        QThread::msleep(50);
    if (!game_)
        return;
    const std::string& all = game_->log();
    if (all.size() > static_cast<std::size_t>(log_.size()))
        log_.append(all.data() + log_.size(), static_cast<qsizetype>(all.size()) - log_.size());
}

} // namespace test_support
