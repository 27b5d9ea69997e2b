// What the sound layer really plays, heard through SDL's disk driver: once, cut off by a new
// request on its channel and never by one on the other, kept by no-stop, looped until a stop, held
// by a synchronous request; clips and samples; and silence without a device.
#include "sound/SoundLayer.h"
#include "sound/SoundFlags.h"
#include "sound/WaveImage.h"

#include "sound/tests/DiskCapture.h"
#include "sound/tests/WaveFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <numbers>

namespace sound {
namespace {

using testing::kAudible;
using testing::loudStretches;
using testing::toneFile;
using testing::withTrailingZero;

inline constexpr int kRate = 22050;
inline constexpr double kLow = 500;     // Hz: the first sound of a test
inline constexpr double kHigh = 2000;   // Hz: the second one
inline constexpr double kSpeech = 3000; // Hz: a sound on the speech channel beside them

// The flags of the game's requests (the sound controls' stored settings) and of a stop: the
// empty text handed over as an image.
inline constexpr std::uint32_t kAsyncFlags = SND_MEMORY | SND_NODEFAULT | SND_ASYNC;
inline constexpr std::uint32_t kSyncFlags = SND_MEMORY | SND_NODEFAULT;
const QByteArray kEmptyText(1, '\0');

std::span<const std::byte> bytesOf(const QByteArray& a) {
    return std::as_bytes(std::span(a.constData(), static_cast<std::size_t>(a.size())));
}

// A sound as the controls hold theirs: the file and a trailing 0.
struct Held {
    QByteArray image;
    explicit Held(const QByteArray& file) : image(withTrailingZero(file)) {}
    std::span<const std::byte> bytes() const { return bytesOf(image); }
};

// A sine of signed 16-bit samples, as a synthesizer hands its speech over.
std::vector<std::int16_t> toneSamples(int rate, double frequency, double seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(
            std::lround(18000 * std::sin(2 * std::numbers::pi * frequency * double(i) / rate)));
    return samples;
}

int windowsNear(const std::vector<testing::Window>& windows, double frequency) {
    int n = 0;
    for (const auto& w : windows)
        n += w.rms >= testing::kLoud && std::abs(w.frequency - frequency) < frequency * 0.15;
    return n;
}

class SoundLayerTest : public testing::DiskCapture {};

TEST_F(SoundLayerTest, ASoundPlaysOnceAndThenThereIsSilence) {
    const Held sound(toneFile(kRate, kLow, 0.3));
    const double mark = capturedSeconds();
    EXPECT_TRUE(layer().play(Channel::Effects, sound.bytes(), kAsyncFlags));
    waitForOutput(mark, 0.3 + 0.3);
    const auto windows = capture();

    const auto stretches = loudStretches(windows, kAudible);
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_NEAR(stretches[0].windows(), windowsOf(0.3), 2);
    EXPECT_TRUE(near(windows[stretches[0].first + 5].frequency, kLow));
    EXPECT_GE(static_cast<int>(windows.size()) - 1 - stretches[0].last, windowsOf(0.1)); // silence after it
}

// On either channel: the game's sounds, and a newer utterance over an older one.
class SoundLayerChannels : public SoundLayerTest, public ::testing::WithParamInterface<Channel> {};

TEST_P(SoundLayerChannels, ASecondRequestCutsTheFirstOff) {
    const Channel channel = GetParam();
    const Held first(toneFile(kRate, kLow, 2.0));
    const Held second(toneFile(kRate, kHigh, 0.2));
    double mark = capturedSeconds();
    layer().play(channel, first.bytes(), kAsyncFlags);
    waitForOutput(mark, 0.3);
    mark = capturedSeconds();
    layer().play(channel, second.bytes(), kAsyncFlags);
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

TEST_F(SoundLayerTest, NoStopDropsARequestWhileASoundPlays) {
    const Held playing(toneFile(kRate, kLow, 0.5));
    const Held polite(toneFile(kRate, kHigh, 0.2));
    double mark = capturedSeconds();
    layer().play(Channel::Effects, playing.bytes(), kAsyncFlags);
    waitForOutput(mark, 0.1);
    ASSERT_TRUE(layer().isPlaying(Channel::Effects));
    EXPECT_FALSE(layer().play(Channel::Effects, polite.bytes(), kAsyncFlags | SND_NOSTOP)); // dropped
    waitForOutput(mark, 0.5 + 0.3);
    ASSERT_FALSE(layer().isPlaying(Channel::Effects));
    mark = capturedSeconds();
    EXPECT_TRUE(layer().play(Channel::Effects, polite.bytes(), kAsyncFlags | SND_NOSTOP)); // heard now
    waitForOutput(mark, 0.2 + 0.2);
    const auto windows = capture();

    EXPECT_NEAR(windowsNear(windows, kLow), windowsOf(0.5), 2);  // played out in full
    EXPECT_NEAR(windowsNear(windows, kHigh), windowsOf(0.2), 2); // once: the dropped request left nothing
    const auto stretches = loudStretches(windows);
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_TRUE(near(windows[stretches[0].first + 3].frequency, kLow));
    EXPECT_TRUE(near(windows[stretches[1].first + 3].frequency, kHigh));
}

TEST_F(SoundLayerTest, ALoopRepeatsUntilTheEmptyTextStopsIt) {
    const Held sound(toneFile(kRate, kLow, 0.1));
    double mark = capturedSeconds();
    layer().play(Channel::Effects, sound.bytes(), kAsyncFlags | SND_LOOP);
    waitForOutput(mark, 0.6);
    EXPECT_TRUE(layer().isPlaying(Channel::Effects));
    EXPECT_FALSE(layer().play(Channel::Effects, bytesOf(kEmptyText), kAsyncFlags)); // the control's stop
    EXPECT_FALSE(layer().isPlaying(Channel::Effects));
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
        const Held sound(toneFile(kRate, kLow, kLength));
        const double mark = capturedSeconds();
        EXPECT_TRUE(layer().play(Channel::Effects, sound.bytes(), c.sync ? kSyncFlags : kAsyncFlags));
        EXPECT_EQ(layer().isPlaying(Channel::Effects), c.playingOnReturn);
        // The output had to run through the whole sound first. The file trails the mixer by a few
        // of the device's buffers (the one just mixed, the file's own buffer), never by more.
        if (c.sync)
            EXPECT_GE(capturedSeconds() - mark, kLength - 0.3);
        layer().stop(Channel::Effects);
    }
}

// Sound off cuts off what plays, keeps every later request silent (a synchronous one returns at
// once instead of holding the game for the sound's length), and on again plays as before.
TEST_F(SoundLayerTest, SoundOffIsSilentAndHoldsNothingUntilOnAgain) {
    constexpr double kWhileOff = 1000; // Hz: asked for while the sound is off
    const Held cutOff(toneFile(kRate, kLow, 2.0));
    const Held whileOff(toneFile(kRate, kWhileOff, 0.5));
    const Held onAgain(toneFile(kRate, kHigh, 0.3));
    const auto speech = toneSamples(kRate, kSpeech, 2.0);
    const double mark = capturedSeconds();
    EXPECT_TRUE(layer().play(Channel::Effects, cutOff.bytes(), kAsyncFlags));
    EXPECT_TRUE(layer().playSamples(Channel::Speech, speech, kRate));
    waitForOutput(mark, 0.3);

    layer().setSoundOff(true);
    EXPECT_FALSE(layer().isPlaying(Channel::Effects));
    EXPECT_FALSE(layer().isPlaying(Channel::Speech));
    // Held, the call would return only once the output had run through the 0.5 s sound.
    const double beforeSync = capturedSeconds();
    EXPECT_FALSE(layer().play(Channel::Effects, whileOff.bytes(), kSyncFlags));
    EXPECT_LT(capturedSeconds() - beforeSync, 0.4) << "a request while off held the caller";
    EXPECT_FALSE(layer().play(Channel::Effects, bytesOf(toneFile(kRate, kWhileOff, 0.5)), kAsyncFlags));
    EXPECT_FALSE(layer().playSamples(Channel::Speech, toneSamples(kRate, kWhileOff, 0.5), kRate));
    EXPECT_FALSE(layer().isPlaying(Channel::Effects));
    EXPECT_FALSE(layer().isPlaying(Channel::Speech));
    waitForOutput(capturedSeconds(), 0.6);

    layer().setSoundOff(false);
    EXPECT_TRUE(layer().play(Channel::Effects, onAgain.bytes(), kAsyncFlags));
    ASSERT_TRUE(layer().settle(testing::kSettle)); // started on the device
    waitForOutput(capturedSeconds(), 0.3 + 0.3);
    const auto windows = capture();
    // A request let through would sound for half a second; a single window where two of the other
    // tones meet can read near its pitch.
    EXPECT_LT(windowsNear(windows, kWhileOff), windowsOf(0.1)) << "a request while off was played";
    EXPECT_LT(windowsNear(windows, kLow), windowsOf(1.0)) << "the sound went on after the switch";
    EXPECT_LT(windowsNear(windows, kSpeech), windowsOf(1.0)) << "the speech went on after the switch";
    EXPECT_GE(windowsNear(windows, kHigh), windowsOf(0.2));
}

TEST_F(SoundLayerTest, TheEmptyTextWhenNothingPlaysIsSilent) {
    const double mark = capturedSeconds();
    EXPECT_FALSE(layer().play(Channel::Effects, bytesOf(kEmptyText), kAsyncFlags));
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
        ASSERT_TRUE(layer().play(Channel::Effects, bytesOf(loop), kAsyncFlags | SND_LOOP));
        waitForOutput(mark, 0.05);
        EXPECT_FALSE(layer().play(Channel::Effects, bytesOf(c.image), c.flags));
        EXPECT_FALSE(layer().isPlaying(Channel::Effects));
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
    ASSERT_TRUE(layer().play(Channel::Effects, bytesOf(*image), kAsyncFlags));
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
    ASSERT_TRUE(layer().play(Channel::Effects, bytesOf(low), kAsyncFlags));
    waitForOutput(mark, 0.3 + 0.1);
    mark = capturedSeconds();
    ASSERT_TRUE(layer().play(Channel::Effects, bytesOf(high), kAsyncFlags));
    waitForOutput(mark, 0.3 + 0.1);

    ASSERT_TRUE(layer().play(Channel::Effects, bytesOf(low), kAsyncFlags | SND_LOOP));
    for (int i = 0; i < 20; ++i) // more files than are kept
        layer().prepare(bytesOf(toneFile(kRate, 300 + 10 * i, 0.05)));
    EXPECT_TRUE(layer().isPlaying(Channel::Effects));
    mark = capturedSeconds();
    waitForOutput(mark, 0.2);
    EXPECT_TRUE(layer().isPlaying(Channel::Effects));
    layer().stop();
    const auto windows = capture();
    EXPECT_NEAR(windowsNear(windows, kHigh), windowsOf(0.3), 2);
    EXPECT_GE(windowsNear(windows, kLow), windowsOf(0.3) + windowsOf(0.2) - 4);
}

INSTANTIATE_TEST_SUITE_P(Channel, SoundLayerChannels, ::testing::Values(Channel::Effects, Channel::Speech),
                         [](const auto& info) {
                             return std::string(info.param == Channel::Effects ? "Effects" : "Speech");
                         });

// Windows in which two tones sound at once: louder than either alone (their RMS adds up as
// sqrt(2) of one for tones of the same level), and than any window of one tone alone.
int windowsOfBoth(const std::vector<testing::Window>& windows, double alone) {
    return static_cast<int>(std::count_if(windows.begin(), windows.end(),
                                          [&](const testing::Window& w) { return w.rms > alone * 1.25; }));
}

// A request on one channel leaves the other's sound alone: both are heard at once where both
// play, and the first plays to its end.
struct OtherChannelCase {
    const char* name;
    Channel first;               // plays a 1 s tone
    void (*second)(SoundLayer&); // 0.3 s into it
    double together;             // seconds in which both sound
};

void PrintTo(const OtherChannelCase& c, std::ostream* os) {
    *os << c.name;
}

inline constexpr double kToneLevel = 18000.0 / 32768; // toneSamples' amplitude, full scale 1

const OtherChannelCase kOtherChannel[] = {
    {"SpeechOverAGameSound", Channel::Effects,
     [](SoundLayer& l) { l.playSamples(Channel::Speech, toneSamples(kRate, kHigh, 0.3), kRate); }, 0.3},
    {"AGameSoundOverSpeech", Channel::Speech,
     [](SoundLayer& l) { l.playSamples(Channel::Effects, toneSamples(kRate, kHigh, 0.3), kRate); }, 0.3},
    {"TheControlsStopWhileSpeechPlays", Channel::Speech,
     [](SoundLayer& l) { l.play(Channel::Effects, bytesOf(kEmptyText), kAsyncFlags); }, 0},
    {"ASpeechStopWhileAGameSoundPlays", Channel::Effects, [](SoundLayer& l) { l.stop(Channel::Speech); }, 0},
};

class OtherChannel : public SoundLayerTest, public ::testing::WithParamInterface<OtherChannelCase> {};

TEST_P(OtherChannel, LeavesTheSoundThatPlaysAlone) {
    const OtherChannelCase& c = GetParam();
    ASSERT_TRUE(layer().playSamples(c.first, toneSamples(kRate, kLow, 1.0), kRate));
    ASSERT_TRUE(layer().settle(testing::kSettle)); // started on the device
    waitForOutput(capturedSeconds(), 0.3);
    c.second(layer());
    EXPECT_TRUE(layer().isPlaying(c.first));
    ASSERT_TRUE(layer().settle(testing::kSettle));
    waitForOutput(capturedSeconds(), 0.7 + 0.3);
    EXPECT_FALSE(layer().isPlaying(c.first));
    const auto windows = capture();

    const auto stretches = loudStretches(windows);
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_NEAR(stretches[0].windows(), windowsOf(1.0), 3) << "the first sound did not play to its end";
    // Two tones of one level together are louder than either alone: a tone's RMS is its amplitude
    // over sqrt(2), two of them at different pitches add up to its amplitude.
    const double alone = kToneLevel / std::sqrt(2.0);
    const auto both = std::count_if(windows.begin(), windows.end(),
                                    [&](const testing::Window& w) { return w.rms > alone * 1.25; });
    EXPECT_NEAR(static_cast<double>(both), windowsOf(c.together), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherChannel, ::testing::ValuesIn(kOtherChannel),
                         [](const auto& info) { return std::string(info.param.name); });

// The game's clips by their names, and samples such as speech, are heard as long as they last.
struct LengthCase {
    const char* name;
    bool (*play)(SoundLayer&);
    std::chrono::milliseconds (*length)();
};

void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.name;
}

const LengthCase kLengths[] = {
    {"LevelComplete", [](SoundLayer& l) { return l.play(Clip::LevelComplete); },
     [] { return waveLength(clipFile(Clip::LevelComplete)); }},
    {"Crash", [](SoundLayer& l) { return l.play(Clip::Crash); },
     [] { return waveLength(clipFile(Clip::Crash)); }},
    {"Samples",
     [](SoundLayer& l) { return l.playSamples(Channel::Speech, toneSamples(kRate, kHigh, 0.4), kRate); },
     [] { return std::chrono::milliseconds(400); }},
};

class PlayedLength : public SoundLayerTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(PlayedLength, IsTheSoundsOwn) {
    const LengthCase& c = GetParam();
    const auto length = c.length();
    ASSERT_GT(length.count(), 100) << "the clip is missing from the module";
    const double seconds = length.count() / 1000.0;
    ASSERT_TRUE(c.play(layer()));
    // Started on the device by now, however late the sound thread came to it: what follows holds
    // the whole sound.
    ASSERT_TRUE(layer().settle(testing::kSettle));
    waitForOutput(capturedSeconds(), seconds + 0.3);
    const auto windows = capture();
    const auto stretches = loudStretches(windows, kAudible);
    ASSERT_FALSE(stretches.empty());
    // From the first audible window to the last: a clip's own quiet moments inside it count.
    EXPECT_NEAR(stretches.back().last - stretches.front().first + 1, windowsOf(seconds), 3);
}

INSTANTIATE_TEST_SUITE_P(Sounds, PlayedLength, ::testing::ValuesIn(kLengths),
                         [](const auto& info) { return std::string(info.param.name); });

// Before open() preparing a sound opens nothing: the device is the program's to ask for (main
// asks once a window has the focus); the file is decoded then, and plays as ever.
TEST_F(SoundLayerTest, PreparedSoundsWaitForTheOpen) {
    layer().close();
    ASSERT_TRUE(layer().settle(testing::kSettle));
    const QByteArray low = toneFile(kRate, kLow, 0.3);
    layer().prepare(bytesOf(low));
    ASSERT_TRUE(layer().settle(testing::kSettle));
    EXPECT_FALSE(layer().isOpen()) << "preparing a sound opened the device";
    EXPECT_FALSE(layer().play(Channel::Effects, bytesOf(low), kAsyncFlags)) << "a sound before the open";

    layer().open();
    ASSERT_TRUE(layer().settle(testing::kSettle));
    ASSERT_TRUE(layer().isOpen());
    const double mark = capturedSeconds();
    ASSERT_TRUE(layer().play(Channel::Effects, bytesOf(low), kAsyncFlags));
    waitForOutput(mark, 0.3 + 0.1);
    EXPECT_NEAR(windowsNear(capture(), kLow), windowsOf(0.3), 2);
}

// playsUntil tells when the sound on a channel ends by its length: what the speech waits for so as
// not to talk over the game's sound.
TEST_F(SoundLayerTest, PlaysUntilIsTheEndOfTheSoundThatPlaysThere) {
    using Clock = std::chrono::steady_clock;
    const Held sound(toneFile(kRate, kLow, 0.5));
    const auto before = Clock::now();
    ASSERT_TRUE(layer().play(Channel::Effects, sound.bytes(), kAsyncFlags));
    const auto after = Clock::now();
    const auto until = layer().playsUntil(Channel::Effects);
    EXPECT_GE(until, before + std::chrono::milliseconds(500));
    EXPECT_LE(until, after + std::chrono::milliseconds(500));
    EXPECT_LE(layer().playsUntil(Channel::Speech), Clock::now()) << "nothing plays there";
    layer().stop(Channel::Effects);
    EXPECT_LE(layer().playsUntil(Channel::Effects), Clock::now()) << "stopped";
    ASSERT_TRUE(layer().play(Channel::Effects, sound.bytes(), kAsyncFlags | SND_LOOP));
    EXPECT_EQ(layer().playsUntil(Channel::Effects), Clock::time_point::max()) << "a loop never ends";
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

// No device at all: nothing is heard, and nothing waits.
TEST(SoundLayerWithoutDevice, TheGamePlaysOnInSilence) {
    SoundLayer& layer = SoundLayer::instance();
    layer.close();
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    layer.open();
    ASSERT_TRUE(layer.settle(testing::kSettle));
    EXPECT_FALSE(layer.isOpen());
    EXPECT_FALSE(layer.outputSpec().has_value());

    const QByteArray tone = toneFile(kRate, kLow, 0.2);
    EXPECT_FALSE(layer.play(Channel::Effects, bytesOf(tone), kAsyncFlags));
    EXPECT_FALSE(layer.play(Channel::Effects, bytesOf(tone), kSyncFlags)); // no sound to wait for
    EXPECT_FALSE(layer.playSamples(Channel::Speech, toneSamples(kRate, kLow, 0.2), kRate));
    EXPECT_FALSE(layer.isPlaying(Channel::Effects));
    EXPECT_FALSE(layer.isPlaying(Channel::Speech));
    EXPECT_FALSE(layer.play(Channel::Effects, bytesOf(kEmptyText), kAsyncFlags));
    layer.close();
    EXPECT_TRUE(layer.settle(testing::kSettle));
}

} // namespace
} // namespace sound
