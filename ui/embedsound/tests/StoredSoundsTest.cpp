// The main window's two stored sound controls as the binary carries them, what they play, and the
// design-time tool that makes them.
#include "ui/embedsound/StoredSounds.h"
#include "ui/embedsound/EmbedSound.h"

#include "sound/tests/DiskCapture.h"
#include "sound/tests/RecordingPlayer.h"
#include "sound/tests/WaveFiles.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>

#include <gtest/gtest.h>

namespace embedsound {
namespace {

using sound::testing::kAudible;
using sound::testing::loudStretches;

// The uint8_t casts keep a byte of 0x80 or more from being sign-extended, and the last byte is
// widened before its shift so that it cannot run into an int's sign bit. Bytes 4D 3A 00 00 give
// 0x3A4D, or 14925. The caller makes sure that at + 3 lies inside the array.
std::uint32_t littleEndian32(const QByteArray& a, int at) {
    return std::uint8_t(a[at]) | std::uint8_t(a[at + 1]) << 8 | std::uint8_t(a[at + 2]) << 16 |
           std::uint32_t(std::uint8_t(a[at + 3])) << 24;
}

TEST(StoredSounds, EachHoldsOnlySndFileAndMemWavWithTheFileAndATrailingZero) {
    const struct {
        int index;
        const char* sndFile;
        // Counts the trailing zero too: 16809 elements are a file of 16808 bytes.
        int elements;
        std::uint32_t rate;
    } cases[] = {{kLevelCompleteSound, "../assets/sounds/skupio.wav", 16809, 14925},
                 {kCrashSound, "../assets/sounds/shot8.wav", 6877, 22050}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const PropBag bag = storedBag(c.index);
        QStringList keys = bag.keys();
        // Sorted so that the comparison depends on which names are stored, not on their order; a
        // stored LoopSnd, SyncSnd or StopSnd would fail it.
        keys.sort();
        EXPECT_EQ(keys, (QStringList{QStringLiteral("MemWav"), QStringLiteral("SndFile")}));
        EXPECT_EQ(bag.ReadProperty(QStringLiteral("SndFile")).toString(), QString::fromLatin1(c.sndFile));
        const QByteArray memWav = bag.ReadProperty(QStringLiteral("MemWav"), 0).toByteArray();
        // Stops here on a wrong size, since the checks below read at fixed offsets.
        ASSERT_EQ(memWav.size(), c.elements);
        EXPECT_EQ(memWav.back(), '\0');
        EXPECT_TRUE(memWav.startsWith("RIFF"));
        // A RIFF size field leaves out its own first eight bytes: 16800 + 8 = 16808 for the first
        // sound.
        EXPECT_EQ(littleEndian32(memWav, 4) + 8, std::uint32_t(c.elements - 1)); // the file ends before the 0
        EXPECT_EQ(littleEndian32(memWav, 24), c.rate);

        // Declared before the control, so it outlives the control that points to it.
        sound::testing::RecordingPlayer player;
        EmbedSound control(nullptr, &player);
        control.UserControl_ReadProperties(bag);
        // The bag holds none of these three, so they show what a control takes for a property that
        // is absent.
        EXPECT_FALSE(control.LoopSnd());
        EXPECT_FALSE(control.SyncSnd());
        EXPECT_TRUE(control.StopSnd());
    }
}

class StoredSoundsPlaying : public sound::testing::DiskCapture {
  protected:
    // The main window's two controls, loaded from the binary in run mode.
    void SetUp() override {
        DiskCapture::SetUp();
        for (int i = 0; i < 2; ++i) {
            EmbedSound1[i] = std::make_unique<EmbedSound>();
            // Stored bags are numbered from 1, the array from 0.
            EmbedSound1[i]->UserControl_ReadProperties(storedBag(i + 1));
        }
    }
    void TearDown() override {
        // The controls go before the base class takes down what they play through.
        for (auto& control : EmbedSound1)
            control.reset();
        DiskCapture::TearDown();
    }
    // n = 1 level complete, 2 crash, as the game asks for them.
    void PlayEffect(int n) { EmbedSound1[n - 1]->PlaySound(); }

