// A headless desktop session of the tests' own, as a player's GNOME or KDE desktop runs one: GNOME
// Shell (mutter) or KWin as the Wayland compositor with Xwayland beside it, on a session bus of its
// own, in a folder of its own. The compositor's keyboard, its own list of windows, its launcher and
// its screenshots through the tests' helpers (tests/support/tools). When the object goes, every
// process it started has ended and its folder is removed.
//
//     auto desktop = test_support::DesktopSession::start(test_support::Desktop::Gnome);
//     if (!desktop->isRunning()) GTEST_SKIP() << desktop->failure();
//     auto game = desktop->launch({GLIM_BINARY}, {}, folder);
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

class Subprocess;

enum class Desktop {
    Gnome, // gnome-shell --headless --wayland (mutter 43), its virtual monitor 1024 x 768
    Kde,   // kwin_wayland --virtual (KWin 5.27), 1024 x 768; no plasmashell
};

// A window as the compositor itself lists it.
struct DesktopWindow {
    long pid = 0;
    std::string title;
    std::string appId; // the Wayland app id, or the X11 window class
    bool x11 = false;  // a client of Xwayland
    // Offered to the player as a window to pick: in the window switcher (Alt+Tab), the taskbar and
    // GNOME's overview.
    bool listed = false;
    bool focused = false; // holds the keyboard
    bool fullScreen = false;
    bool demandsAttention = false;
    int x = 0, y = 0, width = 0, height = 0;
};
std::string describe(const std::vector<DesktopWindow>& windows);
std::vector<DesktopWindow> windowsOf(const std::vector<DesktopWindow>& windows, long pid);

// A program started in the session: its standard output and error are kept in a file, its exit
// code once it ends. Killed, if it still runs, when the object goes.
class SessionProgram {
  public:
    SessionProgram(std::string stem, std::unique_ptr<Subprocess> starter);
    ~SessionProgram();
    SessionProgram(const SessionProgram&) = delete;
    SessionProgram& operator=(const SessionProgram&) = delete;

    // Its process id, once it has one (0 before).
    long pid() const;
    // The exit code (128 + the signal for a killed program); nothing while it runs at the deadline.
    std::optional<int> exitCode(std::chrono::milliseconds within) const;
    std::string output() const;
    // What its starter gave it: XDG_ACTIVATION_TOKEN, else DESKTOP_STARTUP_ID ("" for neither).
    std::string activation() const;

  private:
    std::string stem_; // the files of this program: stem.log, stem.pid, stem.rc, stem.activation
    std::unique_ptr<Subprocess> starter_;
};

class DesktopSession {
  public:
    // Never nullptr: a session that did not come up says why in failure().
    static std::unique_ptr<DesktopSession> start(Desktop desktop);
    virtual ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    Desktop desktop() const { return desktop_; }
    bool isRunning() const;
    // Why the session is not running, or did not come up. A desktop that could not start on this
    // machine (not installed, or its compositor did not come up) is a reason to skip a test; a
    // session whose compositor came up but whose helpers did not is a fault.
    const std::string& failure() const { return failure_; }
    bool compositorCameUp() const { return compositorUp_; }
    // What went wrong with the last question to the compositor that had no answer.
    const std::string& problem() const { return problem_; }
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;

    // What a program of the session finds in its environment: the session bus, the runtime
    // folder, WAYLAND_DISPLAY and DISPLAY (Xwayland) both, as a desktop session sets them. The
    // Wayland display is given by its socket's path, so that sessions of tests that run side by
    // side are different desktops to the one-game guard.
    const std::map<std::string, std::string>& clientEnvironment() const { return clientEnvironment_; }

    // Starts argv[0] (a path) in `folder` with the client environment and `env` ("" unsets a
    // variable), as from a terminal: with no activation.
    std::unique_ptr<SessionProgram> run(const std::vector<std::string>& argv,
                                        const std::map<std::string, std::string>& env,
                                        const std::string& folder);
    // Starts it as the desktop's own launcher does for the player's click in the overview or the
    // menu: with the activation the launcher gets for the program (GNOME Shell's launch context
    // and its startup id; on KDE an activation token of a launcher KWin trusts, as plasmashell's).
    virtual std::unique_ptr<SessionProgram> launch(const std::vector<std::string>& argv,
                                                   const std::map<std::string, std::string>& env,
                                                   const std::string& folder) = 0;

    // Every window the compositor manages, its own panels and menus left out; empty (with the
    // reason in failure()) when it could not be asked.
    virtual std::vector<DesktopWindow> windows() = 0;
    // Presses and releases keys on the compositor's own keyboard, which reaches Wayland and X11
    // clients alike: X keysym names, "+Alt_L" pressed, "-Alt_L" released, "sleep:MS" between.
    virtual bool sendKeys(const std::string& keys) = 0;
    // Closes the program's windows as the overview's close button and the window menu's Close do.
    virtual bool closeWindowsOf(long pid) = 0;
    // The whole screen as a PNG file in `folder`; "" when that fails.
    virtual std::string screenshot(const std::string& folder) = 0;

  protected:
    explicit DesktopSession(Desktop desktop);
    // The helper of tests/support/tools that the desktop's tests speak through: started, and
    // asked, with the answer's lines; nothing (and failure() set) when it does not answer.
    bool startTool(const std::string& program);
    static std::string toolPath(const std::string& program);
    std::optional<std::string> askTool(const std::string& command,
                                       std::chrono::milliseconds within = std::chrono::seconds(30));
    // A program of the session: dbus-daemon, the compositor; ended when the session goes (the
    // last first), and should the test program die, by a watcher of its own.
    Subprocess* startProcess(const std::vector<std::string>& argv,
                             const std::map<std::string, std::string>& env, const std::string& log);
    // The session bus and a stand-in system bus (the compositors abort without one), both empty.
    bool startBuses();
    // A program to start is a shell script of the session's that records what the program was
    // given and how it ended (SessionProgram's files); the stem of those files is the script's
    // path without ".sh". Run here with `env` added, or by the desktop's own launcher.
    std::string writeScript(const std::vector<std::string>& argv,
                            const std::map<std::string, std::string>& env, const std::string& folder);
    std::unique_ptr<SessionProgram> runScript(const std::string& script,
                                              const std::map<std::string, std::string>& env);
    static std::string stemOf(const std::string& script) { return script.substr(0, script.size() - 3); }
    std::string logTail(const std::string& log, std::size_t lines) const;

    Desktop desktop_;
    std::string folder_;  // everything of the session
    std::string runtime_; // its XDG_RUNTIME_DIR
    std::string home_;
    std::string busAddress_;
    std::string systemBusAddress_;
    std::map<std::string, std::string> clientEnvironment_;
    std::vector<std::unique_ptr<Subprocess>> processes_;
    std::unique_ptr<Subprocess> tool_;
    std::string failure_;
    std::string problem_;
    bool compositorUp_ = false;
    // The X displays the compositor took for Xwayland: their lock files and sockets go with the
    // session, should the compositor have left them.
    std::vector<int> xDisplays_;
    int programs_ = 0;
};

} // namespace test_support
