// A pause on the real binary under openbox, by every way in (P, Pause, Escape, another window made
// active) with every way out (P, Pause, Enter, Space): the sign shows over the playfield, the playfield
// stands still and no frame is drawn while paused, and after going on the level plays again.
#include "tests/support/realgame/GameOnServer.h"

#include <QDir>

#include <chrono>
#include <string>
#include <tuple>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;

inline constexpr auto kAnswer = kGenerousWait;
// Long enough for a dozen frames of 19 ms, had the level gone on.
inline constexpr auto kStillFor = 400ms;

inline constexpr QRect kPlayfield{7, 7, 487, 372}; // on the 640 x 480 screen
// The sign, 300 x 41, centred on the playfield: pale yellow with navy letters and frame.
inline constexpr QRect kSign{kPlayfield.x() + (487 - 300) / 2, kPlayfield.y() + (372 - 41) / 2, 300, 41};
const QRgb kSignBackground = qRgb(255, 255, 192);

bool signShown(const QImage& shot) {
    // Inside its 2-pixel frame the sign is mostly its background, with some navy letters.
    const QRect inside = kSign.adjusted(3, 3, -3, -3);
    const int navy =
        pixelsWhere(shot, inside, [](QRgb p) { return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) > 90; });
    return medianColour(shot, inside) == kSignBackground && navy > 50;
}

bool samePlayfield(const QImage& a, const QImage& b) {
    return a.copy(kPlayfield) == b.copy(kPlayfield);
}

struct WayIn {
    const char* name;
    const char* key; // xdotool's name of the key that pauses; nullptr: another window made active
};

struct WayOut {
    const char* name;
    const char* key; // xdotool's name of the key that goes on
};

const WayIn kWaysIn[] = {
    {"P", "p"},
    {"Pause", "Pause"},
    {"Escape", "Escape"},
    {"AnotherWindow", nullptr},
};

const WayOut kWaysOut[] = {
    {"P", "p"},
    {"Pause", "Pause"},
    {"Enter", "Return"},
    {"Space", "space"},
};

void PrintTo(const WayIn& in, std::ostream* os) {
    *os << in.name;
}

void PrintTo(const WayOut& out, std::ostream* os) {
    *os << out.name;
}

using PauseCase = std::tuple<WayIn, WayOut>;

std::string caseName(const ::testing::TestParamInfo<PauseCase>& info) {
    return std::string(std::get<0>(info.param).name) + "Then" + std::get<1>(info.param).name;
}

class RealPause : public GameOnServer, public ::testing::WithParamInterface<PauseCase> {
  protected:
    void saveShot(const QImage& shot, const char* what) {
        if (const QByteArray dir = qgetenv("GLIM_TEST_SHOTS"); !dir.isEmpty())
            shot.save(QDir(QString::fromLocal8Bit(dir))
                          .filePath(QStringLiteral("pause-%1-%2.png")
                                        .arg(QString::fromStdString(caseName({GetParam(), 0})), what)));
    }
    // Waits until the game has drawn frames beyond the ones logged so far. Few: a level left to
    // itself can be lost from its 72nd frame on.
    bool framesGoOn(qsizetype frames = 5) {
        const qsizetype from = framesLogged();
        return waitUntil([&] { return framesLogged() >= from + frames; }, kAnswer);
    }
};

TEST_P(RealPause, TheSignShowsThePlayfieldStandsStillAndThePlayGoesOn) {
    const auto& [in, out] = GetParam();
    ASSERT_NO_FATAL_FAILURE(startGame());
    const QString main = mainWindow();
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == main; }, kAnswer)) << "the game never became active";
    // The focus starts on Continue: Enter starts the level by keys alone, and the pointer stays
    // off the playfield.
    xdotool({"key", "Return"});
    ASSERT_TRUE(framesGoOn()) << "no level on Enter";
    // Tab walks the focus from the playfield to a button, where Enter or Space would press it:
    // going on from the pause must not.
    xdotool({"key", "Tab"});
    const QImage playing = screen();
    EXPECT_FALSE(signShown(playing)) << "the pause sign shows during play";

    if (in.key) {
        xdotool({"key", in.key});
    } else {
        // Beside the playfield, on the cyan; openbox makes it the active window.
        ASSERT_NO_FATAL_FAILURE(
            startOther(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("+520+400"),
                                                    QStringLiteral("another program")}));
        ASSERT_TRUE(waitUntil([&] { return !activeWindow().isEmpty() && activeWindow() != main; }, kAnswer))
            << "the other program never became active";
    }
    QImage first;
    ASSERT_TRUE(waitUntil(
        [&] {
            first = screen();
            return signShown(first);
        },
        kAnswer))
        << "no pause sign";
    saveShot(first, "paused");
    // The sign is up once the pause is taken; no frame comes after it, and the playfield, sign
    // included, stays as it is.
    const qsizetype frames = framesLogged();
    pause(kStillFor);
    const QImage second = screen();
    EXPECT_EQ(framesLogged(), frames) << "frames drawn while paused";
    EXPECT_TRUE(samePlayfield(first, second)) << "the playfield changed while paused";

    if (!in.key) {
        // Back to the game: still paused until the player goes on.
        xdotool({"windowactivate", "--sync", main});
        ASSERT_TRUE(waitUntil([&] { return activeWindow() == main; }, kAnswer)) << "the game never came back";
        pause(kStillFor);
        const QImage back = screen();
        saveShot(back, "back");
        EXPECT_EQ(framesLogged(), frames) << "frames drawn after the game came back";
        EXPECT_TRUE(signShown(back)) << "the sign went away as the game came back";
        EXPECT_TRUE(samePlayfield(first, back)) << "the playfield changed as the game came back";
    }

    xdotool({"key", out.key});
    ASSERT_TRUE(framesGoOn()) << "the level did not go on after " << out.key;
    QImage going;
    EXPECT_TRUE(waitUntil(
        [&] {
            going = screen();
            return !signShown(going) && !samePlayfield(first, going);
        },
        kAnswer))
        << "the playfield stood still or the sign stayed after " << out.key;
    saveShot(going, "going-on");
    // Enter and Space went on from the pause and pressed no button: the level still runs.
    EXPECT_TRUE(framesGoOn()) << "the level stopped after going on";
    EXPECT_TRUE(gameRunning());
    ASSERT_NO_FATAL_FAILURE(exitGame());
}

INSTANTIATE_TEST_SUITE_P(Cases, RealPause,
                         ::testing::Combine(::testing::ValuesIn(kWaysIn), ::testing::ValuesIn(kWaysOut)),
                         caseName);

} // namespace
} // namespace ui::test
