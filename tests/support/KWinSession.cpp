// KWin headless (5.27): kwin_wayland_wrapper with a virtual output and Xwayland on the first X
// display number it finds free, as a Plasma session starts KWin. /usr/bin/kwin_wayland carries a
// file capability that a container cannot grant, so the wrapper finds a plain copy of it first on
// its PATH. There is no plasmashell: its part is played by the tests' helper glim_test_kwin, which
// KWin grants its fake input and its window management as it grants them to plasmashell, through
// the X-KDE-Wayland-Interfaces of a desktop entry whose Exec is the helper. As a client of the
// window management the helper gets activation tokens for the programs it starts, as plasmashell's
// launcher does. Screenshots over D-Bus are let through by KWin's own switch; its scripts list the
// windows as KWin itself sees them.
#include "tests/support/DesktopSessionKinds.h"

#include "tests/support/Subprocess.h"
#include "tests/support/WaitUntil.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace test_support {
namespace {

inline constexpr const char* kKWin = "/usr/bin/kwin_wayland";
inline constexpr const char* kWrapper = "/usr/bin/kwin_wayland_wrapper";
inline constexpr auto kStartTimeout = 60s;

// One line per window KWin manages, its fields between tabs (see DesktopWindow). Listed: neither
// skipping the taskbar nor the window switcher, and no panel or other special window. Only X11
// windows have an X window id.
const char* const kListWindows =
    "report(workspace.clientList().map(c => [c.pid, String(c.caption).replace(/[\\t\\n]/g, ' '), "
    "c.resourceClass, c.windowId === undefined ? 0 : 1, (!c.skipTaskbar && !c.skipSwitcher && "
    "!c.specialWindow) ? 1 : 0, "
    "c.active ? 1 : 0, c.fullScreen ? 1 : 0, c.demandsAttention ? 1 : 0, c.x, c.y, c.width, "
    "c.height].join('\\t'))"
    ".join('\\n'))";

// The arguments of a running process, from /proc.
std::vector<std::string> argumentsOf(const std::filesystem::path& process) {
    std::ifstream in{process / "cmdline"};
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(in, argument, '\0');)
        arguments.push_back(argument);
    return arguments;
}

class KWinSession : public DesktopSession {
  public:
    KWinSession() : DesktopSession(Desktop::Kde) {}

    bool start() {
        if (access(kKWin, X_OK) != 0 || access(kWrapper, X_OK) != 0) {
            failure_ =
                "KWin is needed: kwin_wayland is not installed (scripts/deps --test installs kwin-wayland)";
            return false;
        }
        if (folder_.empty() || !startBuses())
            return false;
        const std::string bin = folder_ + "/bin";
        std::error_code copied;
        std::filesystem::create_directory(bin);
        std::filesystem::copy_file(kKWin, bin + "/kwin_wayland", copied);
        if (copied) {
            failure_ = "kwin_wayland could not be copied: " + copied.message();
            return false;
        }
        // KWin finds the entry among the applications of the session's home as it starts.
        const std::string applications = home_ + "/.local/share/applications";
        std::filesystem::create_directories(applications);
        std::ofstream{applications + "/glim-test-kwin.desktop"}
            << "[Desktop Entry]\nType=Application\nName=Glim tests' helper\nNoDisplay=true\n"
            << "Exec=" << toolPath("glim_test_kwin") << "\n"
            << "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_plasma_window_management\n";
        const char* path = std::getenv("PATH");
        const std::map<std::string, std::string> env{{"XDG_RUNTIME_DIR", runtime_},
                                                     {"HOME", home_},
                                                     {"DBUS_SESSION_BUS_ADDRESS", busAddress_},
                                                     {"DBUS_SYSTEM_BUS_ADDRESS", systemBusAddress_},
                                                     {"XDG_SESSION_TYPE", "wayland"},
                                                     {"XDG_CURRENT_DESKTOP", "KDE"},
                                                     {"KDE_FULL_SESSION", "true"},
                                                     {"KDE_SESSION_VERSION", "5"}};
        std::map<std::string, std::string> kwinEnv = env;
        kwinEnv["PATH"] = bin + ":" + (path ? path : "/usr/bin:/bin");
        kwinEnv["KWIN_SCREENSHOT_NO_PERMISSION_CHECKS"] = "1";
        const std::string log = folder_ + "/kwin.log";
        Subprocess* kwin =
            startProcess({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                          kWrapper, "--virtual", "--width", std::to_string(kScreenWidth), "--height",
                          std::to_string(kScreenHeight), "--xwayland"},
                         kwinEnv, log);
        if (!kwin) {
            failure_ = "kwin_wayland_wrapper could not be run";
            return false;
        }
        // The wrapper makes the Wayland socket and the X display's sockets, and hands them to
        // KWin on its command line with the display's number and its authority file.
        std::string display;
        std::string xauthority;
        const bool up = waitUntil(
            [&] {
                if (kwin->wait(0ms))
                    return true;
                findXwayland(display, xauthority);
                return !display.empty() && accepts(runtime_ + "/wayland-0");
            },
            kStartTimeout, "KWin's Wayland socket and Xwayland");
        if (!up || kwin->wait(0ms)) {
            failure_ = "KWin did not start; the end of its log:\n" + logTail(log, 15);
            return false;
        }
        xDisplays_ = {std::atoi(display.c_str() + 1)};
        clientEnvironment_ = env;
        // By its path: the one-game guard knows a Wayland desktop by WAYLAND_DISPLAY, and the
        // wrapper's name is the same in every test's session.
        clientEnvironment_["WAYLAND_DISPLAY"] = runtime_ + "/wayland-0";
        clientEnvironment_["DISPLAY"] = display;
        clientEnvironment_["XAUTHORITY"] = xauthority;
        compositorUp_ = true;
        if (!startTool("glim_test_kwin"))
            return false;
        if (!waitUntil([&] { return script("report('up')").value_or("") == "up"; }, kStartTimeout,
                       "KWin's scripting", 200ms)) {
            failure_ = "KWin's scripting does not answer: " + problem_;
            return false;
        }
        return true;
    }

