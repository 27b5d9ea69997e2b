// Qt's messages while the application object opens its platform. Qt ends a start it cannot make
// (no platform plugin could start, the display refused it) with a fatal message and an abort,
// which leaves a core dump in the current folder; the game ends it with one line of its own
// instead. Every other message of that moment is held and written once the platform is up.
#pragma once

#include <string>

namespace desktop {

// From here until platformStarted(): a fatal message from Qt writes "glim: cannot open a window
// on <target>: ..." and ends the process with exit code 1, at once and without a core dump; so
// does a thread Qt cannot start (its connection to the display reads on one of its own), and a
// start that has not finished within 15 s (short of memory, Qt's X11 platform can wait for good).
void watchPlatformStart(const std::string& target);

// The platform is up: the held messages go out as Qt would have written them, and so does every
// later one, except that a fatal message or a thread Qt cannot start ends the process with one
// line "glim: cannot go on: ..." and exit code 1 instead of an abort or a game that hangs.
void platformStarted();

} // namespace desktop
