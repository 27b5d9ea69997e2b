// Numbered files: numbers handed out and freed, reads by line, saves that replace the file only
// when they succeed.
#include "highscores/FileLayer.h"

#include "FailingWrite.h"
#include "tests/support/TableFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace highscores::testing {
namespace {

// Opens, reads and saves small tables through FileLayer in a temporary directory, then compares
// the returned status with the bytes and names left on disk. A save goes through saveTable, which
// takes a number, opens it for writing, passes ten lines and closes. Trouble comes from a write
// function with a byte budget, from locked files and folders, or from a full disk. File names are
// relative, so the tests depend on the current directory being the fixture's folder.
const QByteArray kOldTable("Ann\r\n 500\r\nBob\r\n 400\r\nCid\r\n 300\r\nDan\r\n 200\r\nEve\r\n 100\r\n");
// Zed enters on top and Eve drops off, so each position differs from kOldTable. Both tables take
// 55 bytes, five entries of 5 + 6, so a length check could not tell them apart.
const TableLines kNewTable{"Zed", " 900", "Ann", " 500", "Bob", " 400", "Cid", " 300", "Dan", " 200"};

// Goes on to close even after a failure, because the number has to be given back. Only the first
// failure is returned, so a refused open is not masked by what later calls say of a number that is
// not open.
FileStatus saveTable(FileLayer& files, const TableLines& lines) {
    const std::int16_t n = files.nextFreeNumber();
    FileStatus status = files.openForWriting(n, kFileName);
    for (const QString& line : lines) {
        if (const FileStatus s = files.writeLine(n, line); s != FileStatus::Ok && status == FileStatus::Ok)
            status = s;
    }
    // Close can fail by itself, and without its status a save that never reached the file could
    // pass as Ok.
    if (const FileStatus s = files.close(n); s != FileStatus::Ok && status == FileStatus::Ok)
        status = s;
    return status;
}

using FileLayerTest = test_support::TableFolderTest;

// Asking for a number does not reserve it; only a successful open does. After close(1) number 2 is
// still open, so the answer 1 shows the gap being reused instead of the count going on to 3.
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
    // 0 lies outside the valid range and so can stand for "none left"; passing it on to an open
    // gives Failed, as the first loop shows.
    EXPECT_EQ(files.nextFreeNumber(), 0) << "all numbers taken";
}

TEST_F(FileLayerTest, OnlyAMissingFileIsNotFound) {
    FileLayer files;
    EXPECT_EQ(files.openForReading(1, kFileName), FileStatus::NotFound);
    // The system reports a dangling link as a path that does not exist, just like a missing file,
    // so the layer has to tell the two apart itself. Callers rely on NotFound meaning that the
    // name is unused.
    ASSERT_TRUE(QFile::link(QStringLiteral("nowhere"), kFileName));
    EXPECT_EQ(files.openForReading(1, kFileName), FileStatus::Failed) << "dangling link";
    ASSERT_TRUE(QFile::remove(kFileName));
    ASSERT_TRUE(QDir().mkdir(kFileName));
    EXPECT_EQ(files.openForReading(1, kFileName), FileStatus::Failed) << "directory";
}

// The last line counts without a line end. Past it the caller's text stays as it was, which is why
// a table with fewer than ten lines shows its last text again in the remaining places.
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

TEST_F(FileLayerTest, TenLinesOfTheLongestKeptLengthAreReadWhole) {
    QByteArray bytes;
    // A different letter per line shows lines run together or skipped, and the closing Z, the last
    // of the kLineMaxBytes bytes, shows a line cut short by even one.
    for (int k = 0; k < kLines; ++k)
        bytes += QByteArray(kLineMaxBytes - 1, char('a' + k)) + "Z\r\n";
    plant(bytes);
    FileLayer files;
    ASSERT_EQ(files.openForReading(1, kFileName), FileStatus::Ok);
    QString line;
    for (int k = 0; k < kLines; ++k) {
        ASSERT_EQ(files.readLine(1, line), FileStatus::Ok) << "line " << k + 1;
        EXPECT_EQ(line.size(), kLineMaxBytes) << "line " << k + 1;
        EXPECT_TRUE(line.startsWith(QChar('a' + k)) && line.endsWith(QLatin1Char('Z'))) << "line " << k + 1;
    }
    EXPECT_EQ(files.readLine(1, line), FileStatus::PastEnd);
    files.close(1);
}

