// The real game in a process at its limits: a thread it cannot have, an address space too small
// for all it would take. It plays on without what it lacks and says so in one line, or ends with
// one line and exit code 1: never an abort, never a game that hangs.
#include "tests/support/realgame/GameOnServer.h"

#include "tests/support/WaitUntil.h"
#include "tests/support/realgame/RunningGame.h"

#include <optional>
#include <sys/wait.h>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;

// Generous: a start under a memory limit on a loaded machine; none of them is what a test measures.
inline constexpr auto kRunWithin = 90s;
inline constexpr auto kLineWithin = kGenerousWait;

// The game's own lines on standard error, which all begin with its name.
QStringList gameLines(const QByteArray& log) {
    QStringList lines;
    for (const QByteArray& line : log.split('\n'))
        if (line.startsWith("glim: "))
            lines << QString::fromLocal8Bit(line);
    return lines;
}

// The settings that preload ScarceProcess.cpp's library into the game, with `setting` for it.
QStringList scarce(const QString& setting) {
    QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
    // The sanitizers' runtime would otherwise insist on being loaded before the preloaded library.
    sanitizer += QByteArray(sanitizer.isEmpty() ? "" : ":") + "verify_asan_link_order=0";
    return {QStringLiteral("LD_PRELOAD=" GLIM_SCARCE_PROCESS), setting,
            QStringLiteral("ASAN_OPTIONS=") + QString::fromLatin1(sanitizer)};
}

class RealGameScarce : public GameOnServer {
  protected:
    struct Run {
        bool ended = false;
        bool shown = false; // its main window showed, and Exit was clicked
        bool exited = false; // it ended by itself, not by a signal
        int exitCode = -1;
        int signal = 0; // the one that ended it, when not `exited`
        QByteArray log;
    };

    // The game started on its own, not through startGame(), which expects its window: it runs
    // until it ends by itself or, once its main window shows, until Exit ends it.
    Run runAlone(const QStringList& settings) {
        GameLaunch launch = gameOnDisplay(displayName().toStdString(), folder().toStdString());
        for (const QString& setting : settings)
            launch.environment[setting.section('=', 0, 0).toStdString()] = setting.section('=', 1).toStdString();
        RunningGame game(launch);
        Run run;
        if (!game.isStarted())
            return run;
        std::optional<int> status;
        run.ended = static_cast<bool>(test_support::waitUntil(
            [&] {
                if ((status = game.wait(200ms)))
                    return true;
                if (!run.shown && !mainWindow().isEmpty()) {
                    run.shown = true;
                    click(kExitCentre);
                }
                return false;
            },
            kRunWithin, "the game's end", 0ms));
        if (status) {
            run.exited = WIFEXITED(*status);
            run.exitCode = run.exited ? WEXITSTATUS(*status) : -1;
            run.signal = WIFSIGNALED(*status) ? WTERMSIG(*status) : 0;
        }
        run.log = QByteArray::fromStdString(game.log());
        return run;
    }
};

struct RefusedThread {
    const char* name;
    const char* refused; // GLIM_TEST_REFUSED_THREAD
    const char* line;    // the game's one line, or its start; nullptr: the game says nothing
    bool plays;
};

void PrintTo(const RefusedThread& c, std::ostream* os) {
    *os << c.name;
}

const RefusedThread kRefused[] = {
    // The game's own threads in the order its start makes them: the display check, the font
    // configuration, the watch over Qt's start, the pads' (once a window has the focus), the
    // sound's (a moment later).
    {"DisplayCheck", "libstdc++:1", "glim: cannot check the X display ", false},
    {"FontConfiguration", "libstdc++:2", nullptr, true},
    {"StartWatch", "libstdc++:3", nullptr, true},
    {"Pads", "libstdc++:4",
     "glim: no gamepads: their thread cannot be started (Resource temporarily unavailable)", true},
    {"Sound", "libstdc++:5",
     "glim: no sound: its thread cannot be started (Resource temporarily unavailable)", true},
    // Qt's own: the reader of the display's events, then its D-Bus connection, which it opens at
    // the first caption of a control and would wait for without end.
    {"QtDisplayReader", "libQt6Core:1", "glim: cannot open a window on the X display ", false},
    {"QtDBus", "libQt6Core:2",
     "glim: cannot go on: Qt cannot start a thread it needs (Resource temporarily unavailable)", false},
};

