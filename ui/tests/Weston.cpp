// Starting and stopping the tests' weston, and its screenshots.
#include "ui/tests/Weston.h"

#include "display/tests/Subprocess.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ui::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using display::testing::Subprocess;

inline constexpr auto kStartTimeout = 30s;
inline constexpr auto kShotTimeout = 30s;
inline constexpr const char* kWeston = "/usr/bin/weston";
inline constexpr const char* kScreenshooter = "/usr/bin/weston-screenshooter";

// Holds weston's socket and log, so it must outlive the process. Being declared before weston, it
// is also destroyed after it at program exit.
std::unique_ptr<QTemporaryDir> runtime;
std::unique_ptr<Subprocess> weston;
// Empty until a start fails.
std::string reason;

// Tries a real connection, because a socket file can exist before anything listens on it.
bool accepts(const std::string& path) {
    sockaddr_un address{};
    // The extra byte is for the closing NUL, which the zeroed address supplies: with Linux's 108
    // bytes, a path of 107 characters still fits.
    if (path.size() + 1 > sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return ok;
}

} // namespace

// Must run before the QApplication is created, as Qt reads its platform from the environment then.
// The variables are set once weston answers, so a failed start leaves the environment as it was.
bool Weston::start() {
    if (access(kWeston, X_OK) != 0 || access(kScreenshooter, X_OK) != 0) {
        reason = "weston and weston-screenshooter are needed (scripts/deps --test installs them)";
        return false;
    }
    runtime = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/glim-weston-XXXXXX"));
    if (!runtime->isValid()) {
        reason = "no runtime folder for weston";
        return false;
    }
    // The XDG rules want a runtime folder open to its owner alone, mode 0700.
    QFile::setPermissions(runtime->path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const std::string folder = runtime->path().toStdString();
    const std::string socketName = "glim-test";
    // A shell watches the test program and ends weston should the program die without stopping it.
    const std::string watch = "\"$@\" & w=$!; while kill -0 " + std::to_string(getpid()) +
                              " 2>/dev/null && kill -0 $w 2>/dev/null; do sleep 0.5; done; kill $w";
    // The word after the script becomes the shell's $0, so "$@" starts at weston's own path. The
    // script checks both processes about twice a second; kill -0 tests that a process exists
    // without sending it a signal.
    weston = std::make_unique<Subprocess>(
        std::vector<std::string>{"/bin/sh", "-c", watch, "weston-watch", kWeston,
                                 "--backend=headless-backend.so", "--use-pixman", "--debug",
                                 "--width=" + std::to_string(kOutput.width()),
                                 "--height=" + std::to_string(kOutput.height()), "--socket=" + socketName,
                                 "--log=" + folder + "/weston.log", "--idle-time=0"},
        std::map<std::string, std::string>{{"XDG_RUNTIME_DIR", folder}});
    const auto deadline = Clock::now() + kStartTimeout;
    while (!accepts(folder + "/" + socketName)) {
        // A status from the zero wait means the shell has ended, so a weston that dies early is
        // noticed before the 30 seconds are over. The folder is kept so that its log can be read.
        if (Clock::now() >= deadline || weston->wait(0ms)) {
            reason = "weston did not start; see its log in " + folder;
            weston.reset();
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    qputenv("XDG_RUNTIME_DIR", runtime->path().toLocal8Bit());
    // A bare socket name is looked up in XDG_RUNTIME_DIR, so the two variables belong together.
    qputenv("WAYLAND_DISPLAY", QByteArray::fromStdString(socketName));
    qputenv("QT_QPA_PLATFORM", "wayland");
    return true;
}

void Weston::stop() {
    weston.reset(); // kills its process group and reaps it
    runtime.reset();
}

// Asks after the watching shell, which can outlast weston by about half a second. False before a
// start and after stop.
bool Weston::isRunning() {
    return weston && !weston->wait(0ms);
}

const std::string& Weston::failure() {
    return reason;
}

// A new folder for each shot means that the one PNG found there comes from this run. Failures and
// a timeout give a null image.
QImage Weston::screenshot() {
    QTemporaryDir into;
    if (!into.isValid() || !runtime)
        return {};
    // The screenshooter writes wayland-screenshot-<time>.png into its working folder.
    Subprocess shooter{
        {"/bin/sh", "-c", "cd \"$1\" && exec \"$2\"", "shoot", into.path().toStdString(), kScreenshooter},
        {{"XDG_RUNTIME_DIR", runtime->path().toStdString()}}};
    if (!shooter.isStarted())
        return {};
    shooter.closeInput();
    const auto status = shooter.wait(kShotTimeout);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        return {};
    const QFileInfoList shots = QDir(into.path()).entryInfoList({QStringLiteral("*.png")}, QDir::Files);
    if (shots.size() != 1)
        return {};
    // The pixels are loaded into memory here, before the folder is deleted on return.
    return QImage(shots.front().filePath()).convertToFormat(QImage::Format_RGB32);
}

} // namespace ui::test
