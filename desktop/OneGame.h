// One game per desktop: the first Glim started on a display by a user holds the desktop's guard; a
// second start finds it, asks it to come to the front (handing on the activation the desktop gave
// the new start, StartRequest.h) and ends without touching the screen or the table.
//
// The guard is a Unix socket in the abstract namespace, named after the user and the display.
// Binding the name is the claim: one socket at a time can hold it, and the system lets go of it
// when the holder ends in any way, kill -9 included, so no game can leave it stale. No file or
// folder stands in its way, so nothing another user prepares in /tmp or the runtime folder can
// switch it off. Any user may bind any abstract name, though: a start that finds the name taken
// believes the holder only when the system says it runs as the same user (SO_PEERCRED). Where
// the name is held by someone else, or no socket can be had, the guard is not to be had: the game
// plays, but leaves the screen's mode alone, because another game may have switched it.
#pragma once

#include "desktop/Platform.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class QSocketNotifier;

namespace desktop {

inline constexpr std::chrono::milliseconds kFirstGameAnswerTimeout{5000};
// Later starts answered in one turn of the event loop. A flood of connections then costs each
// frame a bounded moment; the rest wait for the next turn in the socket's queue.
inline constexpr int kStartsPerTurn = 64;
// How long the first game waits for the rest of a request that was not all there when it took the
// start: a start writes it right after connecting, so only a start that stalls takes this long.
inline constexpr std::chrono::milliseconds kRequestWait{1000};

// The desktop a game runs on, as part of a name: "x11-:0" for an X display (screen number left
// out: all screens of a display are one desktop), "wayland-_run_user_1000_wayland-0" for a Wayland
// one, by its socket's path (WAYLAND_DISPLAY in XDG_RUNTIME_DIR unless absolute), since compositors
// in two runtime folders may well have the same socket name. A path too long for a socket's name
// is cut to its end with a checksum of the whole before it. Nothing for platforms without a
// desktop (offscreen, minimal), where games do not meet.
std::optional<std::string> desktopName(const Platform& platform, const char* x11Display,
                                       const char* waylandDisplay, const char* runtimeDir);

// The abstract socket name of a user's guard on a desktop, without its leading zero byte:
// "glim-1000-x11-:0".
std::string guardName(uid_t user, const std::string& desktop);

class OneGame {
  public:
    enum class Role {
        First,          // this game holds the desktop: play
        SecondAnswered, // another game of the user's holds it and came to the front: end with 0
        SecondSilent,   // another game of the user's holds it but did not answer in time
        Unguarded,      // the guard cannot be had safely: play, but leave the screen's mode alone
        Alone,          // no desktop to guard (offscreen, minimal): play
    };

    // What a later start hands on to the game it reaches (StartRequest.h; "" for none), asked only
    // when a game is there: the first game does not pay for making it.
    using Activation = std::function<std::string()>;

    // Binds the guard `name` (see guardName), or reaches the game that holds it and hands it the
    // activation. A holder that is still starting (bound, not yet listening) is waited for, up to
    // `answerTimeout`.
    static OneGame claim(const std::string& name,
                         std::chrono::milliseconds answerTimeout = kFirstGameAnswerTimeout,
                         const Activation& activation = {});

    // A game on a platform without a desktop.
    static OneGame alone();

    OneGame(OneGame&& other) noexcept;
    OneGame& operator=(OneGame&&) = delete;
    OneGame(const OneGame&) = delete;
    ~OneGame(); // lets go of the guard

    Role role() const { return role_; }
    bool plays() const { return role_ == Role::First || role_ == Role::Unguarded || role_ == Role::Alone; }
    // Whether this game may record and switch the screen's mode.
    bool maySwitchMode() const { return role_ != Role::Unguarded; }

    // What the first game does for later starts: come to the front with the activation a start
    // handed on ("" where it had none).
    using BringToFront = std::function<void(const std::string& activation)>;

    // For the first game: later starts run bringToFront (from the event loop, also inside the
    // frame loop's yield) and are then answered; starts of other users are hung up on unanswered.
    // Needs a Qt application. The guard stays with this object from here on: it is not moved.
    void serve(BringToFront bringToFront);

    // Answers up to kStartsPerTurn starts waiting on the socket now, bringing the game to the front
    // once for all of them, with the newest activation among them; what serve() does whenever
    // starts are waiting. Never blocks: a start whose request is not all there yet is answered
    // once it is, or after kRequestWait.
    void answerWaitingStarts();

  private:
    struct Unfinished; // a start whose request is still on its way

    OneGame() = default;
    void finish(Unfinished* start, bool ended);

    Role role_ = Role::Alone;
    int listenFd_ = -1;
    BringToFront bringToFront_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<std::unique_ptr<Unfinished>> unfinished_;
};

} // namespace desktop