TEST_F(FileLayerTest, SaveReplacesTheFileWithExactBytesAndNothingElse) {
    FileLayer files;
    // The old contents are far longer than the 55 new bytes, so a file overwritten without being
    // cut would show a tail of x.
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
class SaveFailingMidway : public test_support::TableFolderTest,
                          public ::testing::WithParamInterface<qint64> {};

TEST_P(SaveFailingMidway, LeavesTheOldFileWhole) {
    const qint64 budget = GetParam();
    FileLayer files(failingWrite(budget));
    plant(kOldTable);
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Failed);
    EXPECT_EQ(fileBytes(), kOldTable);
    EXPECT_EQ(entries(), QStringList{kFileName});
    EXPECT_EQ(files.nextFreeNumber(), 1) << "the number is freed even after a failed save";
    // The reason is the system's text for the ENOSPC set by the write function, so the error must
    // be kept through the removal of the temporary file.
    EXPECT_EQ(files.lastError(), QFileInfo(kFileName).absoluteFilePath() + ": No space left on device");
}

// 0 fails on the first byte, 1 inside the first name, 5 right after the first line (Zed and its
// line end), 30 midway, and 54 one byte short of the whole.
INSTANTIATE_TEST_SUITE_P(Budgets, SaveFailingMidway, ::testing::Values(0, 1, 5, 30, 54));

TEST_F(FileLayerTest, SaveThatFitsItsBudgetExactlySucceeds) {
    // Guards the seam itself: a device that never runs short must not fail.
    const qint64 size = tableBytes(kNewTable).size();
    // After the last of the 55 bytes the budget is 0 and a further write would fail, so Ok also
    // shows that none is attempted.
    FileLayer files(failingWrite(size));
    plant(kOldTable);
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Ok);
    EXPECT_EQ(fileBytes(), tableBytes(kNewTable));
}

TEST_F(FileLayerTest, ProgramDyingMidSaveLeavesTheOldFileWholeAndTheNextSaveClearsUp) {
    plant(kOldTable);
    // The block runs in a child process, which shares the disk but not the memory of this one. It
    // ends by _Exit after 30 bytes, so no destructor removes the temporary file and the parent
    // finds it below.
    EXPECT_EXIT(
        {
            FileLayer files(failingWrite(30, ThenWhat::DieNow));
            saveTable(files, kNewTable);
        },
        ::testing::ExitedWithCode(kDiedExitCode), "");
    EXPECT_EQ(fileBytes(), kOldTable);
    const QStringList left = entries();
    // An assertion that stops the test, because the next lines index the list.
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
class InPlace : public test_support::TableFolderTest, public ::testing::WithParamInterface<QByteArray> {};

TEST_P(InPlace, DirectoryWithoutRoomForATemporaryFileGetsExactlyTheNewTable) {
    // The old file has to be there before the lock, as the locked directory takes no new one.
    plant(GetParam());
    if (!lock(path()))
        GTEST_SKIP() << "cannot make the directory unwritable here (as root this needs the immutable flag)";
    FileLayer files;
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Ok);
    EXPECT_EQ(fileBytes(), tableBytes(kNewTable));
    EXPECT_EQ(entries(), QStringList{kFileName});
}

// The first file has 3 bytes and must grow; the second has 955 and must lose 900 of them.
INSTANTIATE_TEST_SUITE_P(OldFiles, InPlace,
                         ::testing::Values(QByteArray("a\r\n"), kOldTable + QByteArray(900, 'x')));

