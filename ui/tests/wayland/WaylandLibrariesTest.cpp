// The real game on the tests' weston draws nothing with OpenGL, so none of Mesa's drivers and no
// LLVM may be in its memory once its window has shown (Qt's Wayland platform used to load them to
// ask whether it may draw decorations).
#include "tests/support/ScratchFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/Weston.h"
#include "tests/support/realgame/RunningGame.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace ui::test {
namespace {

using namespace std::chrono_literals;
using namespace ::test_support;

inline constexpr auto kShownTimeout = 30s;

TEST(WaylandGame, HasNoOpenGlDriverNorLlvmInItsMemoryOnceItsWindowShows) {
    if (!Weston::isRunning())
        GTEST_SKIP() << Weston::failure();
    ScratchFolder work;
    ASSERT_TRUE(work.isValid());
    // The measurements' input plugin, loaded for the one thing it reports: the window has shown.
    const std::string drive = work.filePath("drive");
    ASSERT_EQ(mkfifo(drive.c_str(), 0600), 0);
    GameLaunch launch;
    launch.folder = work.path();
    launch.environment = {{"QT_QPA_PLATFORM", "wayland"},
                          {"SDL_AUDIODRIVER", "dummy"},
                          {"HOME", work.path()},
                          {"QT_PLUGIN_PATH", GLIM_DRIVE_PLUGINS},
                          {"QT_QPA_GENERIC_PLUGINS", "glimdrive:" + drive}};
    RunningGame game(launch);
    ASSERT_TRUE(game.isStarted());
    const QString shown = QString::fromStdString(drive + ".shown");
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(shown); }, kShownTimeout,
                          "the game's window to show on weston"));

    QFile maps(QStringLiteral("/proc/%1/maps").arg(game.pid()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromLocal8Bit(maps.readAll());
    EXPECT_TRUE(mapped.contains(QLatin1String("libQt6WaylandClient"))) << "the game is not on Wayland";
    for (const char* library : {"libEGL_mesa", "swrast_dri", "libLLVM", "libglapi", "libGLESv2"})
        EXPECT_FALSE(mapped.contains(QLatin1String(library))) << library << " is loaded";
}

} // namespace
} // namespace ui::test
