// The two desktops behind DesktopSession::start (GnomeShellSession.cpp, KWinSession.cpp).
#pragma once

#include "tests/support/DesktopSession.h"

namespace test_support {

std::unique_ptr<DesktopSession> startGnomeShell();
std::unique_ptr<DesktopSession> startKWin();

} // namespace test_support