// Regression: with the game's folder removed while it ran, the message named "/Glim.nrz".
TEST_F(FileLayerTest, SaveInARemovedFolderNamesThatFolder) {
    // The canonical path is needed because the system names the working directory without links,
    // while the temporary path may contain some.
    const QString folder = QFileInfo(path()).canonicalFilePath() + QStringLiteral("/gone");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QDir::setCurrent(folder));
    // The process stays in the removed folder, whose path the system no longer gives. The layer is
    // made only after that.
    ASSERT_TRUE(QDir().rmdir(folder));
    FileLayer files;
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Failed);
    EXPECT_EQ(files.lastError().toStdString(),
              (folder + "/Glim.nrz: No such file or directory").toStdString());
}

TEST_F(FileLayerTest, SaveKeepsTheTablesPermissions) {
    plant(kOldTable);
    ASSERT_TRUE(QFile::setPermissions(kFileName, QFile::ReadOwner | QFile::WriteOwner));
    FileLayer files;
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Ok);
    // Qt reports the current user's rights beside the owner's, hence four flags for a file set to
    // owner read and write.
    EXPECT_EQ(QFile::permissions(kFileName),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(FileLayerTest, LinkToATableIsFollowedAndStaysALink) {
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("kept")));
    {
        // The inner block closes the file, and so flushes it, before the save reads or replaces
        // anything.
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
    // A temporary file for a linked table might be made beside the target instead of the link, so
    // this folder is checked as well, hidden names included.
    EXPECT_EQ(QDir(QStringLiteral("kept")).entryList(QDir::Files | QDir::Hidden), QStringList{"table"});
}

TEST_F(FileLayerTest, LinkToADeviceIsReplacedNotWrittenThrough) {
    // Writing through this link would succeed and lose the table, so here the link itself has to
    // give way to a plain file.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), kFileName));
    FileLayer files;
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Ok);
    EXPECT_FALSE(QFileInfo(kFileName).isSymLink());
    EXPECT_EQ(fileBytes(), tableBytes(kNewTable));
    EXPECT_EQ(entries(), QStringList{kFileName});
}

TEST_F(FileLayerTest, UnwritableFileKeepsItsBytes) {
    plant(kOldTable);
    // Replacing a file by renaming needs rights on the folder only, so the layer has to respect
    // the file's own lock even where the folder would allow the change.
    if (!lock(QFileInfo(kFileName).absoluteFilePath()))
        GTEST_SKIP() << "cannot make the file unwritable here (as root this needs the immutable flag)";
    FileLayer files;
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Failed);
    EXPECT_EQ(fileBytes(), kOldTable);
    EXPECT_EQ(entries(), QStringList{kFileName});
}

// A linked table where the folder's path is bytes that are no UTF-8, or longer than the system takes
// in one piece: the save goes through the link all the same, and the link stays a link.
struct OddFolder {
    const char* label;
    std::vector<QByteArray> components; // made one inside the other under the test's directory
    bool absoluteLink;                  // else the link is relative to the folder
};

// GoogleTest finds this by argument type and prints the label instead of the raw bytes of the
// struct.
void PrintTo(const OddFolder& c, std::ostream* os) {
    *os << c.label;
}

