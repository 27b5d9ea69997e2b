// The tests' screenshots of a real X server: the pixels as drawn, and a grab the server refuses
// (as it does while the game's mode switch changes the screen under it) giving a null image while
// the test program, which has no Xlib error handler of its own here, carries on.
#include "tests/support/realgame/ScreenGrab.h"

#include "tests/support/XServers.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <optional>

namespace test_support {
namespace {

class ScreenGrabTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_.emplace(test_support::XvfbServer::start(640, 480));
        if (!server_->isRunning() && server_->failure().find("is needed") != std::string::npos)
            GTEST_SKIP() << server_->failure();
        ASSERT_TRUE(server_->isRunning()) << server_->failure();
        x_ = XOpenDisplay(server_->displayName().c_str());
        ASSERT_NE(x_, nullptr);
    }
    void TearDown() override {
        if (x_)
            XCloseDisplay(x_);
    }

    // Paints a rectangle of the root window in 0xRRGGBB, straight through the server.
    void paint(QRect area, unsigned long rgb) {
        const GC gc = XCreateGC(x_, DefaultRootWindow(x_), 0, nullptr);
        XSetForeground(x_, gc, rgb);
        XFillRectangle(x_, DefaultRootWindow(x_), gc, area.x(), area.y(), unsigned(area.width()),
                       unsigned(area.height()));
        XFreeGC(x_, gc);
        XSync(x_, False);
    }

    std::optional<test_support::XvfbServer> server_;
    Display* x_ = nullptr;
};

TEST_F(ScreenGrabTest, GivesThePixelsAsDrawnAndNullForARefusedGrabWithoutEndingTheProgram) {
    paint({0, 0, 640, 480}, 0x000000);
    paint({100, 50, 20, 10}, 0x12a4f0);

    const QImage whole = grabScreen(x_);
    ASSERT_EQ(whole.size(), QSize(640, 480));
    EXPECT_EQ(whole.pixel(100, 50), qRgb(0x12, 0xa4, 0xf0));
    EXPECT_EQ(whole.pixel(119, 59), qRgb(0x12, 0xa4, 0xf0));
    EXPECT_EQ(whole.pixel(120, 59), qRgb(0, 0, 0));

    const QImage part = grabScreen(x_, {95, 45, 10, 10});
    ASSERT_EQ(part.size(), QSize(10, 10));
    EXPECT_EQ(part.pixel(5, 5), qRgb(0x12, 0xa4, 0xf0));
    EXPECT_EQ(part.pixel(4, 4), qRgb(0, 0, 0));

    // Reaching past the screen's edge: BadMatch, which Xlib's own handler answers by exit().
    EXPECT_TRUE(grabScreen(x_, {600, 400, 100, 100}).isNull());
    EXPECT_EQ(grabScreen(x_).size(), QSize(640, 480)) << "the connection is still usable";
}

} // namespace
} // namespace test_support
