// The playfield's persistent image: clearing back to the sky at its own size, drawing a picture
// holder's picture at 32 x 32 through its mask, refresh and repaint. These run on Qt's offscreen
// platform and again on a real X server, where the playfield shows itself through its own window.
#include "widgets/Playfield.h"
#include "tests/support/windows/Exposure.h"
#include "widgets/PictureHolder.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace widgets::test {
namespace {

using namespace ::test_support;

// Every pixel tells where it came from, so a shifted or stretched copy shows at once.
QImage numberedBackground(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, 64 * (x / 256) + 32 * (y / 256)));
    return picture;
}

// A 33 x 33 picture like a digit: opaque red with a transparent hole in the middle.
QImage pictureWithHole() {
    QImage picture(33, 33, QImage::Format_ARGB32);
    picture.fill(qRgb(255, 0, 0));
    for (int y = 11; y < 22; ++y)
        for (int x = 11; x < 22; ++x)
            picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    return picture;
}

class CountingPlayfield : public Playfield {
  public:
    using Playfield::Playfield;
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        Playfield::paintEvent(event);
    }
};

// The playfield sits in a window of its own at (7, 7), as in the main window.
class PlayfieldImage : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(501, 386);
        field.setGeometry(7, 7, 487, 372);
        field.setBackground(background);
    }
    // Shows the playfield, on the path the game would take on this platform.
    void showField() {
        window.show();
        ASSERT_TRUE(waitUntilExposed(window));
        const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb") &&
                         qEnvironmentVariable("GLIM_PLAYFIELD") != QLatin1String("qt");
        ASSERT_EQ(field.presentsNatively(), x11);
    }
    QImage onScreen() { return playfieldOnScreen(window, field); }
    const QImage background = numberedBackground({514, 372});
    QWidget window;
    CountingPlayfield field{&window};
};

TEST_F(PlayfieldImage, ClearShowsTheBackgroundAtItsOwnSizeCutOnTheRight) {
    field.drawPicture(QImage(32, 32, QImage::Format_ARGB32_Premultiplied), 0, 0);
    field.clear();
    const QImage& image = field.image();
    ASSERT_EQ(image.size(), QSize(487, 372));
    for (QPoint p : {QPoint(0, 0), QPoint(255, 100), QPoint(256, 300), QPoint(486, 371), QPoint(300, 0)})
        EXPECT_EQ(image.pixel(p), background.pixel(p)) << p.x() << "," << p.y();
}

TEST_F(PlayfieldImage, ClearLeavesTheRestPlainWhereTheBackgroundDoesNotReach) {
    field.resize(600, 400); // wider and taller than the picture
    field.clear();
    const QImage& image = field.image();
    EXPECT_EQ(image.pixel(513, 371), background.pixel(513, 371));
    EXPECT_EQ(image.pixel(514, 0), image.pixel(599, 399)); // one plain colour beyond it
}

struct DrawnPixel {
    QPoint offset; // from the picture's top-left corner on the playfield
    bool red;      // the picture's opaque red, or else the background below
};

TEST_F(PlayfieldImage, HolderPictureIsDrawnAt32By32ThroughItsMask) {
    PictureHolder holder;
    holder.setPicture(pictureWithHole());
    ASSERT_EQ(holder.drawable().size(), QSize(32, 32));
    const QPoint at(64, 100);
    field.drawPicture(holder.drawable(), at.x(), at.y());

    const DrawnPixel cases[] = {
        {{0, 0}, true},    {{31, 0}, true},  {{0, 31}, true},   {{31, 31}, true}, // corners
        {{16, 16}, false},                                                        // the hole
        {{32, 0}, false},  {{0, 32}, false}, {{32, 32}, false},                   // 33rd row/column
        {{-1, 0}, false},
    };
    for (const DrawnPixel& c : cases) {
        const QPoint p = at + c.offset;
        const QRgb expected = c.red ? qRgb(255, 0, 0) : background.pixel(p);
        EXPECT_EQ(field.image().pixel(p), expected) << c.offset.x() << "," << c.offset.y();
    }
}

TEST_F(PlayfieldImage, DrawingStaysUntilCleared) {
    PictureHolder holder;
    holder.setPicture(pictureWithHole());
    field.drawPicture(holder.drawable(), 10, 10);
    showField();
    field.repaint();
    EXPECT_EQ(field.grab().toImage().pixel(10, 10), qRgb(255, 0, 0)); // a repaint shows it as it stands
    field.clear();
    EXPECT_EQ(field.image().pixel(10, 10), background.pixel(10, 10));
}

// Clearing puts back only what was drawn; every pixel must be sky again all the same, also where
// a picture hung over an edge, and past the point where single drawings are no longer tracked.
TEST_F(PlayfieldImage, ClearAfterManyDrawingsGivesBackExactlyTheBareBackground) {
    PictureHolder holder;
    holder.setPicture(pictureWithHole());
    field.clear();
    const QImage bare = field.image();
    for (int count : {1, 31, 400}) {
        for (int i = 0; i < count; ++i)
            field.drawPicture(holder.drawable(), (i * 37) % 500 - 16, (i * 53) % 400 - 16);
        ASSERT_NE(field.image(), bare);
        field.clear();
        EXPECT_EQ(field.image(), bare) << count << " pictures";
    }
}

// What the screen shows after each refresh is the image, frame after frame, whether the pictures
// moved by a few pixels (their old and new places overlap), just touch their old place, or jump.
TEST_F(PlayfieldImage, ScreenMatchesTheImageAfterEveryRefresh) {
    const struct {
        int dx, dy;
    } steps[] = {{0, 3}, {0, 8}, {0, 31}, {0, 32}, {0, 40}, {32, 0}, {-20, 0}, {5, 5}};
    PictureHolder holder;
    holder.setPicture(pictureWithHole());
    showField();
    for (const auto& step : steps) {
        for (int frame = 0; frame < 4; ++frame) {
            field.clear();
            // Columns of 32 and a few closer ones; some pictures run off the bottom and right edges.
            for (int i = 0; i < 31; ++i)
                field.drawPicture(holder.drawable(), ((i % 16) * 32 + i / 16 * 7 + frame * step.dx) % 487,
                                  ((i * 29) % 360 + frame * step.dy) % 372);
            field.refresh();
            ASSERT_EQ(onScreen(), field.image())
                << "step " << step.dx << "," << step.dy << " frame " << frame;
        }
    }
}

// Between levels a key press draws the ship and nothing refreshes: it shows all the same.
TEST_F(PlayfieldImage, DrawingWithoutRefreshShowsAtTheNextTurnOfTheEventLoop) {
    PictureHolder holder;
    holder.setPicture(pictureWithHole());
    showField();
    field.refresh();
    for (int press = 0; press < 3; ++press) {
        field.drawPicture(holder.drawable(), 224 - 32 * press, 320);
        QCoreApplication::processEvents();
        EXPECT_EQ(onScreen(), field.image()) << press;
    }
}

// On Qt's path the refresh repaints the widget at once; on the native one it puts the image on the
// playfield's own window at once, which Qt does not paint.
TEST_F(PlayfieldImage, RefreshPaintsAtOnceWithoutWaitingForTheEventLoop) {
    showField();
    const int before = field.paints;
    field.drawPicture(QImage(32, 32, QImage::Format_ARGB32_Premultiplied), 5, 5);
    field.refresh();
    if (field.presentsNatively()) {
        EXPECT_EQ(field.paints, before);
        EXPECT_EQ(onScreen(), field.image());
    } else {
        EXPECT_EQ(field.paints, before + 1);
    }
}

} // namespace
} // namespace widgets::test
