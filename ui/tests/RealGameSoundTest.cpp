// A real lost game heard through SDL's disk audio driver: the crash sound is in the capture, once,
// between Continue and the moment the table showed.
#include "ui/tests/RealGame.h"
#include "ui/tests/RealGameAudio.h"

#include <QFileInfo>

#include <chrono>

namespace ui::test {
namespace {

using namespace std::chrono_literals;

// What the sound layer asks of the device (sound/SoundLayer.cpp): 22 050 Hz, one channel, signed
// 16-bit samples; the disk driver takes that format as it is and writes it raw, in real time.
inline constexpr int kRate = 22050;
inline constexpr int kChannels = 1;
inline constexpr double kBytesPerSecond = kRate * kChannels * 2.0;

// Resampling from the files' rates to the device's barely moves where a sound starts and ends or
// how loud it gets; these allow for that and nothing more.
inline constexpr double kLengthSlack = 0.02; // seconds
inline constexpr double kPeakSlack = 0.1;    // of the file's own peak
// The loss is seen on the screen after the sound was started: by then the driver has written up
// to the device's buffer and the file's own buffer less than the sound's true place.
inline constexpr double kSeenSlack = 0.5; // seconds

bool sameSound(const Burst& heard, const Burst& file) {
    return std::abs(heard.seconds - file.seconds) <= kLengthSlack &&
           std::abs(heard.peak - file.peak) <= file.peak * kPeakSlack;
}

// The one burst a sound file holds.
std::optional<Burst> soundOf(const QString& name) {
    const auto wave = readWave8Mono(QStringLiteral(GLIM_SOUNDS_DIR "/") + name);
    if (!wave)
        return std::nullopt;
    const auto found = bursts(*wave);
    return found.size() == 1 ? std::optional(found.front()) : std::nullopt;
}

TEST_F(RealGame, LostGamePlaysTheCrashSoundOnceIntoTheDiskCapture) {
    const auto crash = soundOf(QStringLiteral("shot8.wav"));
    const auto levelComplete = soundOf(QStringLiteral("skupio.wav"));
    ASSERT_TRUE(crash && levelComplete) << "the game's two WAV files";
    // The crash sound is soft: about a fifth of full scale at most, which tells it from the bell.
    ASSERT_LT(crash->peak, 0.25);
    ASSERT_GT(levelComplete->peak, 0.5);

    const QString capture = filePath(QStringLiteral("capture.raw"));
    ASSERT_NO_FATAL_FAILURE(startGame({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture}));
    const auto captured = [&capture] { return QFileInfo(capture).size() / kBytesPerSecond; };
    // The window opens the device as it loads; from then on the driver writes, silence included.
    ASSERT_TRUE(waitUntil([&] { return captured() > 0; }, 30s)) << "the disk driver wrote nothing";
    const double continued = captured();
    ASSERT_NO_FATAL_FAILURE(playUntilLost());
    const double seen = captured();
    // A second more, so that the whole crash sound is in the file, then Exit closes the device.
    ASSERT_TRUE(waitUntil([&] { return captured() > seen + 1.0; }, 60s)) << "the disk driver stopped";
    ASSERT_NO_FATAL_FAILURE(exitGame());

    const auto heard = readCapture16(capture, kRate, kChannels);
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
