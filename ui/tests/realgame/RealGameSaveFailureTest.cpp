// The real game where OK cannot save (a directory that takes no file): the message box shows over
// the game and holds it, Enter answers it, and the game goes on to a new game that plays; so it
// does where the game has used up its open files as well.
#include "tests/support/ScratchFolder.h"
#include "tests/support/realgame/GameOnServer.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <set>

#include <sys/resource.h>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;

class RealGameSaveFailure : public GameOnServer {
  protected:
    // The game's folder takes no file; the test is skipped where that cannot be made.
    void SetUp() override {
        GameOnServer::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString folder = QFileInfo(filePath(QStringLiteral("Glim.nrz"))).absolutePath();
        // As root the immutable flag, which root cannot write through either.
        const std::optional<bool> byFlag = makeUnwritable(folder.toStdString());
        if (!byFlag)
            GTEST_SKIP()
                << "cannot make the directory unwritable here (as root this needs the immutable flag)";
        unlock_.emplace(*byFlag, folder);
    }

    // The game's own windows on the screen.
    QStringList windowsShown() {
        return xdotool({"search", "--onlyvisible", "--class", "glim"}).split('\n', Qt::SkipEmptyParts);
    }

  private:
    struct Unlock {
        Unlock(bool flag, QString path) : byFlag(flag), folder(std::move(path)) {}
        ~Unlock() { makeWritableAgain(folder.toStdString(), byFlag); }
        bool byFlag;
        QString folder;
    };
    std::optional<Unlock> unlock_;
};

TEST_F(RealGameSaveFailure, IsToldInABoxThatEnterAnswersAndANewGamePlays) {
    const QString folder = QFileInfo(filePath(QStringLiteral("Glim.nrz"))).absolutePath();

    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(playUntilLost());
    // The box is one window more than the game's own.
    const qsizetype windowsBefore = windowsShown().size();
    xdotool({"type", "--delay", "40", "Kim"});
    click(kOkCentre);

    // The box stands over the game and holds OK's handler: the panel stays until it is answered.
    ASSERT_TRUE(waitUntil([&] { return windowsShown().size() == windowsBefore + 1; }, 10s))
        << "no message box";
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

// The lowest descriptor number the process has free: with its limit of open files set there, it
// can open no more.
int lowestFreeDescriptor(qint64 pid) {
    std::set<int> used;
    for (const QString& fd :
         QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::AllEntries | QDir::System))
        used.insert(fd.toInt());
    int free = 0;
    while (used.contains(free))
        ++free;
    return free;
}

// Where a window lies on the screen, as xdotool tells it.
QRect windowArea(const QString& geometry) {
    static const QRegularExpression pattern(
        QStringLiteral("Position: (-?\\d+),(-?\\d+).*Geometry: (\\d+)x(\\d+)"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto match = pattern.match(geometry);
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
            match.captured(4).toInt()};
}

// Regression: with the game at its limit of open files (ulimit -n), the box of a failed save stayed
// an empty, see-through frame that neither Enter nor Escape nor its close button dismissed: Qt waited
// for good for the descriptor of the shared memory it paints a new window through.
TEST_F(RealGameSaveFailure, AtTheLimitOfOpenFilesTheBoxShowsItsTextAndEnterAnswersIt) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime opens descriptors of its own (a pipe to check a pointer's "
                    "memory), which a game at its limit does not have";
#endif
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(playUntilLost());
    xdotool({"type", "--delay", "40", "Kim"});
    const QStringList before = windowsShown();
    rlimit now{};
    ASSERT_EQ(::prlimit(pid_t(gameProcessId()), RLIMIT_NOFILE, nullptr, &now), 0);
    const rlimit none{rlim_t(lowestFreeDescriptor(gameProcessId())), now.rlim_max};
    ASSERT_EQ(::prlimit(pid_t(gameProcessId()), RLIMIT_NOFILE, &none, nullptr), 0);
    click(kOkCentre);

    QString box;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const QString& id : windowsShown())
                if (!before.contains(id))
                    box = id;
            return !box.isEmpty();
        },
        10s))
        << "no message box";
    // Inside its frame, drawn: the face of the game's style and dark text on it.
    const QRect area = windowArea(xdotool({"getwindowgeometry", box})).adjusted(4, 4, -4, -4);
    ASSERT_FALSE(area.isEmpty());
    const QRgb face = qRgb(212, 208, 200); // the Windows style's window colour
    const auto dark = [](QRgb p) { return qGray(p) < 64; };
    EXPECT_TRUE(waitUntil(
        [&] {
            const QImage now = screen();
            return medianColour(now, area) == face && pixelsWhere(now, area, dark) > 100;
        },
        10s))
        << "the box is not drawn";
    if (const QByteArray shots = qgetenv("GLIM_SCREENSHOT_DIR"); !shots.isEmpty())
        screen().save(
            QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("save-failure-no-files.png")));

    xdotool({"key", "Return"});
    ASSERT_TRUE(waitUntil([this] { return !panelShown(); }, kGenerousWait)) << "Enter did not answer the box";
    const qsizetype framesBefore = framesLogged();
    click(kContinueCentre);
    EXPECT_TRUE(waitUntil([&] { return framesLogged() > framesBefore + 20; }, 60s))
        << "no new game after the box";
    ASSERT_NO_FATAL_FAILURE(exitGame());
}

} // namespace
} // namespace ui::test
