// The X11 startup notification a launcher waits on (its busy pointer, its launch feedback) until
// the program it started says it is done.
#pragma once

#include <string>

struct _XDisplay;

namespace desktop {

// The "remove" message of the startup notification `id`, as X11 clients broadcast it to the root
// window: the message in chunks of 20 bytes, ended by a zero byte. Needs the application on X11;
// elsewhere it does nothing.
void sendStartupRemove(const std::string& id);

// The message itself, for a display of the caller's: remove: ID="<id>", the id's quotes and
// backslashes escaped.
void sendStartupRemove(_XDisplay* display, const std::string& id);
std::string startupRemoveMessage(const std::string& id);

} // namespace desktop