    std::unique_ptr<EmbedSound> EmbedSound1[2];
};

TEST_F(StoredSoundsPlaying, PlayEffect1PlaysTheLevelCompleteSoundOnceThenSilence) {
    const double mark = capturedSeconds();
    PlayEffect(1);
    // The sound lasts 1.123 s; the extra 0.4 s records the silence checked at the end.
    waitForOutput(mark, 1.123 + 0.4);
    const auto windows = capture();
    const auto stretches = loudStretches(windows, kAudible);
    // A repeat would show as a second stretch.
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_NEAR(stretches[0].windows(), windowsOf(1.123), 3);
    // The second loud window is measured because the sound may begin partway through the first.
    EXPECT_GT(windows[stretches[0].first + 1].rms, 0.1); // it starts at full strength
    EXPECT_GE(static_cast<int>(windows.size()) - 1 - stretches[0].last, windowsOf(0.2));
}

TEST_F(StoredSoundsPlaying, TheCrashSoundCutsOffTheLevelCompleteSound) {
    double mark = capturedSeconds();
    PlayEffect(1);
    waitForOutput(mark, 0.3);
    PlayEffect(2);
    // Marked again after the request, so the wait covers the whole crash sound of about 0.31 s,
    // however long the first wait took.
    mark = capturedSeconds();
    waitForOutput(mark, 0.31 + 0.3);
    // Cut off at 0.3 s, the two together last about 0.61 s, under the limit of 0.923 s. Played one
    // after the other they would last about 1.43 s, and mixed at least 1.123 s.
    const auto windows = capture();
    const auto stretches = loudStretches(windows, kAudible);
    ASSERT_FALSE(stretches.empty());
    // From the first sound's start to the crash sound's end: shorter than the first alone.
    EXPECT_LT(stretches.back().last - stretches.front().first + 1, windowsOf(1.123) - windowsOf(0.2));
}

TEST_F(StoredSoundsPlaying, AStopOfEitherControlSilencesTheOthersSound) {
    PlayEffect(1);
    // Without this the last check would also pass if nothing had ever played.
    ASSERT_TRUE(layer().isPlaying(sound::Channel::Effects));
    EmbedSound1[1]->StopSound();
    EXPECT_FALSE(layer().isPlaying(sound::Channel::Effects));
}

// A control whose StopSnd is False asks not to interrupt: while the other's sound plays its
// request is dropped, and PlaySound still reports it handed over.
TEST_F(StoredSoundsPlaying, AControlThatMayNotInterruptIsDroppedAndStillReturnsTrue) {
    EmbedSound polite;
    PropBag bag;
    bag.WriteProperty(QStringLiteral("MemWav"),
                      sound::testing::withTrailingZero(sound::testing::toneFile(22050, 2000, 0.2)), 0);
    polite.UserControl_ReadProperties(bag);
    // Set after the properties are read, because reading a bag without StopSnd leaves it True.
    polite.setStopSnd(false);
    const double mark = capturedSeconds();
    PlayEffect(1);
    waitForOutput(mark, 0.1);
    EXPECT_TRUE(polite.PlaySound());
    // Still counted from the first request, so a tone that was merely queued would be caught: it
    // would end near 1.323 s. One that interrupted would end the sound near 0.3 s.
    waitForOutput(mark, 1.123 + 0.3);
    const auto windows = capture();
    const auto stretches = loudStretches(windows, kAudible);
    ASSERT_FALSE(stretches.empty());
    // The level-complete sound played out in full and nothing followed it.
    EXPECT_NEAR(stretches.back().last - stretches.front().first + 1, windowsOf(1.123), 3);
}

// No device at all: nothing is heard, nothing is said, and the controls still report their
// requests as handed over.
TEST(StoredSoundsWithoutDevice, TheGamePlaysOnInSilence) {
    sound::SoundLayer& layer = sound::SoundLayer::instance();
    // Closed first, because the driver's name is read when audio is opened again.
    layer.close();
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    layer.open();
    // Waits for the attempt to open to end; before that, a closed layer would prove nothing.
    ASSERT_TRUE(layer.settle(sound::testing::kSettle));
    ASSERT_FALSE(layer.isOpen());

    EmbedSound control;
    control.UserControl_ReadProperties(storedBag(kLevelCompleteSound));
    EXPECT_TRUE(control.PlaySound());
    control.setSyncSnd(true);
    EXPECT_TRUE(control.PlaySound()); // returns: there is no sound to wait for
    EXPECT_FALSE(layer.isPlaying(sound::Channel::Effects));
    EXPECT_FALSE(control.StopSound());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && qobject_cast<QMessageBox*>(w)) << "a message was shown";
    layer.close();
    EXPECT_TRUE(layer.settle(sound::testing::kSettle));
}

// The design-time tool, run as the build runs it.
class EmbedTool : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    int run(const QStringList& args) {
        QProcess tool;
        // Lets the tests pass bare file names, which SndFile then keeps without the temporary
        // path.
        tool.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Needs no display, and makes the tool print its message boxes even without --print
        // instead of waiting for a click.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(GLIM_EMBED_TOOL), args);
        EXPECT_TRUE(tool.waitForFinished(60000));
        out = QString::fromLocal8Bit(tool.readAllStandardOutput());
        err = QString::fromLocal8Bit(tool.readAllStandardError());
        // -1 stands for a crash, apart from the tool's own codes 0, 1 and 2.
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }

    QTemporaryDir dir;
    QString out;
    QString err;
};

TEST_F(EmbedTool, SavesAControlWithOnlySndFileAndMemWavAndPrintsItsMessage) {
    const QByteArray wav = sound::testing::toneFile(11025, 440, 0.2);
    QFile file(dir.filePath(QStringLiteral("beep.wav")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wav);
    // Closing flushes the bytes before the other process reads them.
    file.close();

    ASSERT_EQ(run({QStringLiteral("--print"), QStringLiteral("out.bag"), QStringLiteral("beep.wav")}), 0)
        << qPrintable(err);
    // The tool sends a message without an icon to standard output, with its line ends turned into
    // plain newlines.
    EXPECT_EQ(out, QStringLiteral("File beep.wav was successfully embed.\nFile Size : 2 Kb.\n"));
    QFile saved(dir.filePath(QStringLiteral("out.bag")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    bool ok = false;
    const PropBag bag = PropBag::fromBytes(saved.readAll(), &ok);
    ASSERT_TRUE(ok);
    QStringList keys = bag.keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("MemWav"), QStringLiteral("SndFile")}));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("SndFile")).toString(), QStringLiteral("beep.wav"));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("MemWav")).toByteArray(),
              sound::testing::withTrailingZero(wav));
}

TEST_F(EmbedTool, AFileThatCannotBeEmbeddedFailsTheToolAndWritesNothing) {
    // MemWav never changes for a missing file, so the tool returns 1 before it opens its output.
    EXPECT_EQ(run({QStringLiteral("out.bag"), QStringLiteral("missing.wav")}), 1);
    // The box's title and text, joined by the tool with a colon and sent to standard error because
    // the box has an icon.
    EXPECT_TRUE(err.contains(QStringLiteral("EmbedSound Error: An error occured.\n"))) << qPrintable(err);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.bag"))));
}

} // namespace
} // namespace embedsound
