// A whole game on the real binary beside a sound device that hangs: a sound server that never
// answers, a FIFO that nobody opens, a FIFO whose reader stops once the game has written. On Xorg,
// whose mode the game switches: Continue, a won level, a lost game, a name typed, OK and Exit, with
// the frames at their 19 ms all along, every press answered at once, Exit within a second and the
// desktop's mode back.
#include "tests/support/realgame/SteeredGame.h"

#include "tests/support/StuckSoundDevices.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XrandrQuery.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Generous limits; none of them is what the test measures.
inline constexpr auto kLostWithin = 180s;
inline constexpr auto kAnswer = kGenerousWait;
// What the test measures. A frame takes 19 ms and the game logs the millisecond it began; the
// longest gap leaves room for a loaded machine, and a device that holds the drawing thread holds
// it for good (or for a sound's length at least).
inline constexpr int kFrameMs = 19;
inline constexpr int kMedianSlackMs = 2;
inline constexpr int kLongestGapMs = 500;
inline constexpr auto kExitWithin = 1s;
// Continue and OK are answered at once; this leaves room for a loaded machine and xdotool, and is
// far below the half minute a sound server's client waits for its answer.
inline constexpr auto kAnswerWithin = 5s;

enum class Device { SilentServer, UnopenedFifo, StalledFifo };

struct StuckSoundCase {
    const char* name;
    Device device;
};

void PrintTo(const StuckSoundCase& c, std::ostream* os) {
    *os << c.name;
}

const StuckSoundCase kCases[] = {
    {"SoundServerNeverAnswers", Device::SilentServer},
    {"FifoNobodyOpens", Device::UnopenedFifo},
    {"FifoReaderStopsAfterTheOpen", Device::StalledFifo},
};

// The spacing of frames within each level, from the glim.frame lines ("frame <ms>"); a level ends
// at any line of glim.sight that is not a frame (Continue shown or hidden, the table shown).
std::vector<int> frameSpacings(const QByteArray& log) {
    std::vector<int> spacings;
    std::optional<int> previous;
    for (const QByteArray& line : log.split('\n')) {
        if (line.startsWith("glim.frame frame ")) {
            bool ok = false;
            const int at = line.mid(17).trimmed().toInt(&ok);
            if (ok && previous)
                spacings.push_back(at - *previous);
            previous = ok ? std::optional(at) : std::nullopt;
        } else if (line.startsWith("glim.sight ") && !line.startsWith("glim.sight ship ")) {
            previous.reset();
        }
    }
    return spacings;
}

std::map<std::string, std::string>
deviceEnvironment(const StuckSoundCase& c, const std::string& folder,
                  std::unique_ptr<test_support::SilentSoundServer>& server,
                  std::unique_ptr<test_support::UnopenedSoundFifo>& fifo,
                  std::unique_ptr<test_support::StalledSoundDevice>& stalled) {
    switch (c.device) {
    case Device::SilentServer:
        server = std::make_unique<test_support::SilentSoundServer>(folder);
        return server->isListening() ? server->environment() : std::map<std::string, std::string>{};
    case Device::UnopenedFifo:
        fifo = std::make_unique<test_support::UnopenedSoundFifo>(folder);
        return fifo->isMade() ? fifo->environment() : std::map<std::string, std::string>{};
    case Device::StalledFifo:
        stalled = std::make_unique<test_support::StalledSoundDevice>(folder);
        return stalled->isOpen() ? stalled->environment() : std::map<std::string, std::string>{};
    }
    return {};
}

class StuckSoundGame : public SteeredGame, public ::testing::WithParamInterface<StuckSoundCase> {
  protected:
    StuckSoundGame() { runOn(Server::XorgDummy); }

    bool screenShows(int width, int height, std::chrono::milliseconds within) {
        return waitUntil(
            [&] {
                return test_support::shows(test_support::queryXrandr(displayName().toStdString()), width,
                                           height);
            },
            within);
    }

    // Lets the level run until the game is lost; a level won by chance is continued with Enter.
    bool playUntilTableShown() {
        bool shown = false;
        // pause() is the poll's pause; a game that ended shows no table.
        test_support::waitUntil(
            [&] {
                if (!gameRunning())
                    return true;
                pause(1ms);
                for (const QByteArray& line : newSightLines()) {
                    if (line == "table shown")
                        return shown = true;
                    if (line == "continue shown")
                        xdotool({"key", "Return"});
                }
                return false;
            },
            kLostWithin, "the high-score table", 0ms);
        return shown;
    }
};