class OddFolderPath : public test_support::TableFolderTest, public ::testing::WithParamInterface<OddFolder> {
  protected:
    // Removes the chain by descriptors: its whole path is too long for the directory's own clean-up.
    void TearDown() override {
        // The test has moved into the innermost folder; the chain is named relative to the current
        // directory, so removal has to start from the top again.
        QDir::setCurrent(path());
        removeChain(AT_FDCWD, GetParam().components, 0);
        test_support::TableFolderTest::TearDown();
    }
    // Goes down one component per call, each opened relative to its parent's descriptor, and
    // removes folders on the way back, since a folder must be empty to go. If a component is
    // missing, the descent stops there and the levels above it are still removed.
    static void removeChain(int at, const std::vector<QByteArray>& chain, size_t i) {
        if (i == chain.size()) {
            for (const char* name : {"Glim.nrz", "kept/table"})
                ::unlinkat(at, name, 0);
            ::unlinkat(at, "kept", AT_REMOVEDIR);
            return;
        }
        const int next = ::openat(at, chain[i].constData(), O_RDONLY | O_DIRECTORY);
        if (next < 0)
            return;
        removeChain(next, chain, i + 1);
        ::close(next);
        ::unlinkat(at, chain[i].constData(), AT_REMOVEDIR);
    }
};

TEST_P(OddFolderPath, LinkedTableIsSavedThroughItsLink) {
    const OddFolder& c = GetParam();
    // Kept as bytes, since a QString could not carry a name that is not valid UTF-8 there and
    // back.
    QByteArray whole = QFile::encodeName(path());
    for (const QByteArray& component : c.components) {
        // Made and entered one at a time: 24 components of 200 bytes plus a slash come to 4824,
        // more than the 4096 one call accepts.
        ASSERT_EQ(::mkdir(component.constData(), 0755), 0);
        ASSERT_EQ(::chdir(component.constData()), 0);
        whole += '/' + component;
    }
    ASSERT_EQ(::mkdir("kept", 0755), 0);
    {
        const int fd = ::open("kept/table", O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, kOldTable.constData(), kOldTable.size()), kOldTable.size());
        ::close(fd);
    }
    const QByteArray target = c.absoluteLink ? whole + "/kept/table" : QByteArray("kept/table");
    ASSERT_EQ(::symlink(target.constData(), "Glim.nrz"), 0);

    FileLayer files;
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Ok) << files.lastError().toStdString();
    struct stat st {};
    // lstat looks at the link itself, where stat would describe the table behind it.
    ASSERT_EQ(::lstat("Glim.nrz", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is not replaced by a plain file";
    // Much larger than the table, so surplus bytes after the new contents would be read and
    // noticed.
    QByteArray kept(4096, Qt::Uninitialized);
    const int fd = ::open("kept/table", O_RDONLY);
    ASSERT_GE(fd, 0);
    kept.truncate(::read(fd, kept.data(), kept.size()));
    ::close(fd);
    EXPECT_EQ(kept, tableBytes(kNewTable));
}

// The long folder is tried with a relative link only, because a link's target is bound by the same
// length limit. The bytes \xff and \xfe occur in no valid UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Folders, OddFolderPath,
    ::testing::Values(OddFolder{"NotUtf8RelativeLink", {QByteArray("caf\xe9-\xff\xfe")}, false},
                      OddFolder{"NotUtf8AbsoluteLink", {QByteArray("caf\xe9-\xff\xfe")}, true},
                      OddFolder{"LongerThan4096RelativeLink",
                                std::vector<QByteArray>(24, QByteArray(200, 'd')), false}),
    [](const auto& info) { return std::string(info.param.label); });

using FullDisk = test_support::TableOnFullDiskTest;

TEST_F(FullDisk, SaveKeepsTheOldFileWhole) {
    plant(kOldTable);
    fillUp();
    FileLayer files;
    // A full disk must end in Failed and not lead to writing in place, as an unwritable directory
    // does, because the old bytes would be lost on the way.
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Failed);
    EXPECT_EQ(fileBytes(), kOldTable);
    EXPECT_EQ(entries(), (QStringList{kFileName, QStringLiteral("filler")}));
}

TEST_F(FullDisk, CreatingTheFileLeavesNoPartOfIt) {
    fillUp();
    FileLayer files;
    EXPECT_EQ(saveTable(files, kNewTable), FileStatus::Failed);
    // Neither an empty table nor a temporary file may remain, or the next start would read a
    // damaged file instead of finding none.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("filler")});
}

} // namespace
} // namespace highscores::testing
