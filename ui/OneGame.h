// One game per desktop: the first Glim started on a display by a user holds a lock there; a
// second start finds it, asks it to come to the front and ends without touching the screen or the
// table.
//
// The lock is an flock() on a file in the user's runtime folder ($XDG_RUNTIME_DIR, or a private
// folder of the user's in /tmp where there is none), named after the display. The system lets go
// of it when the holder ends in any way, kill -9 included, so no game can leave it stale. Beside
// it the holder listens on a Unix socket; a second start connects, and the holder answers once it
// has asked for its main window to be shown with the focus.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;

namespace ui {

inline constexpr std::chrono::milliseconds kFirstGameAnswerTimeout{5000};

// The desktop a game runs on, as part of a file name: "x11-:0" for an X display (screen number
// left out: all screens of a display are one desktop), "wayland-wayland-0" for a Wayland one.
// Nothing for platforms without a desktop (offscreen, minimal), where games do not meet.
std::optional<std::string> desktopName(const std::string& qtPlatform, const char* x11Display,
                                       const char* waylandDisplay);

// The folder for the lock and the socket: runtimeDir when it is an absolute path to a folder of
// the user's that only the user can enter, else <tmp>/glim-<uid>, made so if need be. Nothing when
// neither can be had.
std::optional<std::string> lockFolder(const char* runtimeDir, const std::string& tmp = "/tmp");

class OneGame {
  public:
    enum class Role {
        First,          // this game holds the desktop: play
        SecondAnswered, // another game holds it and came to the front: end with 0
        SecondSilent,   // another game holds it but did not answer in time
        Alone,          // no lock could be had (no runtime folder): play, without the guard
    };

    // Takes the desktop's lock in folder, or reaches the game that holds it. A holder that is
    // still starting (locked, not yet listening) is waited for, up to `answerTimeout`.
    static OneGame claim(const std::string& folder, const std::string& desktop,
                         std::chrono::milliseconds answerTimeout = kFirstGameAnswerTimeout);

    // A game that plays without the guard: where there is no desktop or no folder for the lock.
    static OneGame alone();

    OneGame(OneGame&& other) noexcept;
    OneGame& operator=(OneGame&&) = delete;
    OneGame(const OneGame&) = delete;
    ~OneGame(); // lets go of the lock and the socket

    Role role() const { return role_; }
    bool plays() const { return role_ == Role::First || role_ == Role::Alone; }

    // For the first game: each later start runs bringToFront (once per start, from the event
    // loop, also inside the frame loop's yield) and is then answered. Needs a Qt application.
    void serve(std::function<void()> bringToFront);

    // Answers the starts waiting on the socket now; what serve() does whenever one arrives.
    void answerWaitingStarts();

  private:
    OneGame() = default;

    Role role_ = Role::Alone;
    int lockFd_ = -1;
    int listenFd_ = -1;
    std::string socketPath_;
    std::function<void()> bringToFront_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace ui
