// The game's windows as another X client sees them: the mapped top-level windows, their place,
// the keyboard focus, and the close request a window manager sends (WM_DELETE_WINDOW).
#pragma once

#include <optional>
#include <string>

struct _XDisplay;

namespace test_support {

using WindowId = unsigned long;

struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class TopLevelWindows {
  public:
    explicit TopLevelWindows(const std::string& displayName);
    ~TopLevelWindows();
    TopLevelWindows(const TopLevelWindows&) = delete;
    TopLevelWindows& operator=(const TopLevelWindows&) = delete;

    bool isOpen() const { return display_ != nullptr; }

    // The mapped child of the root window titled `name` whose top-left corner is at (x, y). With no
    // window manager on the server, every top-level window is such a child.
    std::optional<WindowId> mappedAt(const std::string& name, int x, int y);

    // Nothing once the window is gone.
    std::optional<WindowPlace> place(WindowId window);
    bool isMapped(WindowId window);
    bool hasFocus(WindowId window);

    // A WM_PROTOCOLS client message carrying WM_DELETE_WINDOW, as a window manager's close button
    // sends it; false when the window does not take that protocol or the message could not go out.
    bool sendCloseRequest(WindowId window);

    // A window of the test's own over the whole screen, mapped on top of every other and holding
    // the keyboard focus: another program the player turned to. Nothing when it could not be made.
    std::optional<WindowId> coverWithOwnWindow(const std::string& name);
    // True when no other mapped top-level window lies above this one.
    bool isOnTop(WindowId window);

  private:
    _XDisplay* display_ = nullptr;
};

} // namespace test_support