    std::unique_ptr<SessionProgram> launch(const std::vector<std::string>& argv,
                                           const std::map<std::string, std::string>& env,
                                           const std::string& folder) override {
        // As plasmashell's launcher starts a program: with a token KWin gave it for the program.
        const auto token = askTool("token glim");
        if (!token || token->starts_with("error"))
            problem_ = "no activation token: " + token.value_or("no answer");
        return runScript(writeScript(argv, env, folder),
                         {{"XDG_ACTIVATION_TOKEN", token.value_or("")}, {"DESKTOP_STARTUP_ID", ""}});
    }

    std::vector<DesktopWindow> windows() override {
        const auto answer = script(kListWindows);
        return answer ? windowsFrom(*answer) : std::vector<DesktopWindow>{};
    }

    bool sendKeys(const std::string& keys) override { return askTool("keys " + keys).value_or("") == "ok"; }

    bool closeWindowsOf(long pid) override {
        return script("workspace.clientList().filter(c => c.pid == " + std::to_string(pid) +
                      ").forEach(c => c.closeWindow()); report('ok')")
                   .value_or("") == "ok";
    }

    std::string screenshot(const std::string& folder) override {
        const std::string file =
            std::filesystem::absolute(folder + "/kwin-" + std::to_string(++shots_) + ".png");
        return askTool("shot " + file + " " + std::to_string(kScreenWidth) + " " +
                       std::to_string(kScreenHeight))
                           .value_or("") == "ok"
                   ? file
                   : std::string();
    }

  private:
    std::optional<std::string> script(const std::string& code) {
        auto answer = askTool("script " + code);
        if (!answer || answer->starts_with("error: ")) {
            problem_ = "KWin's script: " + answer.value_or("no answer from glim_test_kwin");
            return std::nullopt;
        }
        return answer;
    }

    // KWin's command line, as the wrapper started it for this session's runtime folder.
    void findXwayland(std::string& display, std::string& xauthority) const {
        std::error_code ignored;
        for (const auto& process : std::filesystem::directory_iterator("/proc", ignored)) {
            const std::vector<std::string> arguments = argumentsOf(process.path());
            if (arguments.empty() || !arguments[0].ends_with("/kwin_wayland"))
                continue;
            std::string number;
            std::string authority;
            for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
                if (arguments[i] == "--xwayland-display")
                    number = arguments[i + 1];
                if (arguments[i] == "--xwayland-xauthority")
                    authority = arguments[i + 1];
            }
            if (authority.starts_with(runtime_ + "/")) {
                display = number;
                xauthority = authority;
                return;
            }
        }
    }

    int shots_ = 0;
};

} // namespace

std::unique_ptr<DesktopSession> startKWin() {
    auto session = std::make_unique<KWinSession>();
    (void)session->start();
    return session;
}

} // namespace test_support
