// The real game in Czech: the start screen under LANG=cs_CZ.UTF-8 shows other captions than in
// English where a caption stands and the same pixels elsewhere; a name typed with Czech letters is
// kept in "Glim.nrz" in Windows-1250 and shown again by the next start.
#include "tests/support/realgame/GameOnServer.h"

#include <QDir>
#include <QRegularExpression>
#include <QThread>

#include <chrono>
#include <iostream>
#include <vector>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;

struct Area {
    const char* what;
    QRect place; // on the 640 x 480 screen
};

// Where the start screen shows a caption: the playfield at (7, 7) holds Continue; a frame's
// caption stands in its top rows.
const Area kCaptions[] = {
    {"Continue", {183, 183, 113, 25}},   {"New Game", {512, 112, 113, 25}}, {"Exit", {512, 144, 113, 25}},
    {"Levels", {512, 200, 113, 18}},     {"Mixed", {528, 232, 81, 23}},     {"Skill", {512, 280, 113, 18}},
    {"Medium", {528, 312, 81, 23}},      {"Remains:", {96, 400, 57, 17}},   {"Score:", {464, 400, 41, 17}},
    {"credit line", {24, 448, 585, 17}},
};
// What no language changes: the logo, the version, the score 0 and the sky away from Continue.
const Area kSame[] = {
    {"logo", {504, 8, 126, 78}},
    {"version", {592, 88, 41, 17}},
    {"score", {512, 400, 121, 17}},
    {"sky", {7, 7, 487, 150}},
};

class RealGameInCzech : public GameOnServer {
  protected:
    QImage startScreenIn(const QStringList& environment, const QString& file) {
        startGame(environment);
        if (HasFatalFailure())
            return {};
        pause(1500ms); // the captions settle after the window shows
        const QImage shot = screen();
        // Kept beside the test program for a person to look at.
        const QString path = QDir::current().filePath(file);
        shot.save(path);
        std::cout << "start screen: " << path.toStdString() << '\n';
        exitGame();
        return shot;
    }
};

TEST_F(RealGameInCzech, StartScreenShowsOtherCaptionsThanEnglishAndNothingElseChanges) {
    const QImage english = startScreenIn({QStringLiteral("LANG=C")}, QStringLiteral("start-screen-en.png"));
    ASSERT_FALSE(HasFatalFailure());
    const QImage czech =
        startScreenIn({QStringLiteral("LANG=cs_CZ.UTF-8")}, QStringLiteral("start-screen-cs.png"));
    ASSERT_FALSE(HasFatalFailure());
    for (const Area& area : kCaptions)
        EXPECT_NE(english.copy(area.place), czech.copy(area.place)) << area.what << " reads the same";
    for (const Area& area : kSame)
        EXPECT_EQ(english.copy(area.place), czech.copy(area.place)) << area.what << " changed";
}

// A name box of the panel on the screen: the playfield at (7, 7), the panel at (32, 56) in it, the
// box at (48, 56 + 24k), 265 x 23.
QRect nameBox(int k) {
    return {7 + 32 + 48, 7 + 56 + 56 + 24 * k, 265, 23};
}

// The pixels of the box a letter covers at least half, whatever the letters' colour: the darkest
// green channel in the box is taken as full cover on the panel's green (255).
std::vector<bool> ink(const QImage& shot, int k) {
    const QImage box = shot.copy(nameBox(k));
    int darkest = 255;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            darkest = std::min(darkest, qGreen(box.pixel(x, y)));
    std::vector<bool> covered(box.width() * box.height(), false);
    if (darkest == 255)
        return covered;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            covered[y * box.width() + x] = 2 * (255 - qGreen(box.pixel(x, y))) >= 255 - darkest;
    return covered;
}

qsizetype count(const std::vector<bool>& mask) {
    return std::count(mask.begin(), mask.end(), true);
}

qsizetype differing(const std::vector<bool>& a, const std::vector<bool>& b) {
    qsizetype n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

TEST_F(RealGameInCzech, NameWithCzechLettersIsSavedInWindows1250AndShownAgainAfterARestart) {
    const QStringList czech{QStringLiteral("LANG=cs_CZ.UTF-8")};
    ASSERT_NO_FATAL_FAILURE(startGame(czech));
    ASSERT_NO_FATAL_FAILURE(playUntilLost());
    typeText(QStringLiteral("Žluťoučký kůň"), 80ms);
    pause(500ms);
    // The box with the fewest covered pixels of several looks is the one without the text cursor.
    std::vector<bool> typed;
    for (int look = 0; look < 6; ++look) {
        const std::vector<bool> now = ink(screen(), 0);
        if (typed.empty() || count(now) < count(typed))
            typed = now;
        QThread::msleep(230);
    }
    ASSERT_GT(count(typed), 0) << "the typed name does not show";

    click(kOkCentre);
    ASSERT_TRUE(waitUntil([this] { return !panelShown(); }, kGenerousWait)) << "OK did not close the table";
    const QByteArray saved = highScoreFile();
    const QRegularExpression expected(QRegularExpression::anchoredPattern(
        QStringLiteral("\u008Elu\u009Dou\u00E8k\u00FD k\u00F9\u00F2\r\n \\d+\r\n( \r\n 0\r\n){4}")));
    EXPECT_TRUE(expected.match(QString::fromLatin1(saved)).hasMatch())
        << "saved:\n"
        << saved.toPercentEncoding(" ").toStdString();
    ASSERT_NO_FATAL_FAILURE(exitGame());

    // The next game reads the table at its loss: the name stands at rank 1, or at rank 2 under the
    // new score; either way it is drawn as it was typed.
    ASSERT_NO_FATAL_FAILURE(startGame(czech));
    ASSERT_NO_FATAL_FAILURE(playUntilLost());
    pause(500ms);
    const QImage shown = screen();
    qsizetype best = -1;
    for (int k = 0; k < 2; ++k) {
        const std::vector<bool> now = ink(shown, k);
        if (count(now) == 0)
            continue;
        const qsizetype off = differing(typed, now);
        if (best < 0 || off < best)
            best = off;
    }
    ASSERT_GE(best, 0) << "no name shows at rank 1 or 2";
    std::cout << "the name shown again differs from the typed one in " << best << " of " << count(typed)
              << " pixels\n";
    // Anti-aliasing in the typed blue and the fixed grey may cover an edge pixel differently; a
    // lost caron is more pixels than that.
    EXPECT_LE(best, 2) << "the name shown after the restart differs from the one typed in " << best << " of "
                       << count(typed) << " pixels";
}

} // namespace
} // namespace ui::test
