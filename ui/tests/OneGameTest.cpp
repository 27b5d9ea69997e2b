// One game per desktop: which desktop a start is on, where its lock lies, and what a second start
// gets from the first, also when the first was killed or is still starting.
#include "ui/OneGame.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace ui::test {
namespace {

using namespace std::chrono_literals;

struct DesktopCase {
    const char* platform;
    const char* x11;
    const char* wayland;
    std::optional<std::string> name;
};

void PrintTo(const DesktopCase& c, std::ostream* os) {
    *os << c.platform << " DISPLAY=" << (c.x11 ? c.x11 : "(unset)")
        << " WAYLAND_DISPLAY=" << (c.wayland ? c.wayland : "(unset)");
}

class DesktopName : public ::testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopName, aDisplayIsOneDesktopWhateverScreenIsNamed) {
    EXPECT_EQ(desktopName(GetParam().platform, GetParam().x11, GetParam().wayland), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, DesktopName,
    ::testing::Values(DesktopCase{"xcb", ":0", nullptr, "x11-:0"},
                      DesktopCase{"xcb", ":0.1", nullptr, "x11-:0"},
                      DesktopCase{"xcb", "unix:57.0", nullptr, "x11-:57"},
                      DesktopCase{"xcb", "localhost:10.0", "wayland-0", "x11-localhost:10"},
                      DesktopCase{"xcb", "/tmp/launch-a/org.x:0", nullptr, "x11-_tmp_launch-a_org.x:0"},
                      DesktopCase{"xcb", nullptr, "wayland-0", std::nullopt},
                      DesktopCase{"xcb", "", nullptr, std::nullopt},
                      DesktopCase{"wayland", nullptr, "wayland-1", "wayland-wayland-1"},
                      DesktopCase{"wayland-egl", ":0", nullptr, "wayland-wayland-0"},
                      DesktopCase{"offscreen", ":0", "wayland-0", std::nullopt},
                      DesktopCase{"minimal", ":0", nullptr, std::nullopt}));

class OneGameTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    std::string path(const char* name = "") const {
        return dir_.filePath(QString::fromUtf8(name)).toStdString();
    }
    std::string folder() const { return dir_.path().toStdString(); }

    QTemporaryDir dir_;
};

