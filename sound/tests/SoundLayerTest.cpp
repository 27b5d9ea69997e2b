// What the sound layer really plays, heard through SDL's disk driver: once, cut off by a new
// request, kept by no-stop, looped until a stop, held by a synchronous request; and silence
// without a device.
#include "sound/SoundLayer.h"
#include "ui/embedsound/EmbedSound.h"
#include "sound/SoundFlags.h"

#include "sound/tests/DiskCapture.h"
#include "sound/tests/WaveFiles.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

namespace sound {
namespace {

using testing::kAudible;
using testing::loudStretches;
using testing::toneFile;
using testing::withTrailingZero;

inline constexpr int kRate = 22050;
inline constexpr double kLow = 500;   // Hz: the first sound of a test
inline constexpr double kHigh = 2000; // Hz: the second one

inline constexpr std::uint32_t kAsyncFlags = SND_MEMORY | SND_NODEFAULT | SND_ASYNC;

std::span<const std::byte> bytesOf(const QByteArray& a) {
    return std::as_bytes(std::span(a.constData(), static_cast<std::size_t>(a.size())));
}

// A run-mode control holding file, as the main window loads its stored ones.
std::unique_ptr<EmbedSound> controlWith(const QByteArray& file) {
    auto control = std::make_unique<EmbedSound>();
    PropBag bag;
    bag.WriteProperty(QStringLiteral("MemWav"), withTrailingZero(file), 0);
    control->UserControl_ReadProperties(bag);
    return control;
}

int windowsNear(const std::vector<testing::Window>& windows, double frequency) {
    int n = 0;
    for (const auto& w : windows)
        n += w.rms >= testing::kLoud && std::abs(w.frequency - frequency) < frequency * 0.15;
    return n;
}

class SoundLayerTest : public testing::DiskCapture {};

TEST_F(SoundLayerTest, ASoundPlaysOnceAndThenThereIsSilence) {
    auto control = controlWith(toneFile(kRate, kLow, 0.3));
    const double mark = capturedSeconds();
    EXPECT_TRUE(control->PlaySound());
    waitForOutput(mark, 0.3 + 0.3);
    const auto windows = capture();

    const auto stretches = loudStretches(windows, kAudible);
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_NEAR(stretches[0].windows(), windowsOf(0.3), 2);
    EXPECT_TRUE(near(windows[stretches[0].first + 5].frequency, kLow));
    EXPECT_GE(static_cast<int>(windows.size()) - 1 - stretches[0].last, windowsOf(0.1)); // silence after it
}

TEST_F(SoundLayerTest, ASecondRequestCutsTheFirstOff) {
    auto first = controlWith(toneFile(kRate, kLow, 2.0));
    auto second = controlWith(toneFile(kRate, kHigh, 0.2));
    double mark = capturedSeconds();
    first->PlaySound();
    waitForOutput(mark, 0.3);
    mark = capturedSeconds();
    second->PlaySound();
    waitForOutput(mark, 0.2 + 0.3);
    const auto windows = capture();

    const int low = windowsNear(windows, kLow);
    EXPECT_GT(low, 0);
    EXPECT_LT(low, windowsOf(2.0) - windowsOf(0.5)); // the 2 s sound did not play out
    EXPECT_NEAR(windowsNear(windows, kHigh), windowsOf(0.2), 2);
    const auto stretches = loudStretches(windows);
    ASSERT_FALSE(stretches.empty());
    const auto& lastWindow = windows[stretches.back().last - 2];
    EXPECT_TRUE(near(lastWindow.frequency, kHigh)); // nothing of the first after the second
}

TEST_F(SoundLayerTest, NoStopDropsARequestWhileASoundPlaysAndStillReturnsTrue) {
    auto playing = controlWith(toneFile(kRate, kLow, 0.5));
    auto polite = controlWith(toneFile(kRate, kHigh, 0.2));
    polite->setStopSnd(false);
    double mark = capturedSeconds();
    playing->PlaySound();
    waitForOutput(mark, 0.1);
    ASSERT_TRUE(layer().isPlaying());
    EXPECT_TRUE(polite->PlaySound()); // handed over, and dropped
    waitForOutput(mark, 0.5 + 0.3);
    ASSERT_FALSE(layer().isPlaying());
    mark = capturedSeconds();
    EXPECT_TRUE(polite->PlaySound()); // nothing plays now: this one is heard
    waitForOutput(mark, 0.2 + 0.2);
    const auto windows = capture();

    EXPECT_NEAR(windowsNear(windows, kLow), windowsOf(0.5), 2);  // played out in full
    EXPECT_NEAR(windowsNear(windows, kHigh), windowsOf(0.2), 2); // once: the dropped request left nothing
    const auto stretches = loudStretches(windows);
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_TRUE(near(windows[stretches[0].first + 3].frequency, kLow));
    EXPECT_TRUE(near(windows[stretches[1].first + 3].frequency, kHigh));
}

TEST_F(SoundLayerTest, ALoopRepeatsUntilStopSound) {
    auto control = controlWith(toneFile(kRate, kLow, 0.1));
    control->setLoopSnd(true);
    double mark = capturedSeconds();
    control->PlaySound();
    waitForOutput(mark, 0.6);
    EXPECT_TRUE(layer().isPlaying());
    EXPECT_FALSE(control->StopSound());
    EXPECT_FALSE(layer().isPlaying());
    mark = capturedSeconds();
    waitForOutput(mark, 0.3);
    const auto windows = capture();

    const auto stretches = loudStretches(windows);
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_GE(stretches[0].windows(), 3 * windowsOf(0.1)); // a single play would be 10 windows
    EXPECT_GE(static_cast<int>(windows.size()) - 1 - stretches[0].last,
              windowsOf(0.2)); // silent after the stop
}

TEST_F(SoundLayerTest, SyncReturnsOnlyAfterTheSoundAsyncAtOnce) {
    const struct {
        const char* name;
        bool sync;
        bool playingOnReturn;
    } cases[] = {{"sync", true, false}, {"async", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        constexpr double kLength = 1.0;
        auto control = controlWith(toneFile(kRate, kLow, kLength));
        control->setSyncSnd(c.sync);
        const double mark = capturedSeconds();
        EXPECT_TRUE(control->PlaySound());
        EXPECT_EQ(layer().isPlaying(), c.playingOnReturn);
        // The output had to run through the whole sound first. The file trails the mixer by a few
        // of the device's buffers (the one just mixed, the file's own buffer), never by more.
        if (c.sync)
            EXPECT_GE(capturedSeconds() - mark, kLength - 0.3);
        control->StopSound();
    }
}

// Sound off cuts off what plays, keeps every later request silent (a synchronous one returns at
// once instead of holding the game for the sound's length), and on again plays as before.
TEST_F(SoundLayerTest, SoundOffIsSilentAndHoldsNothingUntilOnAgain) {
    constexpr double kWhileOff = 1000; // Hz: asked for while the sound is off
    auto cutOff = controlWith(toneFile(kRate, kLow, 2.0));
    auto whileOff = controlWith(toneFile(kRate, kWhileOff, 0.5));
    auto onAgain = controlWith(toneFile(kRate, kHigh, 0.3));
    whileOff->setSyncSnd(true);
    const double mark = capturedSeconds();
    EXPECT_TRUE(cutOff->PlaySound());
    waitForOutput(mark, 0.3);

    layer().setSoundOff(true);
    EXPECT_FALSE(layer().isPlaying());
    // Held, the call would return only once the output had run through the 0.5 s sound.
    const double beforeSync = capturedSeconds();
    (void)whileOff->PlaySound(); // the control answers for itself, not for the layer
    EXPECT_LT(capturedSeconds() - beforeSync, 0.4) << "a request while off held the caller";
    EXPECT_FALSE(layer().play(bytesOf(toneFile(kRate, kWhileOff, 0.5)), kAsyncFlags));
    EXPECT_FALSE(layer().isPlaying());
    waitForOutput(capturedSeconds(), 0.6);

    layer().setSoundOff(false);
    const double onMark = capturedSeconds();
    EXPECT_TRUE(onAgain->PlaySound());
    waitForOutput(onMark, 0.3 + 0.3);
    const auto windows = capture();
    EXPECT_EQ(windowsNear(windows, kWhileOff), 0);
    EXPECT_LT(windowsNear(windows, kLow), windowsOf(1.0)) << "the sound went on after the switch";
    EXPECT_GE(windowsNear(windows, kHigh), windowsOf(0.2));
}

TEST_F(SoundLayerTest, StopSoundWhenNothingPlaysIsSilentAndReturnsFalse) {
    EmbedSound control;
    const double mark = capturedSeconds();
    EXPECT_FALSE(control.StopSound());
    waitForOutput(mark, 0.2);
    const auto windows = capture();
    ASSERT_FALSE(windows.empty());
    EXPECT_TRUE(loudStretches(windows, kAudible).empty());
}

TEST_F(SoundLayerTest, ARequestThatCannotBePlayedStillStopsTheSoundAndPlaysNothing) {
    const QByteArray tone = toneFile(kRate, kHigh, 0.2);
    QByteArray wrongFormat = tone;
    wrongFormat[20] = 0x55; // format tag 0x55 instead of PCM
    const struct {
        const char* name;
        QByteArray image;
        std::uint32_t flags;
    } cases[] = {
        {"no bytes", QByteArray(), kAsyncFlags},
        {"the empty text", QByteArray(1, '\0'), kAsyncFlags},
        {"not a WAV file", QByteArray(200, 'x'), kAsyncFlags},
        {"a RIFF header without WAVE", QByteArray("RIFF\x04\0\0\0AVI ", 12), kAsyncFlags},
        {"a header cut short", tone.left(30), kAsyncFlags},
        {"an unknown sample format", wrongFormat, kAsyncFlags},
        {"a good file without the memory flag", tone, SND_NODEFAULT | SND_ASYNC},
    };
    const QByteArray loop = toneFile(kRate, kLow, 0.1);
    // SDL's verdict on a file comes from the sound thread: the files are offered to it first, as
    // the controls prepare theirs at load.
    for (const auto& c : cases)
        layer().prepare(bytesOf(c.image));
    ASSERT_TRUE(layer().settle(testing::kSettle));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double mark = capturedSeconds();
        ASSERT_TRUE(layer().play(bytesOf(loop), kAsyncFlags | SND_LOOP));
        waitForOutput(mark, 0.05);
        EXPECT_FALSE(layer().play(bytesOf(c.image), c.flags));
        EXPECT_FALSE(layer().isPlaying());
    }
    const double mark = capturedSeconds();
    waitForOutput(mark, 0.2);
    const auto windows = capture();
    EXPECT_EQ(windowsNear(windows, kHigh), 0); // none of the refused images was heard
    ASSERT_FALSE(windows.empty());
    EXPECT_LT(windows.back().rms, kAudible);
}

// The layer copies the image into a chunk of its own: the caller's bytes may change or go while
// the sound plays (a sanitizer build would catch a read of freed memory).
TEST_F(SoundLayerTest, TheSoundPlaysOnAfterTheCallersBytesAreGone) {
    auto image = std::make_unique<QByteArray>(withTrailingZero(toneFile(kRate, kLow, 0.3)));
    image->detach();
    const double mark = capturedSeconds();
    ASSERT_TRUE(layer().play(bytesOf(*image), kAsyncFlags));
    image->fill(char(128)); // silence, in case the bytes were still read
    image.reset();
    waitForOutput(mark, 0.3 + 0.2);
    const auto windows = capture();
    EXPECT_NEAR(windowsNear(windows, kLow), windowsOf(0.3), 2);
}

// Files are decoded once and kept; a file that differs is decoded anew, and making room for
// others never takes away the sound that plays.
TEST_F(SoundLayerTest, KeptSoundsNeverStandInForAnotherFileNorCutTheOneThatPlays) {
    const QByteArray low = toneFile(kRate, kLow, 0.3);
    QByteArray high = toneFile(kRate, kHigh, 0.3); // same size and header: only the samples differ
    ASSERT_EQ(high.left(44), low.left(44));
    double mark = capturedSeconds();
    ASSERT_TRUE(layer().play(bytesOf(low), kAsyncFlags));
    waitForOutput(mark, 0.3 + 0.1);
    mark = capturedSeconds();
    ASSERT_TRUE(layer().play(bytesOf(high), kAsyncFlags));
    waitForOutput(mark, 0.3 + 0.1);

    ASSERT_TRUE(layer().play(bytesOf(low), kAsyncFlags | SND_LOOP));
    for (int i = 0; i < 20; ++i) // more files than are kept
        layer().prepare(bytesOf(toneFile(kRate, 300 + 10 * i, 0.05)));
    EXPECT_TRUE(layer().isPlaying());
    mark = capturedSeconds();
    waitForOutput(mark, 0.2);
    EXPECT_TRUE(layer().isPlaying());
    layer().stop();
    const auto windows = capture();
    EXPECT_NEAR(windowsNear(windows, kHigh), windowsOf(0.3), 2);
    EXPECT_GE(windowsNear(windows, kLow), windowsOf(0.3) + windowsOf(0.2) - 4);
}

// While the program starts, preparing a sound opens nothing: the device and the decoding wait
// until a window of the program has taken the keyboard, and the sound then plays as ever.
TEST_F(SoundLayerTest, PreparedSoundsWaitForTheFirstWindowWithTheFocus) {
    layer().close();
    const QByteArray low = toneFile(kRate, kLow, 0.3);
    layer().prepare(bytesOf(low));
    EXPECT_FALSE(layer().isOpen()) << "the device opened before any window was up";

    QWidget window;
    window.show();
    window.activateWindow();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!layer().isOpen() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(layer().isOpen()) << "the device never opened after the window took the focus";

    const double mark = capturedSeconds();
    ASSERT_TRUE(layer().play(bytesOf(low), kAsyncFlags));
    waitForOutput(mark, 0.3 + 0.1);
    EXPECT_NEAR(windowsNear(capture(), kLow), windowsOf(0.3), 2);
}

TEST_F(SoundLayerTest, OpeningTheDeviceLeavesSigintAndSigtermAlone) {
    layer().close();
    const struct {
        const char* name;
        const char* environment; // SDL reads this name for its hint; nullptr: not set
    } cases[] = {{"hint not in the environment", nullptr}, {"environment asking for handlers", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.environment)
            qputenv("SDL_NO_SIGNAL_HANDLERS", c.environment);
        else
            qunsetenv("SDL_NO_SIGNAL_HANDLERS");
        struct sigaction intBefore {
        }, termBefore{}, intAfter{}, termAfter{};
        sigaction(SIGINT, nullptr, &intBefore);
        sigaction(SIGTERM, nullptr, &termBefore);
        layer().open();
        ASSERT_TRUE(layer().settle(testing::kSettle));
        ASSERT_TRUE(layer().isOpen());
        sigaction(SIGINT, nullptr, &intAfter);
        sigaction(SIGTERM, nullptr, &termAfter);
        EXPECT_EQ(intAfter.sa_handler, intBefore.sa_handler);
        EXPECT_EQ(termAfter.sa_handler, termBefore.sa_handler);
        layer().close();
        ASSERT_TRUE(layer().settle(testing::kSettle));
    }
}

// No device at all: nothing is heard, nothing is said, and the control still reports the request
// as handed over.
TEST(SoundLayerWithoutDevice, TheGamePlaysOnInSilence) {
    SoundLayer& layer = SoundLayer::instance();
    layer.close();
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    layer.open();
    ASSERT_TRUE(layer.settle(testing::kSettle));
    EXPECT_FALSE(layer.isOpen());
    EXPECT_FALSE(layer.outputSpec().has_value());

    const QByteArray tone = toneFile(kRate, kLow, 0.2);
    auto control = controlWith(tone);
    EXPECT_TRUE(control->PlaySound());
    control->setSyncSnd(true);
    EXPECT_TRUE(control->PlaySound()); // returns: there is no sound to wait for
    EXPECT_FALSE(layer.isPlaying());
    EXPECT_FALSE(control->StopSound());
    EXPECT_FALSE(layer.play(bytesOf(tone), kAsyncFlags));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && qobject_cast<QMessageBox*>(w)) << "a message was shown";
    layer.close();
    EXPECT_TRUE(layer.settle(testing::kSettle));
}

} // namespace
} // namespace sound
