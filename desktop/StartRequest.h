// What a later start writes to the first game through the one-game guard: the request to come to
// the front, with the activation the desktop gave that start (a Wayland activation token, an X11
// startup notification id), so that the desktop lets the first game take the focus it meant for
// the new one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace desktop {

// The longest activation a request carries; launchers make ids of some 40 to 80 characters.
inline constexpr std::size_t kLongestActivation = 256;

// The bytes a later start sends: "F" alone without an activation (what every start sent before
// activations were handed on, and what a game of that time still reads), "A<activation>\n" with
// one. An activation that is empty, too long or holds anything but printable ASCII without spaces
// is left out.
std::string startRequest(std::string_view activation);

// What the first game makes of the bytes a start has sent so far: nothing yet while the request
// may still be on its way, else the activation it carries ("" for none). With `ended` the start
// sent all it will send (it hung up, or waited too long), and what is there is the whole request.
struct ReadRequest {
    bool complete = false;
    std::string activation;
};
ReadRequest readStartRequest(std::string_view bytes, bool ended);

} // namespace desktop
