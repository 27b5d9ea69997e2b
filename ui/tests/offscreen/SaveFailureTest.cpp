// OK after a lost game where the table cannot be saved: the player is told in one message box over
// the main window, with the system's reason, and the game goes on to a new game; the old file, if
// any, stays as it was.
#include "tests/support/TableFolder.h"
#include "tests/support/windows/FramePlayer.h"
#include "tests/support/windows/WindowInput.h"
#include "widgets/HighScorePanel.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include <gtest/gtest.h>

namespace ui::test {
namespace {

using namespace ::test_support;

struct ToldBox {
    int shown = 0;
    QString text;
    QString reason;
    QWidget* over = nullptr;
};

// Loses a game on a fresh main window, types a name and presses OK, answering every message box
// that shows meanwhile as the player would.
ToldBox loseAndPressOk() {
    ShownForm1 shown(11);
    Form1& form = *shown.form;
    const Form1Controls& c = form.controls();
    {
        FramePlayer pilot(form, FramePlayer::Aim::Crash);
        clickOn(c.Command2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.game().state.Running; }, 600000));
    }
    EXPECT_TRUE(c.Frame1->isVisible());
    typeText(form, "Ana");

    ToldBox told;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        ++told.shown;
        told.text = box->text();
        told.reason = box->informativeText();
        told.over = box->parentWidget() ? box->parentWidget()->window() : nullptr;
        box->button(QMessageBox::Ok)->click();
    });
    answer.start(20);
    clickOn(c.Frame1->Command1()); // returns once the box, if any, is answered
    answer.stop();

    EXPECT_FALSE(c.Frame1->isVisible()) << "the panel goes after the message";
    EXPECT_TRUE(c.Command2->isVisible()) << "a new game waits for Continue";
    EXPECT_EQ(c.Cash2->text(), "0");
    if (told.shown)
        EXPECT_EQ(told.over, &form) << "the box stands over the main window";
    return told;
}

void expectToldOnce(const ToldBox& told, const char* reason) {
    EXPECT_EQ(told.shown, 1);
    std::printf("told: %s / %s\n", qPrintable(told.text), qPrintable(told.reason));
    EXPECT_EQ(told.text, QStringLiteral("The high scores could not be saved."));
    EXPECT_TRUE(told.reason.startsWith(QFileInfo(QStringLiteral("Glim.nrz")).absoluteFilePath() + ": "))
        << told.reason.toStdString();
    if (reason)
        EXPECT_TRUE(told.reason.endsWith(QString::fromLatin1(reason))) << told.reason.toStdString();
}

using SaveFailureTold = test_support::TableFolderTest;

TEST_F(SaveFailureTold, ReadOnlyDirectoryWithoutATable) {
    // As root the directory is locked with the immutable flag, which root cannot write through
    // either (permission bits would not stop root).
    if (!lock(path()))
        GTEST_SKIP() << "cannot make the directory unwritable here (as root this needs the immutable flag)";
    const ToldBox told = loseAndPressOk();
    expectToldOnce(told, nullptr); // "Permission denied", or "Operation not permitted" by the flag
    EXPECT_EQ(entries(), QStringList{});
}

TEST_F(SaveFailureTold, ReadOnlyDirectoryWithAWritableTableSavesInPlaceWithoutAWord) {
    plant(" \r\n 0\r\n \r\n 0\r\n \r\n 0\r\n \r\n 0\r\n \r\n 0\r\n");
    if (!lock(path()))
        GTEST_SKIP() << "cannot make the directory unwritable here (as root this needs the immutable flag)";
    const ToldBox told = loseAndPressOk();
    EXPECT_EQ(told.shown, 0);
    ASSERT_TRUE(fileBytes());
    EXPECT_TRUE(fileBytes()->startsWith("Ana\r\n 0\r\n")) << "saved in place";
}

using SaveFailureOnFullDisk = test_support::TableOnFullDiskTest;

TEST_F(SaveFailureOnFullDisk, IsToldAndTheOldTableStays) {
    const QByteArray old("Bob\r\n 0\r\nBob\r\n 0\r\nBob\r\n 0\r\nBob\r\n 0\r\nBob\r\n 0\r\n");
    plant(old);
    fillUp();
    const ToldBox told = loseAndPressOk();
    expectToldOnce(told, ": No space left on device");
    EXPECT_EQ(fileBytes(), old);
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("Glim.nrz"), QStringLiteral("filler")}));
}

} // namespace
} // namespace ui::test
