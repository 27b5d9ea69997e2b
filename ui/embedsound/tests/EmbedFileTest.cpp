// Embedding a file in design mode: what MemWav holds afterwards, what the host is told and the
// message boxes, for good files, empty and missing ones, and the same path twice.
#include "ui/embedsound/EmbedSound.h"

#include "sound/tests/RecordingPlayer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

namespace embedsound {
namespace {

using sound::testing::RecordingPlayer;

// Drives setSndFile on a control in design mode with real files in a temporary folder, then checks
// the three places where an embed shows: MemWav, the propertyChanged signal and the message for
// the host. SetUp leaves run mode first, because there the path cannot be set, and collects
// messages in a list so that no box holds up a test. The player is declared before the control, so
// it is still there when the control's destructor sends its stop.
class EmbedFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        control.setUserMode(false);
        control.UserControl_InitProperties();
        control.setMessageHandler([this](const ControlMessage& m) { messages.push_back(m); });
    }

    // WriteOnly truncates, so a second call with the same name replaces the content. The QFile
    // closes as the function ends, so the bytes are written out before the caller hands the path
    // to the control.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A file of n bytes in which no two neighbours are equal, so a shifted or partial read shows.
    static QByteArray pattern(int n, int seed = 0) {
        QByteArray bytes(n, '\0');
        // Adding 7 modulo 251 keeps neighbours apart: with seed 0 the bytes run 0, 7, 14 up to 245
        // at i = 35, then 252 % 251 = 1. Another seed shifts the run, which tells old content from
        // new.
        for (int i = 0; i < n; ++i)
            bytes[i] = static_cast<char>((i * 7 + seed) % 251);
        return bytes;
    }

    QTemporaryDir dir;
    RecordingPlayer player;
    EmbedSound control{nullptr, &player};
    std::vector<ControlMessage> messages;
};

TEST_F(EmbedFileTest, EmbeddingKeepsTheFilePlusATrailingZeroAndReportsKilobytesRoundedDown) {
    // The size is divided by 1024 and the rest dropped: 16808 gives 16.4 and reads 16, 1024 is the
    // first size to read 1. The zero added to MemWav is not counted, or 1023 would read 1 as well.
    const struct {
        int size;
        const char* kilobytes;
    } cases[] = {{16808, "16"}, {6876, "6"}, {1000, "0"}, {1023, "0"}, {1024, "1"}, {1, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        messages.clear();
        const QByteArray bytes = pattern(c.size, c.size);
        const QString path = writeFile(QStringLiteral("sound.wav"), bytes);
        QSignalSpy spy(&control, &EmbedSound::propertyChanged);
        control.setSndFile(path);

        ASSERT_TRUE(control.MemWav().has_value());
        EXPECT_EQ(control.MemWav()->size(), c.size + 1);
        EXPECT_EQ(control.MemWav()->left(c.size), bytes);
        EXPECT_EQ(control.MemWav()->at(c.size), '\0');
        // The path is announced before the bytes. The count is asserted because the next lines
        // index into the spy.
        ASSERT_EQ(spy.count(), 2);
        EXPECT_EQ(spy[0][0].toString(), QStringLiteral("SndFile"));
        EXPECT_EQ(spy[1][0].toString(), QStringLiteral("MemWav"));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, QString()); // the host's own title
        EXPECT_EQ(messages[0].icon, QMessageBox::NoIcon);
        EXPECT_EQ(messages[0].text, QStringLiteral("File ") + path +
                                        QStringLiteral(" was successfully embed.\r\nFile Size : ") +
                                        QString::fromLatin1(c.kilobytes) + QStringLiteral(" Kb."));
    }
}

TEST_F(EmbedFileTest, ARelativePathIsResolvedAgainstTheCurrentDirectoryAndKeptAsTyped) {
    const QByteArray bytes = pattern(300);
    writeFile(QStringLiteral("rel.wav"), bytes);
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    control.setSndFile(QStringLiteral("rel.wav"));
    // The current directory belongs to the whole process, so it is put back before an assert can
    // leave the test early.
    QDir::setCurrent(previous);
    ASSERT_TRUE(control.MemWav().has_value());
    EXPECT_EQ(control.MemWav()->left(300), bytes);
    EXPECT_EQ(control.SndFile(), QStringLiteral("rel.wav"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("File rel.wav was")));
}

