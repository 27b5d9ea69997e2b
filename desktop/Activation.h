// The desktop's leave for a window of the game to take the focus: the activation a start was given
// by whoever started it (Wayland's activation token, X11's startup notification id), handed on by
// a later start to the first game through the one-game guard, and the first game's use of it.
#pragma once

#include "desktop/Platform.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QWindow;

namespace desktop {

// What the desktop gave this start.
class StartActivation {
  public:
    // Read from the environment before the application opens: Qt's X11 platform takes the startup
    // id out of it as it opens (and uses it for the first window it shows).
    static StartActivation fromEnvironment();
    StartActivation(std::string waylandToken, std::string startupId)
        : waylandToken_(std::move(waylandToken)), startupId_(std::move(startupId)) {}

    // What a later start hands on to the first game: on Wayland its token (or its startup id,
    // all that GNOME 43's launcher gives, which its compositor takes as a token), on X11 its
    // startup id or, started without one (from a terminal), an id made of the server's time now,
    // the moment of the player's start. Nothing elsewhere. Needs the application.
    std::string toHandOn(const Platform& platform) const;

    // Before the application and the start's first thread (prepareStartEnvironment): a startup id
    // alone is put in XDG_ACTIVATION_TOKEN too, the only place Qt's Wayland platform takes a token
    // from; Qt's X11 platform reads nothing there.
    void offerAsWaylandToken() const;

    // For a start that plays, on Wayland: the first activation of its window uses what the
    // launcher gave it (offerAsWaylandToken), which also tells the launcher the start is done; the
    // startup id is taken out of the environment, not for the programs the game starts. On X11
    // Qt uses the startup id itself as it shows the first window.
    void useForThisStart(const Platform& platform) const;

    // For a later start that ends without a window: tells an X11 launcher waiting for this start
    // (its busy pointer, its launch feedback) that the start is done. Needs the application.
    void finishWithoutWindow(const Platform& platform) const;

  private:
    std::string waylandToken_;
    std::string startupId_;
};

// The time an X11 startup id carries after its last "_TIME", if it carries one.
std::optional<std::uint32_t> startupIdTime(std::string_view id);

// For the first game: the next activation request of a window (QWindow::requestActivate) uses the
// activation a later start handed on. On Wayland Qt's platform takes a token from
// XDG_ACTIVATION_TOKEN at that request (and clears it); on X11 the request is stamped with the
// id's time, or with the server's time now where the later start sent none.
void useActivation(const Platform& platform, const std::string& activation);

// Asks the desktop to mark the window as wanting the player (a highlighted taskbar entry or
// window switcher item) where it did not let it come to the front: on X11 Qt's alert, on Wayland
// an activation request with a token of the window's own (WaylandAttention.h), since Qt's Wayland
// platform marks nothing.
void askForAttention(QWindow* window, const Platform& platform);

} // namespace desktop
