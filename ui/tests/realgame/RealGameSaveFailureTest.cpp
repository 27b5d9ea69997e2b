// The real game where OK cannot save (a directory that takes no file): the message box shows over
// the game and holds it, Enter answers it, and the game goes on to a new game that plays.
#include "tests/support/TableFolder.h"
#include "tests/support/realgame/GameOnServer.h"

#include <QDir>
#include <QFileInfo>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;

class RealGameSaveFailure : public GameOnServer {};

TEST_F(RealGameSaveFailure, IsToldInABoxThatEnterAnswersAndANewGamePlays) {
    const QString folder = QFileInfo(filePath(QStringLiteral("Glim.nrz"))).absolutePath();
    // As root the immutable flag, which root cannot write through either.
    const std::optional<bool> byFlag = test_support::makeUnwritable(folder.toStdString());
    if (!byFlag)
        GTEST_SKIP() << "cannot make the directory unwritable here (as root this needs the immutable flag)";
    struct Unlock {
        bool byFlag;
        QString folder;
        ~Unlock() { test_support::makeWritableAgain(folder.toStdString(), byFlag); }
    } unlock{*byFlag, folder};

    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(playUntilLost());
    // The game's own windows on the screen; the box is one more.
    const auto windowsShown = [this] {
        return xdotool({"search", "--onlyvisible", "--class", "glim"}).split('\n', Qt::SkipEmptyParts).size();
    };
    const qsizetype windowsBefore = windowsShown();
    xdotool({"type", "--delay", "40", "Kim"});
    click(kOkCentre);

    // The box stands over the game and holds OK's handler: the panel stays until it is answered.
    ASSERT_TRUE(waitUntil([&] { return windowsShown() == windowsBefore + 1; }, 10s)) << "no message box";
    const QImage told = screen();
    if (const QByteArray shots = qgetenv("GLIM_SCREENSHOT_DIR"); !shots.isEmpty())
        told.save(QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("save-failure.png")));
    EXPECT_TRUE(panelShown()) << "the panel waits behind the box";

    xdotool({"key", "Return"});
    ASSERT_TRUE(waitUntil([this] { return !panelShown(); }, kGenerousWait)) << "Enter did not answer the box";
    const qsizetype framesBefore = framesLogged();
    click(kContinueCentre);
    EXPECT_TRUE(waitUntil([&] { return framesLogged() > framesBefore + 20; }, 60s))
        << "no new game after the box";
    ASSERT_NO_FATAL_FAILURE(exitGame());
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

} // namespace
} // namespace ui::test
