// The real game under openbox on Xorg's dummy driver with two monitors, the game's (the primary)
// on the right: openbox pulls the launcher back from far off the screen onto the left monitor,
// which the main window does not fill. Looked at through the server's own screen, driven with
// xdotool.
#include "tests/support/ScratchFolder.h"
#include "tests/support/Subprocess.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XServers.h"
#include "tests/support/Xdotool.h"
#include "tests/support/XrandrQuery.h"
#include "tests/support/realgame/RunningGame.h"
#include "tests/support/realgame/ScreenGrab.h"
#include "tests/support/realgame/WindowFrame.h"

#include <QDir>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <thread>
#include <unistd.h>
// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;
using test_support::Subprocess;

inline constexpr QRect kGameMonitor{1024, 0, 640, 480}; // DUMMY1 once the game has switched it

std::string describe(const QRect& r) {
    std::ostringstream out;
    out << r.width() << " x " << r.height() << " at (" << r.x() << ", " << r.y() << ")";
    return out.str();
}

class LauncherOnTwoMonitors : public ::testing::Test {
  protected:
    void SetUp() override {
        server_.emplace(test_support::XorgServer::start(test_support::dummyConfig()));
        if (!server_->isRunning())
            GTEST_SKIP() << server_->failure();
        ASSERT_TRUE(test_support::xdotoolInstalled())
            << "xdotool is needed (scripts/deps --test installs it)";
        ASSERT_TRUE(test_support::WindowManager::isInstalled())
            << "openbox is needed (scripts/deps --test installs it)";
        const std::string name = server_->displayName();
        ASSERT_TRUE(test_support::lightSecondOutputAsPrimaryOnTheRight(name));
        const auto both = test_support::queryXrandr(name);
        ASSERT_TRUE(both && both->screenWidth == 2048 && both->output == "DUMMY1")
            << test_support::describe(both);
        x_ = XOpenDisplay(name.c_str());
        ASSERT_NE(x_, nullptr);
        const Visual* visual = DefaultVisual(x_, DefaultScreen(x_));
        ASSERT_EQ(visual->red_mask, 0xff0000ul);
        ASSERT_TRUE(folder_.isValid());
        windowManager_.emplace(name, kGenerousWait);
        ASSERT_TRUE(windowManager_->isRunning()) << windowManager_->failure();
    }

    void TearDown() override {
        game_.reset();
        windowManager_.reset();
        if (x_)
            XCloseDisplay(x_);
    }

    static ::testing::AssertionResult waitUntil(const std::function<bool()>& done) {
        return test_support::waitUntil(done, kGenerousWait, "the game's windows", 100ms);
    }

    void startGame() { game_.emplace(gameOnDisplay(server_->displayName(), folder_.path())); }

    std::string xdotool(const std::vector<std::string>& arguments) {
        std::string answer =
            test_support::xdotool(server_->displayName(), arguments, kGenerousWait).value_or(std::string{});
        while (!answer.empty() && answer.back() == '\n')
            answer.pop_back();
        return answer;
    }

    // The game's window of this size by its X id, as xdotool names it; "" until it is mapped.
    std::string windowOfSize(int width, int height) {
        std::istringstream ids(xdotool({"search", "--onlyvisible", "--name", "^Glim$"}));
        const std::string size = "Geometry: " + std::to_string(width) + "x" + std::to_string(height);
        for (std::string id; std::getline(ids, id);)
            if (xdotool({"getwindowgeometry", id}).find(size) != std::string::npos)
                return id;
        return {};
    }
    std::string mainWindow() { return windowOfSize(640, 480); }
    std::string launcher() { return windowOfSize(312, 206); }
    std::string activeWindow() { return xdotool({"getactivewindow"}); }

    // Where the window lies on the screen with the window manager's border around it.
    QRect frameOf(const std::string& id) { return windowFrameOnRoot(x_, std::stoul(id)); }

