// The playfield's own X window on a real X server: what another window uncovers, what was drawn
// while the playfield was hidden, and the controls that lie on the playfield all show as the
// playfield's image says, whatever happened while they could not be seen.
#include "tests/support/WaitUntil.h"
#include "tests/support/windows/Exposure.h"
#include "widgets/PictureHolder.h"
#include "widgets/Playfield.h"

#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

namespace widgets::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;

QImage sky() {
    QImage picture(514, 372, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    return picture;
}

QImage redSquare() {
    QImage picture(32, 32, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgb(255, 0, 0));
    return picture;
}

class NativePlayfield : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(501, 386);
        field.setGeometry(7, 7, 487, 372);
        field.setBackground(sky());
        window.show();
        ASSERT_TRUE(waitUntilExposed(window));
        ASSERT_TRUE(field.presentsNatively())
            << "no native window on " << qPrintable(QGuiApplication::platformName());
    }

    QImage onScreen() { return playfieldOnScreen(window, field); }

    // The X server tells the playfield what to put again in its own time: events are delivered
    // until the screen shows the image, within a limit that only tells a fault from a slow server.
    ::testing::AssertionResult screenComesToMatch() {
        return test_support::waitUntil(
            [&] {
                QCoreApplication::processEvents();
                if (onScreen() == field.image())
                    return true;
                QTest::qWait(10);
                return false;
            },
            5s, "the screen showing the playfield's image", 0ms);
    }

    void drawFrame(int frame) {
        field.clear();
        for (int i = 0; i < 31; ++i)
            field.drawPicture(picture, (i % 15) * 32, (i * 23 + frame * 4) % 360);
        field.refresh();
    }

    const QImage picture = redSquare();
    QWidget window; // the playfield at (7, 7), as in the main window
    Playfield field{&window};
};

// Another window over part of the playfield, and frames drawn meanwhile: once it goes, the part
// it uncovers shows the latest frame, not the one it covered.
TEST_F(NativePlayfield, WhatAnotherWindowUncoversShowsTheLatestFrame) {
    drawFrame(0);
    QWidget cover(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    cover.setAutoFillBackground(true);
    cover.setPalette(QPalette(QColor(255, 0, 255)));
    cover.setGeometry(QRect(field.mapToGlobal(QPoint(40, 30)), QSize(300, 200)));
    cover.show();
    ASSERT_TRUE(waitUntilExposed(cover));
    QCoreApplication::processEvents();
    ASSERT_EQ(onScreen().pixel(100, 100), qRgb(255, 0, 255)) << "the cover is not over the playfield";
    for (int frame = 1; frame < 4; ++frame)
        drawFrame(frame);
    cover.hide();
    EXPECT_TRUE(screenComesToMatch());
}

// The main window closed on its own goes (Qt takes its X windows down with it) and is shown again
// by the launcher; a hidden window or playfield keeps its X window.
TEST_F(NativePlayfield, HiddenOrClosedAndShownAgainShowsWhatWasDrawnMeanwhile) {
    const struct {
        const char* name;
        QWidget* widget;
        bool closed;
    } cases[] = {{"window hidden", &window, false},
                 {"playfield hidden", &field, false},
                 {"window closed", &window, true}};
    for (const auto& c : cases) {
        drawFrame(0);
        if (c.closed)
            c.widget->close();
        else
            c.widget->hide();
        QCoreApplication::processEvents();
        drawFrame(1);
        field.drawPicture(picture, 224, 320); // no refresh follows, as with the ship between levels
        c.widget->show();
        ASSERT_TRUE(waitUntilExposed(window)) << c.name;
        EXPECT_TRUE(field.presentsNatively()) << c.name;
        EXPECT_TRUE(screenComesToMatch()) << c.name;
    }
}

// Continue lies on the playfield: frames drawn under it leave it in front, and where it was the
// sky shows again once it is hidden.
TEST_F(NativePlayfield, ControlOnThePlayfieldStaysInFrontAndLeavesTheImageWhenHidden) {
    QPushButton button(QStringLiteral("Continue"), &field);
    button.setGeometry(176, 176, 113, 25);
    button.show();
    const QPoint middle = button.geometry().center();
    // The button paints itself once the server has mapped it; only then can it be in front.
    field.drawPicture(picture, middle.x() - 16, middle.y() - 16);
    field.refresh();
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            QCoreApplication::processEvents();
            if (onScreen().pixel(middle) != field.image().pixel(middle))
                return true;
            QTest::qWait(10);
            return false;
        },
        5s, "the button over the playfield", 0ms))
        << "the button never showed over the playfield";
    for (int frame = 0; frame < 3; ++frame) {
        field.drawPicture(picture, middle.x() - 16, middle.y() - 16);
        field.refresh();
        QCoreApplication::processEvents();
        const QImage shown = onScreen();
        EXPECT_NE(shown.pixel(middle), field.image().pixel(middle)) << "frame " << frame;
        EXPECT_EQ(shown.pixel(5, 5), field.image().pixel(5, 5));
    }
    button.hide();
    EXPECT_TRUE(screenComesToMatch());
}

} // namespace
} // namespace widgets::test
