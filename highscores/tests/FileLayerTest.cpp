// Numbered files: numbers handed out and freed, reads by line, saves that replace the file only
// when they succeed.
#include "highscores/FileLayer.h"

#include "FailingWrite.h"
#include "TempDirTest.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace highscores::testing {
namespace {

const QByteArray kOldTable("Ann\r\n 500\r\nBob\r\n 400\r\nCid\r\n 300\r\nDan\r\n 200\r\nEve\r\n 100\r\n");
const TableLines kNewTable{"Zed", " 900", "Ann", " 500", "Bob", " 400", "Cid", " 300", "Dan", " 200"};

FileStatus saveTable(FileLayer& files, const TableLines& lines) {
    const std::int16_t n = files.nextFreeNumber();
    FileStatus status = files.openForWriting(n, kFileName);
    for (const QString& line : lines) {
        if (const FileStatus s = files.writeLine(n, line); s != FileStatus::Ok && status == FileStatus::Ok)
            status = s;
    }
    if (const FileStatus s = files.close(n); s != FileStatus::Ok && status == FileStatus::Ok)
        status = s;
    return status;
}

using FileLayerTest = TempDirTest;

TEST_F(FileLayerTest, NumbersStartAtOneLowestFreeFirstFreedOnClose) {
    FileLayer files;
    plant(kOldTable);
    EXPECT_EQ(files.nextFreeNumber(), 1);
    ASSERT_EQ(files.openForReading(1, kFileName), FileStatus::Ok);
    EXPECT_EQ(files.nextFreeNumber(), 2);
    ASSERT_EQ(files.openForReading(2, kFileName), FileStatus::Ok);
    EXPECT_EQ(files.openForReading(1, kFileName), FileStatus::Failed) << "a number in use is refused";
    EXPECT_EQ(files.close(1), FileStatus::Ok);
    EXPECT_EQ(files.nextFreeNumber(), 1);
    EXPECT_EQ(files.close(1), FileStatus::Failed) << "closing twice";
    EXPECT_EQ(files.close(2), FileStatus::Ok);
    EXPECT_FALSE(files.isOpen(2));
}

TEST_F(FileLayerTest, FailedOpenLeavesTheNumberFree) {
    FileLayer files;
    EXPECT_EQ(files.openForReading(1, kFileName), FileStatus::NotFound);
    EXPECT_FALSE(files.isOpen(1));
    EXPECT_EQ(files.nextFreeNumber(), 1);
    ASSERT_TRUE(QDir().mkdir(kFileName));
    EXPECT_EQ(files.openForWriting(1, kFileName), FileStatus::Failed);
    EXPECT_EQ(files.nextFreeNumber(), 1);
}

TEST_F(FileLayerTest, NumbersOutsideTheRangeAreRefused) {
    FileLayer files;
    plant(kOldTable);
    for (std::int16_t n : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{256}}) {
        EXPECT_EQ(files.openForReading(n, kFileName), FileStatus::Failed) << n;
        EXPECT_EQ(files.openForWriting(n, kFileName), FileStatus::Failed) << n;
    }
    for (std::int16_t n = FileLayer::kFirstNumber; n <= FileLayer::kLastNumber; ++n)
        ASSERT_EQ(files.openForReading(n, kFileName), FileStatus::Ok) << n;
    EXPECT_EQ(files.nextFreeNumber(), 0) << "all numbers taken";
}

TEST_F(FileLayerTest, OnlyAMissingFileIsNotFound) {
    FileLayer files;
    EXPECT_EQ(files.openForReading(1, kFileName), FileStatus::NotFound);
    ASSERT_TRUE(QFile::link(QStringLiteral("nowhere"), kFileName));
    EXPECT_EQ(files.openForReading(1, kFileName), FileStatus::Failed) << "dangling link";
    ASSERT_TRUE(QFile::remove(kFileName));
    ASSERT_TRUE(QDir().mkdir(kFileName));
    EXPECT_EQ(files.openForReading(1, kFileName), FileStatus::Failed) << "directory";
}

TEST_F(FileLayerTest, ReadPastTheEndKeepsTheBuffer) {
    FileLayer files;
    plant("one\r\ntwo");
    ASSERT_EQ(files.openForReading(1, kFileName), FileStatus::Ok);
    QString buffer = "start";
    EXPECT_EQ(files.readLine(1, buffer), FileStatus::Ok);
    EXPECT_EQ(buffer, "one");
    EXPECT_EQ(files.readLine(1, buffer), FileStatus::Ok);
    EXPECT_EQ(buffer, "two");
    EXPECT_EQ(files.readLine(1, buffer), FileStatus::PastEnd);
    EXPECT_EQ(buffer, "two");
    EXPECT_EQ(files.readLine(2, buffer), FileStatus::Failed) << "number not open";
    EXPECT_EQ(buffer, "two");
    EXPECT_EQ(files.writeLine(1, u"x"), FileStatus::Failed) << "open for reading";
}

TEST_F(FileLayerTest, SaveReplacesTheFileWithExactBytesAndNothingElse) {
    FileLayer files;
    plant(QByteArray(500, 'x'));
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Ok);
    EXPECT_EQ(fileBytes(), tableBytes(kNewTable));
    EXPECT_EQ(entries(), QStringList{kFileName});
    QString buffer;
    ASSERT_EQ(files.openForWriting(1, kFileName), FileStatus::Ok);
    EXPECT_EQ(files.readLine(1, buffer), FileStatus::Failed) << "open for writing";
    files.close(1);
}

TEST_F(FileLayerTest, SaveCreatesAMissingFile) {
    FileLayer files;
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Ok);
    EXPECT_EQ(fileBytes(), tableBytes(kNewTable));
}