struct FailureCase {
    const char* name;
    bool makeEmptyFile;
    QString description; // what the second line of the box says
};

TEST_F(EmbedFileTest, AFailedEmbedShowsTheErrorBoxKeepsTheOldSoundAndTheNewPath) {
    const QByteArray old = pattern(500);
    control.setSndFile(writeFile(QStringLiteral("old.wav"), old));
    const QByteArray oldMemWav = *control.MemWav();

    const FailureCase cases[] = {
        // No error lies behind a file of length 0, so the description is empty.
        {"an empty file", true, QString()},
        // The system's own words for the file error.
        {"a missing file", false,
         QString::fromLocal8Bit(std::make_error_code(std::errc::no_such_file_or_directory).message())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const QString path = c.makeEmptyFile ? writeFile(QStringLiteral("empty.wav"), QByteArray())
                                             : dir.filePath(QStringLiteral("missing.wav"));
        QSignalSpy spy(&control, &EmbedSound::propertyChanged);
        control.setSndFile(path);

        // The new path stays although the embed failed, so from here SndFile and MemWav belong to
        // different files.
        EXPECT_EQ(control.SndFile(), path);
        EXPECT_EQ(control.MemWav(), oldMemWav);
        ASSERT_EQ(spy.count(), 1); // "SndFile" only: no complete read, no "MemWav"
        EXPECT_EQ(spy[0][0].toString(), QStringLiteral("SndFile"));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, QStringLiteral("EmbedSound Error"));
        EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
        EXPECT_EQ(messages[0].text, QStringLiteral("An error occured.\r\n") + c.description);
    }
}

// The wording for a folder is the system's, so the test asks only that some text follows the first
// line.
TEST_F(EmbedFileTest, EmbeddingAFolderFailsWithADescription) {
    control.setSndFile(dir.path());
    EXPECT_FALSE(control.MemWav().has_value());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("EmbedSound Error"));
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("An error occured.\r\n")));
    EXPECT_GT(messages[0].text.size(), QStringLiteral("An error occured.\r\n").size());
}

TEST_F(EmbedFileTest, TheSamePathTwiceReadsTheFileAgainAndReportsAgain) {
    const QString path = writeFile(QStringLiteral("again.wav"), pattern(2048, 1));
    control.setSndFile(path);
    const QByteArray changed = pattern(3072, 2);
    writeFile(QStringLiteral("again.wav"), changed);
    // Made after the first embed, so its count of 2 belongs to the second alone, while messages
    // holds both.
    QSignalSpy spy(&control, &EmbedSound::propertyChanged);
    control.setSndFile(path);

    ASSERT_TRUE(control.MemWav().has_value());
    EXPECT_EQ(control.MemWav()->size(), 3073);
    EXPECT_EQ(control.MemWav()->left(3072), changed);
    EXPECT_EQ(spy.count(), 2);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral(" 2 Kb.")));
    EXPECT_TRUE(messages[1].text.endsWith(QStringLiteral(" 3 Kb.")));
}

// Without a handler the control shows a real message box; the design-time tool relies on it.
TEST_F(EmbedFileTest, WithoutAHandlerTheErrorIsARealMessageBox) {
    control.setMessageHandler(nullptr);
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // setSndFile does not return while the box is open, so the closing is queued beforehand: the
    // box's own event loop runs it, and accept lets the call below go on.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->accept();
    });
    control.setSndFile(writeFile(QStringLiteral("empty.wav"), QByteArray()));
    EXPECT_EQ(title, QStringLiteral("EmbedSound Error"));
    // The real box holds a bare \n where a handler receives \r\n.
    EXPECT_EQ(text, QStringLiteral("An error occured.\n"));
    EXPECT_EQ(icon, QMessageBox::Warning);
}

} // namespace
} // namespace embedsound
