// The panel after a lost game and OK, against small files in a temporary directory.
#include "highscores/HighScores.h"

#include "FailingWrite.h"
#include "FakePanel.h"
#include "tests/support/TableFolder.h"

#include <QColor>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace highscores::testing {
namespace {

// Plays the end of a lost game against real files. ShowHighScores fills a FakePanel from the file
// and makes room for the score, typing goes to the focused box, and Command1_Click writes the
// panel's ten texts back, hides the panel and starts the new game. Between the two calls the new
// entry lives only in the panel, so the tests check the file both before and after OK. FileNo is
// passed to both but is set anew from the FileLayer for each open.
const QByteArray kDesigned(" \r\n 0\r\n \r\n 0\r\n \r\n 0\r\n \r\n 0\r\n \r\n 0\r\n");
const QByteArray kTable("Ann\r\n 500\r\nBob\r\n 400\r\nCid\r\n 300\r\nDan\r\n 200\r\nEve\r\n 100\r\n");
// The table as a Linux editor or a line-end converter leaves it, and half converted.
const QByteArray kLf("Ann\n 500\nBob\n 400\nCid\n 300\nDan\n 200\nEve\n 100\n");
// Holds CR LF, LF alone, CR alone and a last line without an end; it must still yield the same ten
// lines as kTable.
const QByteArray kMixed("Ann\r\n 500\nBob\r 400\nCid\r\n 300\r\nDan\n 200\rEve\n 100");

struct LostGame {
    const char* label;
    std::optional<QByteArray> file; // nothing: there is no file
    std::int64_t score;
    // Counted from 1, at the first entry whose score is not above the new one. With 300 against
    // 500, 400, 300, the third is the first reached, so the rank is 3, Cid moves to fourth and Eve
    // drops out.
    int rank; // 0: the score stays out of the table
    // Goes through the box's own filter before it is saved. In "Łukasz ñ 😀" the first letter
    // exists in the code page as \xa3, ñ becomes n and the emoji vanishes, leaving the blank
    // before it.
    QString typed;
    // Equal to the file in each case but the one without a file, where the designed contents are
    // written at once.
    QByteArray afterShow; // the file while the panel waits
    // Comes from the panel, not from the old file, so it can differ even at rank 0: a 26-letter
    // name is cut to 20, lines after the tenth are gone, and line ends turn into CR LF.
    QByteArray afterOk;
};

void PrintTo(const LostGame& c, std::ostream* os) {
    *os << c.label;
}

class LostGameThenOk : public test_support::TableFolderTest,
                       public ::testing::WithParamInterface<LostGame> {};

TEST_P(LostGameThenOk, EntersAtItsRankAndOkWritesThePanel) {
    const LostGame& c = GetParam();
    if (c.file)
        plant(*c.file);
    FileLayer files;
    FakePanel panel;
    std::int16_t FileNo = 0;

    ShowHighScores(panel, c.score, FileNo, files);

    EXPECT_TRUE(panel.visible);
    EXPECT_EQ(fileBytes(), c.afterShow) << "nothing but a missing file is written before OK";
    // FakePanel starts with all boxes enabled, so the boxes off the rank must have been disabled;
    // at rank 0 that means all five.
    for (int k = 0; k < kEntries; ++k)
        EXPECT_EQ(panel.enabled[k], k + 1 == c.rank) << "name box " << k;
    if (c.rank != 0) {
        EXPECT_EQ(panel.focused, c.rank - 1);
        EXPECT_EQ(panel.colors[c.rank - 1], kNewEntryColor);
        EXPECT_EQ(panel.names[c.rank - 1], "");
    } else {
        EXPECT_EQ(panel.focused, std::nullopt);
    }

    // Does nothing without a focused box, which is why the cases with rank 0 type nothing.
    panel.type(c.typed);
    int newGames = 0;
    Command1_Click(
        panel, FileNo, [&] { ++newGames; }, files);

    EXPECT_EQ(fileBytes(), c.afterOk);
    EXPECT_TRUE(panel.failuresTold.empty());
    EXPECT_FALSE(panel.visible);
    EXPECT_EQ(newGames, 1);
    // No temporary file of the save may stay beside the table.
    EXPECT_EQ(entries(), QStringList{kFileName});
}

INSTANTIATE_TEST_SUITE_P(
    Files, LostGameThenOk,
    ::testing::Values(
        LostGame{"NoFileCreatesTheDesignedFileAtOnce", std::nullopt, 125, 1, "Ann", kDesigned,
                 "Ann\r\n 125\r\n \r\n 0\r\n \r\n 0\r\n \r\n 0\r\n \r\n 0\r\n"},
        LostGame{"DesignedContentsTakeZeroAtRankOne", kDesigned, 0, 1, "Zed", kDesigned,
                 "Zed\r\n 0\r\n \r\n 0\r\n \r\n 0\r\n \r\n 0\r\n \r\n 0\r\n"},
        LostGame{"EqualToEntryThreeTakesRankThreeAndPushesItDown", kTable, 300, 3, "Fay", kTable,
                 "Ann\r\n 500\r\nBob\r\n 400\r\nFay\r\n 300\r\nCid\r\n 300\r\nDan\r\n 200\r\n"},
        LostGame{"BelowAllLeavesTheTableAndOkWritesTheSameLines", kTable, 99, 0, "", kTable, kTable},
        LostGame{"RankFiveReplacesOnlyTheFifth", kTable, 150, 5, "Gus", kTable,
                 "Ann\r\n 500\r\nBob\r\n 400\r\nCid\r\n 300\r\nDan\r\n 200\r\nGus\r\n 150\r\n"},
        LostGame{"EmptyNameWritesAnEmptyLine", kTable, 1000, 1, "", kTable,
                 "\r\n 1000\r\nAnn\r\n 500\r\nBob\r\n 400\r\nCid\r\n 300\r\nDan\r\n 200\r\n"},
        LostGame{"NewScoreHasOneLeadingBlankOthersKeptAsRead",
                 "Ann\r\n500\r\nBob\r\n400\r\nCid\r\n300\r\nDan\r\n200\r\nEve\r\n100\r\n", 450, 2, "Hal",
                 "Ann\r\n500\r\nBob\r\n400\r\nCid\r\n300\r\nDan\r\n200\r\nEve\r\n100\r\n",
                 "Ann\r\n500\r\nHal\r\n 450\r\nBob\r\n400\r\nCid\r\n300\r\nDan\r\n200\r\n"},
        LostGame{"MoreThanTenLinesLoseTheRestOnOk", kTable + "Xtra\r\n 50\r\nmore", 99, 0, "",
                 kTable + "Xtra\r\n 50\r\nmore", kTable},
        LostGame{"LineFeedEndingsReadAsTheTableAndOkWritesCrLf", kLf, 350, 3, "Kim", kLf,
                 "Ann\r\n 500\r\nBob\r\n 400\r\nKim\r\n 350\r\nCid\r\n 300\r\nDan\r\n 200\r\n"},
        LostGame{"MixedLineEndsReadAsTheTableAndOkWritesCrLf", kMixed, 99, 0, "", kMixed, kTable},
        LostGame{"ThreeLineFileRepeatsItsThirdLine", "Ann\r\n 500\r\nBob\r\n", 450, 2, "Hal",
                 "Ann\r\n 500\r\nBob\r\n",
                 "Ann\r\n 500\r\nHal\r\n 450\r\nBob\r\nBob\r\nBob\r\nBob\r\nBob\r\nBob\r\n"},
        LostGame{"HexExponentAndJunkScoresReadLeniently",
                 "Ann\r\n&H1F4\r\nBob\r\n 4E2\r\nCid\r\njunk\r\nDan\r\n 0\r\nEve\r\n 0\r\n", 350, 3, "Ida",
                 "Ann\r\n&H1F4\r\nBob\r\n 4E2\r\nCid\r\njunk\r\nDan\r\n 0\r\nEve\r\n 0\r\n",
                 "Ann\r\n&H1F4\r\nBob\r\n 4E2\r\nIda\r\n 350\r\nCid\r\njunk\r\nDan\r\n 0\r\n"},
        LostGame{"TooLargeScoreCountsAsReached", "Ann\r\n 1E400\r\nBob\r\n 1E400\r\n", 0, 1, "Jo",
                 "Ann\r\n 1E400\r\nBob\r\n 1E400\r\n",
                 "Jo\r\n 0\r\nAnn\r\n 1E400\r\nBob\r\n 1E400\r\n 1E400\r\n 1E400\r\n 1E400\r\n 1E400\r\n"},
        LostGame{"LongNameCutToTwentyInItsBox", "Abcdefghijklmnopqrstuvwxyz\r\n 500\r\n", 100, 0, "",
                 "Abcdefghijklmnopqrstuvwxyz\r\n 500\r\n",
                 "Abcdefghijklmnopqrst\r\n 500\r\n 500\r\n 500\r\n 500\r\n 500\r\n 500\r\n 500\r\n 500\r\n "
                 "500\r\n"},
        LostGame{"PastedLineBreaksBecomeBlanks", kTable, 600, 1, "Jo\r\nAnn\nX\rY", kTable,
                 "Jo Ann X Y\r\n 600\r\nAnn\r\n 500\r\nBob\r\n 400\r\nCid\r\n 300\r\nDan\r\n 200\r\n"},
        // As the box keeps them: the nearest letter the file holds, and nothing for what has none.
        LostGame{"NameOutsideTheCodePageWrittenAsTheNearestLetters", kTable, 600, 1,
                 QString::fromUtf8("Łukasz ñ 😀"), kTable,
                 "\xa3ukasz n \r\n 600\r\nAnn\r\n 500\r\nBob\r\n 400\r\nCid\r\n 300\r\nDan\r\n 200\r\n"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(NewEntryColor, IsBlue) {
    // qRgb sets the alpha to 255, so the colour must be opaque as well as blue.
    EXPECT_EQ(kNewEntryColor, qRgb(0, 0, 255));
}

using HighScoresTest = test_support::TableFolderTest;

// 450 lies between 500 and 400, so the new entry is at index 1. Its box has to stay enabled
// without focus, or the player could not click into it once the window is active again.
TEST_F(HighScoresTest, FocusRefusedLeavesTheNewBoxEnabled) {
    plant(kTable);
    FileLayer files;
    FakePanel panel;
    panel.acceptsFocus = false;
    std::int16_t FileNo = 0;
    ShowHighScores(panel, 450, FileNo, files);
    EXPECT_TRUE(panel.enabled[1]);
    EXPECT_EQ(panel.focused, std::nullopt);
    EXPECT_EQ(panel.scores[1], " 450");
}

TEST_F(HighScoresTest, NewGameWhilePanelWaitsKeepsTheFileAndTheNextLostGameRereadsIt) {
    plant(kTable);
    FileLayer files;
    FakePanel panel;
    std::int16_t FileNo = 0;
    ShowHighScores(panel, 450, FileNo, files);
    panel.type("Zoe");
    panel.setPanelVisible(false); // New Game hides the panel without saving

    EXPECT_EQ(fileBytes(), kTable);
    // The second call must fill all ten texts from the file, or Zoe's entry would survive from the
    // first.
    ShowHighScores(panel, 0, FileNo, files);
    EXPECT_EQ(panel.lines(), readTable(kTable)) << "the unconfirmed entry is gone";
    // An array of false throughout: the box enabled for Zoe has to be disabled again.
    EXPECT_EQ(panel.enabled, (std::array<bool, kEntries>{})) << "0 is below every entry";
}

TEST_F(HighScoresTest, DirectoryNamedLikeTheFileShowsEmptyEntriesAndStaysADirectory) {
    ASSERT_TRUE(QDir().mkdir(kFileName));
    FileLayer files;
    FakePanel panel;
    std::int16_t FileNo = 0;
    ShowHighScores(panel, 0, FileNo, files);
    // A directory is not a missing file, so nothing is created and no line is read. The designed
    // blanks are overwritten with empty texts, and an empty score counts as 0, so a score of 0
    // reaches the first entry.
    EXPECT_EQ(panel.names, (std::array<QString, kEntries>{"", "", "", "", ""}));
    EXPECT_EQ(panel.scores, (std::array<QString, kEntries>{" 0", "", "", "", ""}));
    EXPECT_EQ(panel.focused, 0);

    panel.type("Ann");
    int newGames = 0;
    Command1_Click(
        panel, FileNo, [&] { ++newGames; }, files);
    EXPECT_TRUE(QFileInfo(kFileName).isDir());
    EXPECT_EQ(entries(), QStringList{kFileName});
    ASSERT_EQ(panel.failuresTold.size(), 1u);
    // Only the end is compared, as the folder in front of it changes from run to run.
    EXPECT_TRUE(panel.failuresTold[0].endsWith("/Glim.nrz: Is a directory"))
        << panel.failuresTold[0].toStdString();
    // A failed save must not hold up play: the player is told, and the new game still starts.
    EXPECT_EQ(newGames, 1);
    EXPECT_FALSE(panel.visible);
    EXPECT_EQ(panel.names[0], "Ann") << "the panel keeps its contents";
}

// Root ignores permission bits, so these lock with the immutable flag when run as root: then the
// system's reason is "Operation not permitted", else "Permission denied".
struct Unwritable {
    const char* label;
    bool tableThere;
    // Stops the save even if the folder would allow the file to be replaced.
    bool lockFile;
    // Prevents a temporary file, so an existing table is written in place and a missing one cannot
    // be made at all.
    bool lockDirectory;
    bool saved; // whether OK still reaches the file, else the player is told why not
};

void PrintTo(const Unwritable& c, std::ostream* os) {
    *os << c.label;
}

class UnwritablePlace : public test_support::TableFolderTest,
                        public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritablePlace, LosesNothingAndPlayGoesOn) {
    const Unwritable& c = GetParam();
    if (c.tableThere)
        plant(kTable);
    // The locks follow the planting, because a locked folder would refuse the table. Each is set
    // only if the case asks for it.
    if (c.lockFile && !lock(QFileInfo(kFileName).absoluteFilePath()))
        GTEST_SKIP() << "cannot make the file unwritable here (as root this needs the immutable flag)";
    if (c.lockDirectory && !lock(path()))
        GTEST_SKIP() << "cannot make the directory unwritable here (as root this needs the immutable flag)";
    FileLayer files;
    FakePanel panel;
    std::int16_t FileNo = 0;
    ShowHighScores(panel, 600, FileNo, files);
    // 600 takes rank 1 and pushes Ann to index 1, so her name there can only come from the file.
    if (c.tableThere)
        EXPECT_EQ(panel.names[1], "Ann") << "the file was read";
    panel.type("Max");
    int newGames = 0;
    Command1_Click(
        panel, FileNo, [&] { ++newGames; }, files);

    const QByteArray saved("Max\r\n 600\r\nAnn\r\n 500\r\nBob\r\n 400\r\nCid\r\n 300\r\nDan\r\n 200\r\n");
    // An empty optional stands for no file, which differs from a file with no bytes.
    EXPECT_EQ(fileBytes(), c.saved        ? std::optional(saved)
                           : c.tableThere ? std::optional(kTable)
                                          : std::nullopt);
    EXPECT_EQ(entries(), c.tableThere ? QStringList{kFileName} : QStringList{});
    // Exactly one reason even in the case without a table, where the panel could not create the
    // designed file either.
    EXPECT_EQ(panel.failuresTold.size(), c.saved ? 0u : 1u);
    // The folder's or the file's own refusal, never a missing file or another file's trouble.
    const QString reason = QString::fromStdString(std::strerror(::geteuid() == 0 ? EPERM : EACCES));
    for (const QString& told : panel.failuresTold)
        EXPECT_EQ(told, QFileInfo(kFileName).absoluteFilePath() + ": " + reason);
    EXPECT_EQ(newGames, 1);
    EXPECT_FALSE(panel.visible);
}

// A locked file fails with or without a locked folder; a locked folder alone fails only when there
// is no table to write over.
INSTANTIATE_TEST_SUITE_P(
    Places, UnwritablePlace,
    ::testing::Values(Unwritable{"ReadOnlyFile", true, true, false, false},
                      Unwritable{"ReadOnlyFileInReadOnlyDirectory", true, true, true, false},
                      Unwritable{"ReadOnlyDirectoryWritesTheFileDirectly", true, false, true, true},
                      Unwritable{"ReadOnlyDirectoryWithoutATableTellsTheFoldersRefusal", false, false, true,
                                 false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HighScoresTest, SaveFailingMidwayOnOkLeavesTheOldFileWhole) {
    plant(kTable);
    // Opening the panel only reads, as the table exists, so the whole budget goes to the save: 11
    // bytes for Max's entry, 5 for Ann's name and 4 for " 500", ending just before that line's
    // end.
    FileLayer files(failingWrite(20));
    FakePanel panel;
    std::int16_t FileNo = 0;
    ShowHighScores(panel, 600, FileNo, files);
    panel.type("Max");
    int newGames = 0;
    Command1_Click(
        panel, FileNo, [&] { ++newGames; }, files);
    EXPECT_EQ(fileBytes(), kTable);
    EXPECT_EQ(entries(), QStringList{kFileName});
    ASSERT_EQ(panel.failuresTold.size(), 1u);
    EXPECT_TRUE(panel.failuresTold[0].endsWith(": No space left on device"))
        << panel.failuresTold[0].toStdString();
    EXPECT_EQ(newGames, 1);
}

TEST_F(HighScoresTest, DirectoryDeletedWhileThePanelWaitsIsTold) {
    plant(kTable);
    FileLayer files;
    FakePanel panel;
    std::int16_t FileNo = 0;
    ShowHighScores(panel, 600, FileNo, files);
    // The file goes first, since rmdir removes only an empty folder. The process keeps it as its
    // current directory all the same.
    ASSERT_TRUE(QFile::remove(kFileName));
    ASSERT_TRUE(QDir().rmdir(path()));
    int newGames = 0;
    Command1_Click(
        panel, FileNo, [&] { ++newGames; }, files);
    ASSERT_EQ(panel.failuresTold.size(), 1u);
    // The folder that was there, not "/Glim.nrz" (the system gives no path for it any more).
    EXPECT_EQ(panel.failuresTold[0].toStdString(),
              (QFileInfo(path()).absoluteFilePath() + "/Glim.nrz: No such file or directory").toStdString());
    EXPECT_EQ(newGames, 1);
    EXPECT_FALSE(panel.visible);
    ASSERT_TRUE(QDir().mkpath(path())); // for the fixture's own clean-up
}

// FileNo is taken from the layer before each open, and every number is given back afterwards.
struct NumberCase {
    const char* label;
    // Without a file the panel makes two opens, a failed read and then a write. The second gets
    // number 2 again only if the failed one left it free.
    std::optional<QByteArray> file;
    bool directory;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.label;
}

class FileNumbers : public test_support::TableFolderTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(FileNumbers, TakenBeforeEachOpenAndFreedAfter) {
    const NumberCase& c = GetParam();
    if (c.file)
        plant(*c.file);
    if (c.directory)
        ASSERT_TRUE(QDir().mkdir(kFileName));
    // The temporary object creates an empty file and closes it at the end of the statement.
    ASSERT_TRUE(QFile(QStringLiteral("other")).open(QIODevice::WriteOnly));
    FileLayer files;
    // Holding number 1 forces the procedures to 2, so a number fixed at 1 instead of asked for
    // would be noticed.
    ASSERT_EQ(files.openForReading(1, QStringLiteral("other")), FileStatus::Ok); // someone else's file

    FakePanel panel;
    std::int16_t FileNo = 0;
    ShowHighScores(panel, 600, FileNo, files);
    EXPECT_EQ(FileNo, 2);
    EXPECT_EQ(files.nextFreeNumber(), 2);
    // Cleared so that the 2 below must come from the save itself and not from the earlier read.
    FileNo = 0;
    SaveHighScores(panel, FileNo, files);
    EXPECT_EQ(FileNo, 2);
    // Holds in the directory case too, where the save fails: the number has to come back either
    // way.
    EXPECT_EQ(files.nextFreeNumber(), 2);
    EXPECT_TRUE(files.isOpen(1));
}

INSTANTIATE_TEST_SUITE_P(Files, FileNumbers,
                         ::testing::Values(NumberCase{"NoFile", std::nullopt, false},
                                           NumberCase{"Table", kTable, false},
                                           NumberCase{"Directory", std::nullopt, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(HighScoresTest, GlobalLayerServesTheFixedProcedures) {
    FakePanel panel;
    std::int16_t FileNo = 0;
    // Without a layer argument the call uses FileLayer::global(), which lives as long as the
    // process. The expected number 1 therefore needs earlier users of that layer to have closed
    // theirs.
    ShowHighScores(panel, 7, FileNo);
    EXPECT_EQ(FileNo, 1);
    EXPECT_EQ(fileBytes(), kDesigned);
    panel.type("Eve");
    int newGames = 0;
    Command1_Click(panel, FileNo, [&] { ++newGames; });
    // 7 reaches the first designed 0 and takes rank 1; the other four entries remain as designed.
    EXPECT_EQ(fileBytes(), QByteArray("Eve\r\n 7\r\n \r\n 0\r\n \r\n 0\r\n \r\n 0\r\n \r\n 0\r\n"));
    EXPECT_EQ(FileLayer::global().nextFreeNumber(), 1);
    EXPECT_EQ(newGames, 1);
}

} // namespace
} // namespace highscores::testing