    // A property of 32-bit items (window ids, atoms) of a window.
    std::vector<unsigned long> itemsOf(Window window, const char* property, Atom kind) {
        std::vector<unsigned long> found;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x_, window, XInternAtom(x_, property, False), 0, 1024, False, kind, &type,
                               &format, &items, &after, &data) == Success &&
            format == 32)
            found.assign(reinterpret_cast<unsigned long*>(data),
                         reinterpret_cast<unsigned long*>(data) + items);
        if (data)
            XFree(data);
        return found;
    }

    // Whether a taskbar lists the window: the window manager manages it and it does not ask to be
    // left out.
    bool listedInTaskbar(const std::string& id) {
        const Window window = std::stoul(id);
        const auto clients = itemsOf(DefaultRootWindow(x_), "_NET_CLIENT_LIST", XA_WINDOW);
        const auto states = itemsOf(window, "_NET_WM_STATE", XA_ATOM);
        const Atom skip = XInternAtom(x_, "_NET_WM_STATE_SKIP_TASKBAR", False);
        return std::find(clients.begin(), clients.end(), window) != clients.end() &&
               std::find(states.begin(), states.end(), skip) == states.end();
    }

    // The monitors as xrandr reports them now.
    std::vector<QRect> monitors() {
        std::vector<QRect> areas;
        if (const auto state = test_support::queryXrandr(server_->displayName()))
            for (const auto& lit : state->lit)
                areas.emplace_back(lit.x, lit.y, lit.width, lit.height);
        return areas;
    }

    // Where a monitor shows the launcher's frame outside the main window: "" when nowhere.
    std::string launcherInView(const QRect& launcherFrame, const QRect& mainFrame) {
        for (const QRect& monitor : monitors()) {
            const QRect seen = launcherFrame.intersected(monitor);
            if (!seen.isEmpty() && !mainFrame.contains(seen))
                return "the launcher's frame " + describe(launcherFrame) + " shows on the monitor " +
                       describe(monitor) + " beside the main window " + describe(mainFrame);
        }
        return {};
    }

    // The pixels of every monitor, in xrandr's order.
    std::vector<QImage> monitorPixels() {
        std::vector<QImage> shots;
        for (const QRect& monitor : monitors())
            shots.push_back(grabScreen(x_, monitor));
        return shots;
    }

    // Runs xdotool with the arguments and watches the top of the left monitor, which holds nothing
    // but the desktop's black, meanwhile and for a while after: how many of the screenshots taken
    // showed anything there, and how many were taken. A launcher sent off the screen shows there
    // for a millisecond or two as openbox pulls it back to the top edge; a narrow band is taken
    // fast enough to catch that.
    std::pair<int, int> leftMonitorLitWhile(const std::vector<std::string>& arguments) {
        const auto tool = test_support::startXdotool(server_->displayName(), arguments);
        int lit = 0, taken = 0;
        test_support::repeatFor(1500ms, [&] {
            ++taken;
            const QImage band = grabScreen(x_, {0, 0, 1024, 64});
            bool shown = false;
            for (int y = 0; y < band.height() && !shown; ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(band.constScanLine(y));
                for (int x = 0; x < band.width() && !shown; ++x)
                    shown = (row[x] & 0xffffffu) != 0;
            }
            lit += shown;
        });
        tool->wait(kGenerousWait);
        return {lit, taken};
    }

    // Whether the launcher shows anywhere: every monitor is taken, the launcher unmapped, and the
    // monitors taken again; any pixel that changed is the launcher's. It stays unmapped.
    std::string launcherPixelsShown() {
        const std::string id = launcher();
        if (id.empty())
            return "no launcher window";
        const std::vector<QImage> with = monitorPixels();
        // With GLIM_TEST_SHOTS naming a folder, what each monitor showed is kept there to look at.
        if (const QByteArray dir = qgetenv("GLIM_TEST_SHOTS"); !dir.isEmpty())
            for (std::size_t k = 0; k < with.size(); ++k)
                with[k].save(
                    QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("two-monitors-%1.png").arg(k)));
        xdotool({"windowunmap", "--sync", id});
        std::this_thread::sleep_for(500ms); // the screen settles
        const std::vector<QImage> without = monitorPixels();
        const std::vector<QRect> areas = monitors();
        for (std::size_t k = 0; k < with.size() && k < without.size() && k < areas.size(); ++k)
            for (int y = 0; y < with[k].height(); ++y)
                for (int x = 0; x < with[k].width(); ++x)
                    if (with[k].pixel(x, y) != without[k].pixel(x, y))
                        return "the launcher shows at (" + std::to_string(areas[k].x() + x) + ", " +
                               std::to_string(areas[k].y() + y) + ")";
        return {};
    }

    std::optional<test_support::XorgServer> server_;
    Display* x_ = nullptr;
    std::optional<test_support::WindowManager> windowManager_;
    ScratchFolder folder_; // the game's working directory
    std::optional<RunningGame> game_;
};

// Regression: openbox pulled the launcher from (-6667, -6667) to the left monitor's edge, where a
// strip of it showed beside the game.
TEST_F(LauncherOnTwoMonitors, TheLauncherNeverShowsAndAltTabLeavesTheMainWindowActive) {
    startGame();
    ASSERT_TRUE(game_->isStarted());
    std::string main;
    ASSERT_TRUE(waitUntil([&] { return !(main = mainWindow()).empty() && !launcher().empty(); }))
        << "no main window and launcher";
    EXPECT_EQ(frameOf(main), kGameMonitor);
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == main; })) << "active: " << activeWindow();
    std::this_thread::sleep_for(1s); // openbox and the game settle
    const QRect first = frameOf(launcher());
    std::cout << "at start: the launcher's frame is " << describe(first) << '\n';
    EXPECT_EQ(launcherInView(first, frameOf(main)), "");

    EXPECT_TRUE(listedInTaskbar(launcher()));

    // Alt+Tab twice, then the request a taskbar sends when its button is clicked.
    const std::vector<std::vector<std::string>> activations{
        {"key", "alt+Tab"}, {"key", "alt+Tab"}, {"windowactivate", launcher()}};
    for (const auto& activation : activations) {
        const std::string how = activation[0] + " " + activation[1];
        // openbox switches on the release of Alt, then the launcher hands on.
        const auto [lit, taken] = leftMonitorLitWhile(activation);
        std::cout << how << ": " << lit << " of " << taken
                  << " screenshots showed something on the left monitor\n";
        EXPECT_EQ(lit, 0) << how << ": something showed on the left monitor for a moment";
        EXPECT_TRUE(waitUntil([&] { return activeWindow() == main; }))
            << how << ": the active window is " << activeWindow();
        const QRect frame = frameOf(launcher());
        std::cout << "after " << how << ": the launcher's frame is " << describe(frame) << '\n';
        EXPECT_EQ(launcherInView(frame, frameOf(main)), "") << how;
    }
    EXPECT_EQ(launcherPixelsShown(), "");
}

} // namespace
} // namespace ui::test
