// The sound turned off on the real binary, heard through SDL's disk driver: with --mute from the
// start or M pressed during a level, a won level writes nothing but silence and does not hold the
// game for the level-complete sound's length; M turns the sound on again and the crash is heard.
// With the sound on all along the same check of silence sees the level-complete sound.
#include "game/TickCount.h"
#include "tests/support/realgame/SoundCapture.h"
#include "tests/support/realgame/SteeredGame.h"

#include <QFileInfo>

#include <chrono>
#include <cmath>
#include <iostream>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;

// Generous: none of these is what the test measures.
inline constexpr auto kLevelWithin = 240s;
inline constexpr auto kLevelStarts = 60s;
inline constexpr auto kAnswer = kGenerousWait;
inline constexpr int kGames = 3;

// The "Sound off" sign on the cyan: dark red letters, right-aligned, in this rectangle of the
// 640 x 480 screen (the scene's origin is the screen's).
inline constexpr QRect kSoundOffSign{544, 424, 89, 17};

int signPixels(const QImage& shot) {
    return pixelsWhere(shot, kSoundOffSign,
                       [](QRgb p) { return qRed(p) > 64 && qGreen(p) < 100 && qBlue(p) < 100; });
}

// Samples of the first `seconds` of the capture that are not silence.
std::size_t soundSamplesBefore(const Samples& heard, double seconds) {
    const auto end = std::min(heard.values.size(), static_cast<std::size_t>(seconds * heard.rate));
    return static_cast<std::size_t>(std::count_if(heard.values.begin(),
                                                  heard.values.begin() + static_cast<std::ptrdiff_t>(end),
                                                  [](float v) { return v != 0.0f; }));
}

// The tick of the last frame before the last "continue shown" of the log: the frame in which the
// level was won. The game's ticks are the steady clock's milliseconds, as game::steadyTickCount()
// reads them in this process too.
std::optional<std::int32_t> lastFrameBeforeContinue(const QByteArray& log) {
    const qsizetype shown = log.lastIndexOf("glim.sight continue shown");
    if (shown < 0)
        return std::nullopt;
    const QByteArray mark = "glim.frame frame ";
    const qsizetype frame = log.lastIndexOf(mark, shown);
    if (frame < 0)
        return std::nullopt;
    const qsizetype end = log.indexOf('\n', frame);
    bool ok = false;
    const int tick = log.mid(frame + mark.size(), end - frame - mark.size()).trimmed().toInt(&ok);
    return ok ? std::optional<std::int32_t>(tick) : std::nullopt;
}

enum class Off { Never, FromTheStart, ByMDuringTheLevel };

struct SoundOffCase {
    const char* name;
    Off off;
};

void PrintTo(const SoundOffCase& c, std::ostream* os) {
    *os << c.name;
}

const SoundOffCase kCases[] = {
    {"MuteFromTheStart", Off::FromTheStart},
    {"MPressedDuringTheLevel", Off::ByMDuringTheLevel},
    {"SoundOnAllAlong", Off::Never},
};

class RealSoundOff : public SteeredGame, public ::testing::WithParamInterface<SoundOffCase> {
  protected:
    bool signShown() { return signPixels(screen()) > 0; }
    double captured(const QString& capture) const {
        return QFileInfo(capture).size() / kCapturedBytesPerSecond;
    }
};

