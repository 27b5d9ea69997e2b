// GNOME Shell headless (mutter 43): `gnome-shell --headless --wayland --unsafe-mode` on a virtual
// monitor, Xwayland started by mutter on the first display number it finds free. The shell runs in
// unsafe mode so that its Eval answers the tests: its list of windows is the one its window
// switcher and overview show (the tab list), its launch context the one a click in the overview
// uses. Keys come from a RemoteDesktop session of the helper glim_test_gnome_shell.
#include "tests/support/DesktopSessionKinds.h"

#include "tests/support/Subprocess.h"
#include "tests/support/WaitUntil.h"

#include <filesystem>
#include <regex>
#include <unistd.h>

namespace test_support {
namespace {

inline constexpr const char* kGnomeShell = "/usr/bin/gnome-shell";
inline constexpr const char* kWaylandName = "glim-gnome";
inline constexpr auto kStartTimeout = 60s;

// One line per window the shell manages, its fields between tabs (see DesktopWindow). Listed: in
// the tab list and not skipping the taskbar, the windows Alt+Tab offers (the shell's getWindows
// in altTab.js); the overview shows the same windows.
const char* const kListWindows =
    "(() => { const Meta = imports.gi.Meta; "
    "const tab = global.display.get_tab_list(Meta.TabList.NORMAL_ALL, null); "
    "return global.get_window_actors().map(a => a.meta_window).filter(w => !w.is_override_redirect()).map(w "
    "=> { "
    "const r = w.get_frame_rect(); "
    "return [w.get_pid(), (w.get_title() || '').replace(/[\\t\\n]/g, ' '), w.get_wm_class() || '', "
    "w.get_client_type() == Meta.WindowClientType.X11 ? 1 : 0, tab.includes(w) && !w.skip_taskbar ? 1 : 0, "
    "w.has_focus() ? 1 : "
    "0, "
    "w.is_fullscreen() ? 1 : 0, (w.demands_attention || w.urgent) ? 1 : 0, r.x, r.y, r.width, r.height]"
    ".join('\\t'); }).join('\\n'); })()";

class GnomeShellSession : public DesktopSession {
  public:
    GnomeShellSession() : DesktopSession(Desktop::Gnome) {}

    bool start() {
        if (access(kGnomeShell, X_OK) != 0) {
            failure_ =
                "GNOME Shell is needed: gnome-shell is not installed (scripts/deps --test installs it)";
            return false;
        }
        if (folder_.empty() || !startBuses())
            return false;
        const std::string log = folder_ + "/gnome-shell.log";
        const std::map<std::string, std::string> env{{"XDG_RUNTIME_DIR", runtime_},
                                                     {"HOME", home_},
                                                     {"DBUS_SESSION_BUS_ADDRESS", busAddress_},
                                                     {"DBUS_SYSTEM_BUS_ADDRESS", systemBusAddress_},
                                                     {"XDG_SESSION_TYPE", "wayland"}};
        Subprocess* shell = startProcess(
            {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", kGnomeShell,
             "--headless", "--wayland", "--unsafe-mode", "--wayland-display", kWaylandName,
             "--virtual-monitor", std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight)},
            env, log);
        if (!shell) {
            failure_ = "gnome-shell could not be run";
            return false;
        }
        // mutter names the X display it took for Xwayland in its log.
        const std::regex announced{
            "Using public X11 display :([0-9]+), \\(using :([0-9]+) for managed services\\)"};
        std::smatch found;
        std::string text;
        const bool up = waitUntil(
            [&] {
                if (shell->wait(0ms))
                    return true;
                text = readFile(log);
                return std::regex_search(text, found, announced) && accepts(runtime_ + "/" + kWaylandName);
            },
            kStartTimeout, "GNOME Shell's Wayland socket and Xwayland");
        if (!up || shell->wait(0ms)) {
            failure_ = "GNOME Shell did not start; the end of its log:\n" + logTail(log, 15);
            return false;
        }
        xDisplays_ = {std::stoi(found[1].str()), std::stoi(found[2].str())};
        std::string xauthority;
        for (const auto& entry : std::filesystem::directory_iterator(runtime_))
            if (entry.path().filename().string().starts_with(".mutter-Xwaylandauth."))
                xauthority = entry.path().string();
        clientEnvironment_ = env;
        // By its path: the one-game guard knows a Wayland desktop by WAYLAND_DISPLAY, and a name
        // would be the same in every test's session.
        clientEnvironment_["WAYLAND_DISPLAY"] = runtime_ + "/" + kWaylandName;
        clientEnvironment_["DISPLAY"] = ":" + found[1].str();
        clientEnvironment_["XAUTHORITY"] = xauthority;
        clientEnvironment_["XDG_CURRENT_DESKTOP"] = "GNOME";
        compositorUp_ = true;
        if (!startTool("glim_test_gnome_shell"))
            return false;
        if (!waitUntil([&] { return eval("'up'").value_or("") == "up"; }, kStartTimeout, "the shell's Eval",
                       200ms)) {
            failure_ = "GNOME Shell does not answer Eval; the end of its log:\n" + logTail(log, 15);
            return false;
        }
        // The shell opens its overview once its start-up animation has run, as a session does; a
        // player's game shows on the desktop. While the overview shows, the shell keeps the
        // keyboard and no window gets it.
        const char* const where =
            "Main.layoutManager._startingUp ? 'starting' : "
            "(Main.overview.visible || Main.overview.animationInProgress) ? 'overview' : 'desktop'";
        int desktopSeen = 0;
        if (!waitUntil(
                [&] {
                    const std::string now = eval(where).value_or("");
                    if (now == "overview")
                        (void)eval("Main.overview.hide(), 'ok'");
                    desktopSeen = now == "desktop" ? desktopSeen + 1 : 0;
                    return desktopSeen >= 3;
                },
                kStartTimeout, "the shell's desktop after its start and its overview", 200ms)) {
            failure_ = "GNOME Shell's overview did not close";
            return false;
        }
        return true;
    }

