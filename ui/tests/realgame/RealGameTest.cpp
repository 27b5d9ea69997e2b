// A real lost game and "Glim.nrz": the table the game finds (or the file it creates), the name a
// player types into the blue box, and the bytes OK leaves in the file.
#include "tests/support/realgame/GameOnServer.h"

#include <QFile>

#include <QRegularExpression>

#include <chrono>
#include <iostream>
#include <optional>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;

// Five entries of one blank and " 0", each line ended by CR LF: the panel as designed.
const QByteArray kDesigned = QByteArrayLiteral(" \r\n 0\r\n \r\n 0\r\n \r\n 0\r\n \r\n 0\r\n \r\n 0\r\n");

struct LostGameCase {
    const char* label;
    QByteArray before; // "Glim.nrz" when the game starts; null: no file
    QByteArray shown;  // the file while the table is shown, before anyone types
    const char* typed; // what the player types into the focused name box
    int newEntry;      // the box the name goes into, -1 when the score does not enter
    // The file after OK; %N stands for the final score's digits.
    QByteArray afterOk;
};

void PrintTo(const LostGameCase& c, std::ostream* out) {
    *out << c.label;
}

// Scores the game cannot reach while nobody steers; entries 4 and 5 are worth 0 like a final score
// of 0, which takes the rank of the first equal entry and pushes it down.
const QByteArray kSeeded = QByteArrayLiteral("\x8A\xE1rka\r\n 9000\r\n" // Šárka, Windows-1250
                                             "Maximilian Rosenkranz-Berg\r\n 8000\r\n" // 26 characters
                                             "Ode\r\n 7000\r\n"
                                             "Pia\r\n 0\r\n"
                                             "Quinn\r\n 0\r\n");

const QByteArray kOutOfReach = QByteArrayLiteral("Ann\r\n 90000\r\nBen\r\n 80000\r\nCid\r\n 70000\r\n"
                                                 "Dot\r\n 60000\r\nEve\r\n 50000\r\n"
                                                 "an eleventh line\r\n");

const LostGameCase kLostGames[] = {
    {"NoFileGetsTheDesignedFile", QByteArray(), kDesigned, "Ada Lovelace", 0,
     QByteArrayLiteral("Ada Lovelace\r\n %N\r\n \r\n 0\r\n \r\n 0\r\n \r\n 0\r\n \r\n 0\r\n")},
    {"SeededTableEqualEntryMovesDown", kSeeded, kSeeded, "Bo", 3,
     QByteArrayLiteral("\x8A\xE1rka\r\n 9000\r\nMaximilian Rosenkran\r\n 8000\r\nOde\r\n 7000\r\n"
                       "Bo\r\n %N\r\nPia\r\n 0\r\n")},
    // Nothing enters and every box is disabled, so the typing goes nowhere; OK writes the ten lines.
    {"ScoreBelowAllFiveLeavesTheTable", kOutOfReach, kOutOfReach, "Zed", -1,
     QByteArrayLiteral(
         "Ann\r\n 90000\r\nBen\r\n 80000\r\nCid\r\n 70000\r\nDot\r\n 60000\r\nEve\r\n 50000\r\n")},
};

class RealLostGame : public GameOnServer, public ::testing::WithParamInterface<LostGameCase> {};

// Name box k of the shown panel on the screen: the playfield at (7, 7), the panel at (32, 56) in it,
// the box at (48, 56 + 24k) in the panel, 265 x 23.
QRect nameBoxOnScreen(int k) {
    return {7 + 32 + 48, 7 + 56 + 56 + 24 * k, 265, 23};
}

// The colour of a name's letters: the box's darkest pixel, where a stroke covers it whole. Null
// for a box with nothing written in it.
std::optional<QRgb> nameColour(const QImage& shot, int k) {
    const QRgb panel = qRgb(128, 255, 128);
    std::optional<QRgb> darkest;
    const QRect box = nameBoxOnScreen(k);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (const QRgb p = shot.pixel(x, y); p != panel && (!darkest || qGray(p) < qGray(*darkest)))
                darkest = p;
    return darkest;
}

