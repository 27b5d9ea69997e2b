// A real lost game heard through SDL's disk audio driver: the crash sound is in the capture, once,
// between Continue and the moment the table showed.
#include "tests/support/realgame/GameOnServer.h"
#include "tests/support/realgame/SoundCapture.h"

#include <QFileInfo>

#include <chrono>

namespace ui::test {
namespace {

using namespace ::test_support;
using RealGame = GameOnServer;

using namespace std::chrono_literals;

// The loss is seen on the screen after the sound was started: by then the driver has written up
// to the device's buffer and the file's own buffer less than the sound's true place.
inline constexpr double kSeenSlack = 0.5; // seconds

TEST_F(RealGame, LostGamePlaysTheCrashSoundOnceIntoTheDiskCapture) {
    const auto crash = soundOf(QStringLiteral("shot8.wav"));
    const auto levelComplete = soundOf(QStringLiteral("skupio.wav"));
    ASSERT_TRUE(crash && levelComplete) << "the game's two WAV files";
    // The crash sound is soft: about a fifth of full scale at most, which tells it from the bell.
    ASSERT_LT(crash->peak, 0.25);
    ASSERT_GT(levelComplete->peak, 0.5);

    const QString capture = filePath(QStringLiteral("capture.raw"));
    ASSERT_NO_FATAL_FAILURE(startGame({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture}));
    const auto captured = [&capture] { return QFileInfo(capture).size() / kCapturedBytesPerSecond; };
    // The window opens the device as it loads; from then on the driver writes, silence included.
    ASSERT_TRUE(waitUntil([&] { return captured() > 0; }, kGenerousWait)) << "the disk driver wrote nothing";
    const double continued = captured();
    ASSERT_NO_FATAL_FAILURE(playUntilLost());
    const double seen = captured();
    // A second more, so that the whole crash sound is in the file, then Exit closes the device.
    ASSERT_TRUE(waitUntil([&] { return captured() > seen + 1.0; }, 60s)) << "the disk driver stopped";
    ASSERT_NO_FATAL_FAILURE(exitGame());

    const auto heard = readCapture16(capture, kDeviceRate, kDeviceChannels);
    ASSERT_TRUE(heard) << "not a capture of one mono sound";
    const auto found = bursts(*heard);
    ASSERT_FALSE(found.empty()) << "the capture is silent";

    const Burst& last = found.back();
    EXPECT_TRUE(sameSound(last, *crash)) << "last sound " << last << ", crash " << *crash;
    EXPECT_GE(last.start, continued) << "the crash sound played before the level started";
    EXPECT_LE(last.start, seen + kSeenSlack) << "the crash sound came after the table showed";
    // Anything before it is the level-complete sound of a level won by chance, once per win.
    EXPECT_LE(static_cast<int>(found.size()) - 1, levelsContinued());
    for (std::size_t i = 0; i + 1 < found.size(); ++i)
        EXPECT_TRUE(sameSound(found[i], *levelComplete))
            << "sound " << found[i] << " is neither; level complete " << *levelComplete;
}

} // namespace
} // namespace ui::test
