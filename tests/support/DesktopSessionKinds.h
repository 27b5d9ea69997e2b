// The two desktops behind DesktopSession::start (GnomeShellSession.cpp, KWinSession.cpp), and what
// they share.
#pragma once

#include "tests/support/DesktopSession.h"

namespace test_support {

std::unique_ptr<DesktopSession> startGnomeShell();
std::unique_ptr<DesktopSession> startKWin();

// What the sessions share beside the class (DesktopSession.cpp).
std::string readFile(const std::string& path);
// Whether a Unix socket at `path` takes a connection: a server listens there.
bool accepts(const std::string& path);
// The compositor's list as the sessions' scripts write it: a window a line, the fields of
// DesktopWindow in their order between tabs (pid, title, app id, X11, listed, focused, full screen,
// demands attention, x, y, width, height; the flags as 0 or 1).
std::vector<DesktopWindow> windowsFrom(const std::string& lines);

} // namespace test_support