// The old file must stay whole wherever the device gives out, from the first byte to the last
// (the new table is 55 bytes), and the abandoned temporary file must not be left behind.
class SaveFailingMidway : public TempDirTest, public ::testing::WithParamInterface<qint64> {};

TEST_P(SaveFailingMidway, LeavesTheOldFileWhole) {
    const qint64 budget = GetParam();
    FileLayer files(failingWrite(budget));
    plant(kOldTable);
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Failed);
    EXPECT_EQ(fileBytes(), kOldTable);
    EXPECT_EQ(entries(), QStringList{kFileName});
    EXPECT_EQ(files.nextFreeNumber(), 1) << "the number is freed even after a failed save";
    EXPECT_EQ(files.lastError(), QFileInfo(kFileName).absoluteFilePath() + ": No space left on device");
}

INSTANTIATE_TEST_SUITE_P(Budgets, SaveFailingMidway, ::testing::Values(0, 1, 5, 30, 54));

TEST_F(FileLayerTest, SaveThatFitsItsBudgetExactlySucceeds) {
    // Guards the seam itself: a device that never runs short must not fail.
    const qint64 size = tableBytes(kNewTable).size();
    FileLayer files(failingWrite(size));
    plant(kOldTable);
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Ok);
    EXPECT_EQ(fileBytes(), tableBytes(kNewTable));
}

TEST_F(FileLayerTest, ProgramDyingMidSaveLeavesTheOldFileWholeAndTheNextSaveClearsUp) {
    plant(kOldTable);
    EXPECT_EXIT(
        {
            FileLayer files(failingWrite(30, ThenWhat::DieNow));
            saveTable(files, kNewTable);
        },
        ::testing::ExitedWithCode(kDiedExitCode), "");
    EXPECT_EQ(fileBytes(), kOldTable);
    const QStringList left = entries();
    ASSERT_EQ(left.size(), 2) << left.join(' ').toStdString();
    EXPECT_EQ(left[0], kFileName);
    EXPECT_TRUE(isSaveTemporary(left[1])) << "the dead save's leftover: " << left[1].toStdString();

    FileLayer files;
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Ok);
    EXPECT_EQ(fileBytes(), tableBytes(kNewTable));
    EXPECT_EQ(entries(), QStringList{kFileName}) << "the next save clears the leftover away";
}

// Where the directory takes no new file the table is written in place: over the old bytes, then
// cut to the new length, whether the new table is longer or shorter than the old one.
class InPlace : public TempDirTest, public ::testing::WithParamInterface<QByteArray> {};

TEST_P(InPlace, DirectoryWithoutRoomForATemporaryFileGetsExactlyTheNewTable) {
    plant(GetParam());
    if (!lock(path()))
        GTEST_SKIP() << "cannot make the directory unwritable here (as root this needs the immutable flag)";
    FileLayer files;
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Ok);
    EXPECT_EQ(fileBytes(), tableBytes(kNewTable));
    EXPECT_EQ(entries(), QStringList{kFileName});
}

INSTANTIATE_TEST_SUITE_P(OldFiles, InPlace,
                         ::testing::Values(QByteArray("a\r\n"), kOldTable + QByteArray(900, 'x')));

TEST_F(FileLayerTest, SaveKeepsTheTablesPermissions) {
    plant(kOldTable);
    ASSERT_TRUE(QFile::setPermissions(kFileName, QFile::ReadOwner | QFile::WriteOwner));
    FileLayer files;
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Ok);
    EXPECT_EQ(QFile::permissions(kFileName),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(FileLayerTest, LinkToATableIsFollowedAndStaysALink) {
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("kept")));
    {
        QFile table(QStringLiteral("kept/table"));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write(kOldTable);
    }
    ASSERT_TRUE(QFile::link(QStringLiteral("kept/table"), kFileName));
    FileLayer files;
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Ok);
    EXPECT_TRUE(QFileInfo(kFileName).isSymLink());
    EXPECT_EQ(fileBytes(), tableBytes(kNewTable));
    EXPECT_EQ(entries(), (QStringList{kFileName, QStringLiteral("kept")}));
    EXPECT_EQ(QDir(QStringLiteral("kept")).entryList(QDir::Files | QDir::Hidden), QStringList{"table"});
}

TEST_F(FileLayerTest, LinkToADeviceIsReplacedNotWrittenThrough) {
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), kFileName));
    FileLayer files;
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Ok);
    EXPECT_FALSE(QFileInfo(kFileName).isSymLink());
    EXPECT_EQ(fileBytes(), tableBytes(kNewTable));
    EXPECT_EQ(entries(), QStringList{kFileName});
}

TEST_F(FileLayerTest, UnwritableFileKeepsItsBytes) {
    plant(kOldTable);
    if (!lock(QFileInfo(kFileName).absoluteFilePath()))
        GTEST_SKIP() << "cannot make the file unwritable here (as root this needs the immutable flag)";
    FileLayer files;
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Failed);
    EXPECT_EQ(fileBytes(), kOldTable);
    EXPECT_EQ(entries(), QStringList{kFileName});
}

using FullDisk = FullDiskTest;

TEST_F(FullDisk, SaveKeepsTheOldFileWhole) {
    plant(kOldTable);
    fillUp();
    FileLayer files;
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Failed);
    EXPECT_EQ(fileBytes(), kOldTable);
    EXPECT_EQ(entries(), (QStringList{kFileName, QStringLiteral("filler")}));
}

TEST_F(FullDisk, CreatingTheFileLeavesNoPartOfIt) {
    fillUp();
    FileLayer files;
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Failed);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("filler")});
}

} // namespace
} // namespace highscores::testing
