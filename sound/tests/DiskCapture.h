// A fixture that opens the program's sound layer on SDL's disk driver, so that a test hears what
// was really played: the driver writes the mixed output to a file, in real time.
#pragma once

#include "sound/SoundLayer.h"

#include "sound/tests/Capture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>

namespace sound::testing {

// Generous: the disk driver opens and closes in well under a second.
inline constexpr auto kSettle = std::chrono::seconds(30);

class DiskCapture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("capture.raw"));
        SoundLayer::instance().close();
        // Read by SDL when the device opens.
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(path_));
        SoundLayer::instance().open();
        ASSERT_TRUE(SoundLayer::instance().settle(kSettle)) << "the sound thread did not open the device";
        ASSERT_TRUE(SoundLayer::instance().isOpen());
        const auto spec = SoundLayer::instance().outputSpec();
        ASSERT_TRUE(spec.has_value());
        spec_ = *spec;
        ASSERT_EQ(spec_.bitsPerSample, 16) << "the capture is read as 16-bit samples";
    }

    void TearDown() override {
        SoundLayer::instance().close();
        EXPECT_TRUE(SoundLayer::instance().settle(kSettle));
    }

    SoundLayer& layer() { return SoundLayer::instance(); }

    // Seconds of output the driver has written so far (behind by at most its file buffer).
    double capturedSeconds() const {
        return double(QFileInfo(path_).size()) / (double(spec_.rate) * spec_.channels * 2);
    }

    // Waits, without a clock of its own, until the output has reached mark + seconds.
    void waitForOutput(double mark, double seconds) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (capturedSeconds() < mark + seconds) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the disk driver stopped writing";
            QThread::msleep(5);
        }
    }

    // Closes the device (flushing the file) and reads what was played.
    std::vector<Window> capture() {
        layer().close();
        EXPECT_TRUE(layer().settle(kSettle)) << "the sound thread did not close the device";
        return readCapture(path_, spec_.rate, spec_.channels);
    }

    static int windowsOf(double seconds) { return static_cast<int>(seconds / kWindowSeconds + 0.5); }

    static bool near(double frequency, double expected) {
        return std::abs(frequency - expected) < expected * 0.15;
    }

    QTemporaryDir dir_;
    QString path_;
    OutputSpec spec_;
};

} // namespace sound::testing