    std::unique_ptr<SessionProgram> launch(const std::vector<std::string>& argv,
                                           const std::map<std::string, std::string>& env,
                                           const std::string& folder) override {
        const std::string script = writeScript(argv, env, folder);
        // As the overview launches a program for a click: a launch context stamped with the time
        // of the player's action, whose startup id the program finds in DESKTOP_STARTUP_ID.
        (void)eval("(() => { const Gio = imports.gi.Gio; "
                   "const context = "
                   "global.create_app_launch_context(global.display.get_current_time_roundtrip(), -1); "
                   "Gio.AppInfo.create_from_commandline('/bin/sh " +
                   script +
                   "', 'Glim', Gio.AppInfoCreateFlags.SUPPORTS_STARTUP_NOTIFICATION).launch([], context); "
                   "return 'ok'; })()");
        return std::make_unique<SessionProgram>(stemOf(script), nullptr);
    }

    std::vector<DesktopWindow> windows() override {
        const auto answer = eval(kListWindows);
        return answer ? windowsFrom(*answer) : std::vector<DesktopWindow>{};
    }

    bool sendKeys(const std::string& keys) override { return askTool("keys " + keys).value_or("") == "ok"; }

    bool closeWindowsOf(long pid) override {
        return eval("global.get_window_actors().map(a => a.meta_window).filter(w => w.get_pid() == " +
                    std::to_string(pid) +
                    ").forEach(w => w.delete(global.display.get_current_time_roundtrip())), 'ok'")
                   .value_or("") == "ok";
    }

    std::string screenshot(const std::string& folder) override {
        const std::string file =
            std::filesystem::absolute(folder + "/gnome-shell-" + std::to_string(++shots_) + ".png");
        return askTool("shot " + file).value_or("") == "ok" ? file : std::string();
    }

  private:
    std::optional<std::string> eval(const std::string& code) {
        auto answer = askTool("eval " + code);
        if (!answer || answer->starts_with("error: ")) {
            problem_ = "the shell's Eval: " + answer.value_or("no answer from glim_test_gnome_shell");
            return std::nullopt;
        }
        return answer;
    }

    int shots_ = 0;
};

} // namespace

std::unique_ptr<DesktopSession> startGnomeShell() {
    auto session = std::make_unique<GnomeShellSession>();
    (void)session->start();
    return session;
}

} // namespace test_support