TEST_F(OneGameTest, theRuntimeFolderIsUsedOnlyWhenItIsTheUsersAlone) {
    const std::string runtime = path("run");
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    EXPECT_EQ(lockFolder(runtime.c_str(), folder()), runtime);

    // Open to others, relative or missing: the private folder in the temporary one instead.
    const std::string fallback = folder() + "/glim-" + std::to_string(geteuid());
    ASSERT_EQ(chmod(runtime.c_str(), 0750), 0);
    EXPECT_EQ(lockFolder(runtime.c_str(), folder()), fallback);
    EXPECT_EQ(lockFolder("run", folder()), fallback);
    EXPECT_EQ(lockFolder(nullptr, folder()), fallback);
    struct stat made {};
    ASSERT_EQ(stat(fallback.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u) << "nobody else may enter the folder of the locks";
}

TEST_F(OneGameTest, aFallbackFolderSomeoneElseCouldEnterOrALinkIsRefused) {
    const std::string fallback = folder() + "/glim-" + std::to_string(geteuid());
    ASSERT_EQ(mkdir(fallback.c_str(), 0777), 0);
    ASSERT_EQ(chmod(fallback.c_str(), 0777), 0);
    EXPECT_EQ(lockFolder(nullptr, folder()), std::nullopt);
    ASSERT_EQ(rmdir(fallback.c_str()), 0);

    const std::string elsewhere = path("elsewhere");
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(symlink(elsewhere.c_str(), fallback.c_str()), 0);
    EXPECT_EQ(lockFolder(nullptr, folder()), std::nullopt);
}

// The first game serves on this thread's event loop while a second start runs on another.
TEST_F(OneGameTest, aSecondStartIsAnsweredOnceTheFirstGameCameToTheFront) {
    OneGame first = OneGame::claim(folder(), "x11-:5");
    ASSERT_EQ(first.role(), OneGame::Role::First);
    EXPECT_TRUE(first.plays());
    int broughtToFront = 0;
    first.serve([&] { ++broughtToFront; });

    for (int start = 1; start <= 2; ++start) {
        std::atomic<bool> done = false;
        std::optional<OneGame::Role> second;
        std::thread later([&] {
            second = OneGame::claim(folder(), "x11-:5").role();
            done = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!done && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        later.join();
        EXPECT_EQ(second, OneGame::Role::SecondAnswered) << "start " << start;
        EXPECT_EQ(broughtToFront, start) << "once per later start";
    }

    // Another display is another desktop.
    EXPECT_EQ(OneGame::claim(folder(), "x11-:6").role(), OneGame::Role::First);
}

TEST_F(OneGameTest, aSecondStartThatTheFirstDoesNotAnswerDoesNotPlay) {
    OneGame first = OneGame::claim(folder(), "x11-:5");
    ASSERT_EQ(first.role(), OneGame::Role::First);
    // No event loop turns: the first game never answers.
    const OneGame second = OneGame::claim(folder(), "x11-:5", 300ms);
    EXPECT_EQ(second.role(), OneGame::Role::SecondSilent);
    EXPECT_FALSE(second.plays());
}

// A socket file bound and closed without being removed, as a killed game leaves it.
void leaveSocketFile(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

// A process that holds the lock for `seconds` and dies as a game dies: the shell opens the file,
// util-linux's flock locks it as a game does, and the shell becomes sleep, which keeps it open.
void holdLock(QProcess& holder, const std::string& lock, const char* seconds) {
    holder.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("exec 9>\"$0\" && flock 9 && exec sleep $1"),
                  QString::fromStdString(lock), QString::fromLatin1(seconds)});
    ASSERT_TRUE(holder.waitForStarted());
}

// Waits until another process holds the lock file.
bool heldElsewhere(const std::string& lock) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
        const bool held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0)
            close(fd); // also lets go of a lock this test took by mistake
        if (held)
            return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

TEST_F(OneGameTest, aGameKilledWithTheLockLeavesNothingThatStopsTheNextOne) {
    const std::string lock = folder() + "/glim-x11-:5.lock";
    QProcess holder;
    ASSERT_NO_FATAL_FAILURE(holdLock(holder, lock, "60"));
    ASSERT_TRUE(heldElsewhere(lock));
    ASSERT_EQ(OneGame::claim(folder(), "x11-:5", 200ms).role(), OneGame::Role::SecondSilent)
        << "the lock is held";
    ASSERT_NO_FATAL_FAILURE(leaveSocketFile(folder() + "/glim-x11-:5.socket"));
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished());

    OneGame next = OneGame::claim(folder(), "x11-:5", 200ms);
    EXPECT_EQ(next.role(), OneGame::Role::First);
    // Its socket is a live one again: a later start reaches it (and, unserved, hears nothing).
    EXPECT_EQ(OneGame::claim(folder(), "x11-:5", 200ms).role(), OneGame::Role::SecondSilent);
}

TEST_F(OneGameTest, aHolderThatEndsWhileAStartWaitsLeavesThatStartToPlay) {
    const std::string lock = folder() + "/glim-x11-:5.lock";
    QProcess holder; // locks and never listens, then ends: a game that died while starting
    ASSERT_NO_FATAL_FAILURE(holdLock(holder, lock, "1"));
    ASSERT_TRUE(heldElsewhere(lock));
    EXPECT_EQ(OneGame::claim(folder(), "x11-:5", 30s).role(), OneGame::Role::First);
    holder.waitForFinished();
}

} // namespace
} // namespace ui::test