TEST_P(RealSoundOff, AWonLevelIsSilentAndUnheldWhileOffAndMBringsTheSoundBack) {
    const SoundOffCase& c = GetParam();
    const bool off = c.off != Off::Never;
    const auto levelComplete = soundOf(QStringLiteral("skupio.wav"));
    const auto crash = soundOf(QStringLiteral("shot8.wav"));
    ASSERT_TRUE(levelComplete && crash) << "the game's two WAV files";

    const QString capture = filePath(QStringLiteral("capture.raw"));
    ASSERT_NO_FATAL_FAILURE(startGame({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture,
                                       "QT_LOGGING_RULES=glim.frame.debug=true;glim.sight.debug=true"},
                                      c.off == Off::FromTheStart ? QStringList{"--mute"} : QStringList{}));
    // The device is opened once the window has the focus, with the sound off as well.
    ASSERT_TRUE(waitUntil([&] { return captured(capture) > 0; }, kAnswer)) << "the disk driver wrote nothing";
    if (c.off == Off::FromTheStart)
        EXPECT_TRUE(waitUntil([&] { return signShown(); }, kAnswer))
            << "no sign of the sound off after --mute";
    else
        EXPECT_FALSE(signShown()) << "the sound-off sign shows with the sound on";

    // The focus starts on Continue, and the first level of "Mixed" is a digits level.
    xdotool({"key", "Return"});
    ASSERT_TRUE(nextFrame(kLevelStarts)) << "no level on Enter";
    if (c.off == Off::ByMDuringTheLevel) {
        xdotool({"key", "m"});
        ASSERT_TRUE(waitUntil([&] { return signShown(); }, kAnswer)) << "M during the level showed no sign";
    }

    const WonLevel level = winDigitsLevel(kLevelWithin, kGames);
    const std::int32_t seen = game::steadyTickCount();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(level.won) << "no level won within " << kLevelWithin.count() << " s";
    const auto wonIn = lastFrameBeforeContinue(log());
    ASSERT_TRUE(wonIn) << "no frame before Continue came back";
    // From the frame that won to Continue seen here: the level-complete sound's length, were the
    // loop held for it; a frame's work and the log's way here when it is not.
    const double held = game::ticksBetween(*wonIn, seen) / 1000.0;
    std::cout << c.name << ": Continue came " << held << " s after the winning frame; the sound is "
              << levelComplete->seconds << " s long\n";
    const double wonAt = captured(capture);
    // The whole level-complete sound, had it played, is in the file by then.
    ASSERT_TRUE(waitUntil([&] { return captured(capture) > wonAt + levelComplete->seconds + 0.5; }, kAnswer))
        << "the disk driver stopped";

    const double onAt = captured(capture);
    if (off) {
        EXPECT_TRUE(signShown()) << "the sound-off sign went away by itself";
        xdotool({"key", "m"});
        EXPECT_TRUE(waitUntil([&] { return !signShown(); }, kAnswer)) << "M did not turn the sound on again";
    }
    ASSERT_NO_FATAL_FAILURE(playUntilLost());
    const double lostAt = captured(capture);
    ASSERT_TRUE(waitUntil([&] { return captured(capture) > lostAt + 1.0; }, kAnswer))
        << "the disk driver stopped";
    ASSERT_NO_FATAL_FAILURE(exitGame());

    const auto heard = readCapture16(capture, kDeviceRate, kDeviceChannels);
    ASSERT_TRUE(heard) << "not a capture of one mono sound";
    const std::size_t sound = soundSamplesBefore(*heard, onAt);
    const std::vector<Burst> found = bursts(*heard);
    const auto levelCompleteHeard = std::count_if(found.begin(), found.end(), [&](const Burst& b) {
        return b.start < onAt && sameSound(b, *levelComplete);
    });
    if (off) {
        EXPECT_EQ(sound, 0u) << "samples not silent in the first " << onAt << " s, with the sound off";
    } else {
        EXPECT_GT(sound, 0u) << "nothing heard in the first " << onAt << " s, with the sound on";
        EXPECT_GE(levelCompleteHeard, 1) << "no level-complete sound before " << onAt << " s";
    }
    // On or off, the game does not wait for the level-complete sound: Continue comes back at once.
    // The device ends a sound when it has mixed the last of it, up to a buffer before the
    // speaker does: a loop held for the sound would wait a little less than the file's length.
    // Half of it tells a held loop from a frame's work.
    EXPECT_LT(held, levelComplete->seconds / 2) << "the level-complete sound held the game";
    // On again: the lost game's crash sound is in the file after M (or the win).
    const bool crashAfter = std::any_of(found.begin(), found.end(), [&](const Burst& b) {
        return b.start >= onAt && b.start <= lostAt + 0.5 && sameSound(b, *crash);
    });
    EXPECT_TRUE(crashAfter) << "no crash sound between " << onAt << " s and " << lostAt << " s; "
                            << found.size() << " sounds in the capture";
}

INSTANTIATE_TEST_SUITE_P(Cases, RealSoundOff, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SoundOffCase>& info) { return info.param.name; });

} // namespace
} // namespace ui::test
