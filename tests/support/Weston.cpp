// Starting and stopping the tests' weston, and its screenshots.
#include "tests/support/Weston.h"

#include "tests/support/Subprocess.h"
#include "tests/support/WaitUntil.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {
namespace {

// Both limits are 30 s, the shared bound. start() gives up earlier when weston ends first.
inline constexpr auto kStartTimeout = kGenerousWait;
inline constexpr auto kShotTimeout = kGenerousWait;
inline constexpr const char* kWeston = "/usr/bin/weston";
inline constexpr const char* kScreenshooter = "/usr/bin/weston-screenshooter";

// State shared by the static methods: an empty runtime means there is no folder to remove or take
// pictures from. start() fills it once the folder exists, and only stop() clears it, so it stays
// set after weston fails to start.
std::string runtime;
std::unique_ptr<Subprocess> weston;
std::string reason;

// Connects for real and hangs up at once, because the socket's file can exist before weston
// listens on it.
bool accepts(const std::string& path) {
    sockaddr_un address{};
    // The extra one is the closing zero. copy() writes none, but the address starts zeroed, so a
    // path that passes this check stays terminated.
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

// The output asked for by GLIM_TEST_WESTON_SIZE, else the usual one.
std::pair<int, int> outputSize() {
    int width = 0, height = 0;
    // "1024x768" gives 1024 and 768; "1024" fills only one number and "0x768" gives a width of 0,
    // so both fall back to the usual size.
    if (const char* size = std::getenv("GLIM_TEST_WESTON_SIZE");
        size && std::sscanf(size, "%dx%d", &width, &height) == 2 && width > 0 && height > 0)
        return {width, height};
    return {Weston::kOutputWidth, Weston::kOutputHeight};
}

} // namespace

int Weston::outputWidth() {
    return outputSize().first;
}

int Weston::outputHeight() {
    return outputSize().second;
}

bool Weston::start() {
    // Checked together up front, so a missing screenshooter fails the start and not the first
    // picture.
    if (access(kWeston, X_OK) != 0 || access(kScreenshooter, X_OK) != 0) {
        reason = "weston and weston-screenshooter are needed (scripts/deps --test installs them)";
        return false;
    }
    // mkdtemp makes it readable by its owner only, as a runtime folder must be.
    std::string pattern = (std::filesystem::temp_directory_path() / "glim-weston-XXXXXX").string();
    // mkdtemp replaces the X's in place, which is why pattern is not const.
    if (!mkdtemp(pattern.data())) {
        reason = "no runtime folder for weston";
        return false;
    }
    runtime = pattern;
    const std::string socketName = "glim-test";
    // A shell watches the test program and ends weston should the program die without stopping it.
    const std::string watch = "\"$@\" & w=$!; while kill -0 " + std::to_string(getpid()) +
                              " 2>/dev/null && kill -0 $w 2>/dev/null; do sleep 0.5; done; kill $w";
    // "weston-watch" becomes the shell's $0; everything from kWeston on is "$@", the command it
    // runs in the background.
    weston = std::make_unique<Subprocess>(
        std::vector<std::string>{"/bin/sh", "-c", watch, "weston-watch", kWeston,
                                 "--backend=headless-backend.so", "--use-pixman", "--debug",
                                 "--width=" + std::to_string(outputWidth()),
                                 "--height=" + std::to_string(outputHeight()), "--socket=" + socketName,
                                 "--log=" + runtime + "/weston.log", "--idle-time=0"},
        std::map<std::string, std::string>{{"XDG_RUNTIME_DIR", runtime}});
    bool ended = false;
    const bool listening = waitUntil(
        [&] {
            // An early end also stops the wait, so that a weston that dies at once does not cost
            // the full limit; `ended` then tells that case from success.
            ended = !weston->isStarted() || weston->wait(0ms).has_value();
            return ended || accepts(runtime + "/" + socketName);
        },
        kStartTimeout, "weston's socket");
    if (!listening || ended) {
        reason = "weston did not start; see its log in " + runtime;
        // The folder stays, since the message points to the log in it; stop() removes it.
        weston.reset();
        return false;
    }
    // Set only once weston listens, so a failed start leaves the environment as it was.
    // WAYLAND_DISPLAY is a bare name that clients look up in XDG_RUNTIME_DIR, so the two belong
    // together.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("WAYLAND_DISPLAY", socketName.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    return true;
}

void Weston::stop() {
    weston.reset(); // kills its process group and reaps it
    // After weston's end, since its log and socket live here. A second stop() finds the name empty
    // and does nothing.
    if (!runtime.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtime, ignored);
        runtime.clear();
    }
}

bool Weston::isRunning() {
    // No status after a wait of zero means the watching shell still runs. It looks every half
    // second, so weston's own end shows here a little late.
    return weston && !weston->wait(0ms);
}

const std::string& Weston::failure() {
    return reason;
}

// The folder must hold no other PNG: the new picture is found by its extension alone, and with an
// older one beside it the count is 2 and the result "".
std::string Weston::screenshot(const std::string& folder) {
    if (runtime.empty())
        return {};
    // The screenshooter writes wayland-screenshot-<time>.png into its working folder.
    Subprocess shooter{{"/bin/sh", "-c", "cd \"$1\" && exec \"$2\"", "shoot", folder, kScreenshooter},
                       {{"XDG_RUNTIME_DIR", runtime}}};
    if (!shooter.isStarted())
        return {};
    shooter.closeInput();
    const auto status = shooter.wait(kShotTimeout);
    // An empty status means the limit passed; the exit code has a meaning only after WIFEXITED.
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        return {};
    std::string shot;
    int shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".png") {
            shot = entry.path().string();
            ++shots;
        }
    return shots == 1 ? shot : std::string{};
}

} // namespace test_support