TEST_P(StuckSoundGame, AWholeGamePlaysAtFrameSpeedAndExitEndsWithinASecondWithTheModeBack) {
    QTemporaryDir deviceFolder;
    ASSERT_TRUE(deviceFolder.isValid());
    std::unique_ptr<test_support::SilentSoundServer> server;
    std::unique_ptr<test_support::UnopenedSoundFifo> fifo;
    std::unique_ptr<test_support::StalledSoundDevice> stalled;
    const auto device =
        deviceEnvironment(GetParam(), deviceFolder.path().toStdString(), server, fifo, stalled);
    ASSERT_FALSE(device.empty()) << "the stand-in device could not be made";
    QStringList environment{"QT_LOGGING_RULES=glim.frame.debug=true;glim.sight.debug=true"};
    for (const auto& [name, value] : device)
        environment << QString::fromStdString(name + "=" + value);

    ASSERT_NO_FATAL_FAILURE(startGame(environment));
    ASSERT_TRUE(screenShows(640, 480, kAnswer)) << "the game did not switch the screen";
    if (stalled)
        ASSERT_TRUE(stalled->stallOnceWritten(kAnswer)) << "the sound device never wrote, or never stalled";

    // How long the game took to answer each press, from xdotool's start.
    std::vector<std::chrono::milliseconds> answers;
    const auto answered = [&answers](Clock::time_point since) {
        answers.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since));
    };

    // Continue (Enter, which it has the focus for), and the first level of "Mixed" is won.
    auto pressed = Clock::now();
    xdotool({"key", "Return"});
    ASSERT_TRUE(nextFrame(kSightLevelStarts)) << "no level on Continue";
    answered(pressed);
    const WonLevel won = winDigitsLevel(kSightLevelWithin, kSightGames);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(won.won) << "no level won within " << kSightLevelWithin.count() << " s";

    // The next level is left to itself until the game is lost; a name goes into the table.
    pause(500ms);
    (void)newSightLines();
    pressed = Clock::now();
    xdotool({"key", "Return"});
    ASSERT_TRUE(nextFrame(kSightLevelStarts)) << "no level on Continue after the won level";
    answered(pressed);
    ASSERT_TRUE(playUntilTableShown()) << "no lost game within " << kLostWithin.count() << " s";
    xdotool({"type", "--delay", "40", "Stuck"});
    pressed = Clock::now();
    click(kOkCentre);
    ASSERT_TRUE(waitUntil([this] { return highScoreFile().startsWith("Stuck\r\n"); }, kAnswer))
        << "OK did not save the typed name; the file:\n"
        << highScoreFile().toStdString();
    answered(pressed);

    const auto took = exitGame();
    ASSERT_FALSE(HasFailure());
    EXPECT_LT(took, kExitWithin) << "Exit took " << took.count() << " ms";
    const auto after = test_support::queryXrandr(displayName().toStdString());
    EXPECT_TRUE(test_support::shows(after, 1024, 768)) << "the desktop's mode is not back";

    std::vector<int> spacings = frameSpacings(log());
    ASSERT_GT(spacings.size(), 100u) << "too few frames to tell";
    std::sort(spacings.begin(), spacings.end());
    const int median = spacings[spacings.size() / 2];
    const int longest = spacings.back();
    std::cout << GetParam().name << ": " << spacings.size() + 1 << " frames, spacing median " << median
              << " ms, max " << longest << " ms; Exit took " << took.count() << " ms; Continue, Continue, OK "
              << "answered in " << answers[0].count() << ", " << answers[1].count() << ", "
              << answers[2].count() << " ms\n";
    for (const auto answer : answers)
        EXPECT_LT(answer, kAnswerWithin);
    EXPECT_GE(median, kFrameMs);
    EXPECT_LE(median, kFrameMs + kMedianSlackMs);
    EXPECT_LT(longest, kLongestGapMs);
}

INSTANTIATE_TEST_SUITE_P(SoundDevice, StuckSoundGame, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ui::test