// The bytes as one Latin-1 string, so every byte is one character a pattern can match.
QString bytesAsText(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

TEST_P(RealLostGame, LostGameShowsTheTableFromTheFileAndOkSavesTheTypedNameAtItsRank) {
    const LostGameCase& c = GetParam();
    if (!c.before.isNull()) {
        QFile seed(filePath(QStringLiteral("Glim.nrz")));
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
        ASSERT_EQ(seed.write(c.before), c.before.size());
    }
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(playUntilLost());

    // Read when the table shows: a missing file was created from the panel before the player typed.
    EXPECT_EQ(highScoreFile(), c.shown);

    xdotool({"type", "--delay", "40", QString::fromLatin1(c.typed)});

    // Every name the table shows reads at 4.5 : 1 or better on the panel's green; the names that
    // cannot be edited differ from the one being typed. Regression: they were the style's disabled
    // grey, 1.46 : 1. A loaded machine's game may draw the typed letters a little after xdotool
    // has sent them: the screenshot waits for them.
    QImage shown = screen();
    if (c.newEntry >= 0)
        waitUntil(
            [&] {
                shown = screen();
                return !shown.isNull() && nameColour(shown, c.newEntry) == qRgb(0, 0, 255);
            },
            kGenerousWait);
    std::optional<QRgb> typedColour, fixedColour;
    for (int k = 0; k < 5; ++k) {
        const auto colour = nameColour(shown, k);
        if (!colour)
            continue; // a blank entry
        const double ratio = contrastRatio(*colour, qRgb(128, 255, 128));
        std::cout << c.label << " name " << k + 1 << ": (" << qRed(*colour) << ", " << qGreen(*colour) << ", "
                  << qBlue(*colour) << ") at " << ratio << " : 1\n";
        EXPECT_GE(ratio, 4.5) << "entry " << k + 1;
        (k == c.newEntry ? typedColour : fixedColour) = *colour;
    }
    if (c.newEntry >= 0) {
        ASSERT_TRUE(typedColour.has_value()) << "the typed name does not show";
        EXPECT_EQ(*typedColour, qRgb(0, 0, 255));
    }
    if (typedColour && fixedColour)
        EXPECT_NE(*typedColour, *fixedColour);

    click(kOkCentre);
    // OK saves, then hides the panel and starts a new game.
    ASSERT_TRUE(waitUntil([this] { return !panelShown(); }, kGenerousWait)) << "OK did not close the table";

    const QByteArray saved = highScoreFile();
    QStringList literal = bytesAsText(c.afterOk).split(QStringLiteral("%N"));
    for (QString& part : literal)
        part = QRegularExpression::escape(part);
    const QString pattern = literal.join(QStringLiteral("(\\d+)"));
    const auto match =
        QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(bytesAsText(saved));
    ASSERT_TRUE(match.hasMatch()) << "saved:\n" << saved.toPercentEncoding(" ").toStdString();
    if (c.afterOk.contains("%N") && levelsContinued() == 0)
        EXPECT_EQ(match.captured(1), QStringLiteral("0")) << "no level was won, so the score is 0";

    // The new game plays on Enter: the focus went on from OK to Continue, which the new game shows.
    // Regression: it stayed on the playfield, where Enter does nothing.
    const qsizetype framesBefore = framesLogged();
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitUntil([&] { return framesLogged() > framesBefore + 20; }, 60s))
        << "no new game on Enter after OK";

    ASSERT_NO_FATAL_FAILURE(exitGame());
    EXPECT_EQ(highScoreFile(), saved) << "the file is written only by OK and by a loss that finds none";
}

INSTANTIATE_TEST_SUITE_P(HighScoreFile, RealLostGame, ::testing::ValuesIn(kLostGames),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace ui::test