class RefusedThreads : public RealGameScarce, public ::testing::WithParamInterface<RefusedThread> {};

// Regression: the sound thread's refused start threw, and the game aborted with a core dump.
TEST_P(RefusedThreads, TheGamePlaysWithoutWhatItLacksOrEndsWithOneLine) {
    const RefusedThread& c = GetParam();
    const QStringList settings = scarce(QStringLiteral("GLIM_TEST_REFUSED_THREAD=") + c.refused);
    if (!c.plays) {
        const Run run = runAlone(settings);
        ASSERT_TRUE(run.ended) << "the game neither ended nor showed its window; " << run.log.toStdString();
        EXPECT_FALSE(run.shown);
        EXPECT_TRUE(run.exited) << run.log.toStdString();
        EXPECT_EQ(run.exitCode, 1);
        const QStringList lines = gameLines(run.log);
        ASSERT_EQ(lines.size(), 1) << run.log.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QLatin1String(c.line))) << lines[0].toStdString();
        return;
    }
    ASSERT_NO_FATAL_FAILURE(startGame(settings));
    if (c.line)
        EXPECT_TRUE(waitUntil([&] { return log().contains(c.line); }, kLineWithin)) << "no line says so";
    // A whole lost game, its crash sound and its save.
    ASSERT_NO_FATAL_FAILURE(playUntilLost());
    xdotool({"type", "--delay", "40", "Ada"});
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitUntil([this] { return !panelShown(); }, kGenerousWait)) << "the name was not saved";
    EXPECT_TRUE(highScoreFile().startsWith("Ada\r\n")) << highScoreFile().toStdString();
    ASSERT_NO_FATAL_FAILURE(exitGame());
    const QStringList lines = gameLines(log());
    EXPECT_EQ(lines.size(), c.line ? 1 : 0) << log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Threads, RefusedThreads, ::testing::ValuesIn(kRefused),
                         [](const ::testing::TestParamInfo<RefusedThread>& info) { return info.param.name; });

class MemoryLimit : public RealGameScarce, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP()
            << "the address sanitizer's shadow memory does not fit under a limit of the address space";
#endif
        RealGameScarce::SetUp();
    }
};

// As `ulimit -v` before the start: where the memory runs out varies from start to start (and, at
// the lowest limits, whether it runs out before or after the window shows), and whatever it leaves
// out, the game either plays (and Exit ends it with 0) or ends with its one line and 1.
// Regression: at 160000 KiB it aborted with a core dump at nearly every start.
TEST_P(MemoryLimit, TheGamePlaysOrEndsWithOneLineButNeverAborts) {
    const Run run = runAlone(scarce(QStringLiteral("GLIM_TEST_ADDRESS_SPACE_KB=%1").arg(GetParam())));
    ASSERT_TRUE(run.ended) << "the game neither ended nor showed its window; " << run.log.toStdString();
    EXPECT_TRUE(run.exited) << "ended by signal " << run.signal << (run.shown ? " after its window showed; " : "; ")
                            << run.log.toStdString();
    EXPECT_FALSE(run.log.contains("terminate called")) << run.log.toStdString();
    if (run.shown && run.exitCode == 0)
        return;
    EXPECT_EQ(run.exitCode, 1) << run.log.toStdString();
    const QStringList lines = gameLines(run.log);
    ASSERT_FALSE(lines.isEmpty()) << run.log.toStdString();
    EXPECT_TRUE(lines.last().startsWith(QLatin1String("glim: cannot "))) << lines.last().toStdString();
}

INSTANTIATE_TEST_SUITE_P(KiB, MemoryLimit, ::testing::Values(140000, 150000, 160000, 170000, 200000));

} // namespace
} // namespace ui::test
