// The virtual joystick's description, its attachment through the shared SDL loader, and the
// lines that play it.
#include "gamepad/MeasuringPad.h"

#include "sdl/SdlLibrary.h"

#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace gamepad {

namespace {

template <typename Function> Function find(Function, const char* name) {
    return reinterpret_cast<Function>(sdl::function(name));
}

} // namespace

SDL_VirtualJoystickDesc standardControllerDescription(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = name;
    return desc;
}

MeasuringPad::MeasuringPad() {
    const char* asked = std::getenv("GLIM_VIRTUAL_PAD");
    if (!asked || !*asked)
        return;
    const auto attach = find(&::SDL_JoystickAttachVirtualEx, "SDL_JoystickAttachVirtualEx");
    const auto open = find(&::SDL_JoystickOpen, "SDL_JoystickOpen");
    if (!attach || !open)
        return;
    SDL_VirtualJoystickDesc desc = standardControllerDescription("Glim measuring pad");
    index_ = attach(&desc);
    if (index_ < 0)
        return;
    joystick_ = open(index_);
    // Anything but a plain "1" names the file that plays the pad; a FIFO never holds the thread.
    if (std::string(asked) != "1")
        file_ = ::open(asked, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

MeasuringPad::~MeasuringPad() {
    if (file_ >= 0)
        ::close(file_);
    if (joystick_)
        find(&::SDL_JoystickClose, "SDL_JoystickClose")(joystick_);
}

void MeasuringPad::play() {
    if (file_ < 0)
        return;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(file_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
    // One line per look: SDL sees a button go down and up only across two of its updates.
    if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
        carryOut(pending_.substr(0, end));
        pending_.erase(0, end + 1);
    }
}

void MeasuringPad::carryOut(const std::string& line) {
    if (!joystick_)
        return;
    if (line == "out") {
        find(&::SDL_JoystickClose, "SDL_JoystickClose")(joystick_);
        joystick_ = nullptr;
        find(&::SDL_JoystickDetachVirtual, "SDL_JoystickDetachVirtual")(index_);
        return;
    }
    std::istringstream words(line);
    std::string name;
    std::string value;
    words >> name >> value;
    const auto axis = find(&::SDL_GameControllerGetAxisFromString, "SDL_GameControllerGetAxisFromString");
    const auto button =
        find(&::SDL_GameControllerGetButtonFromString, "SDL_GameControllerGetButtonFromString");
    if (const SDL_GameControllerAxis a = axis(name.c_str()); a != SDL_CONTROLLER_AXIS_INVALID) {
        find(&::SDL_JoystickSetVirtualAxis, "SDL_JoystickSetVirtualAxis")(
            joystick_, a, static_cast<Sint16>(std::strtol(value.c_str(), nullptr, 10)));
    } else if (const SDL_GameControllerButton b = button(name.c_str()); b != SDL_CONTROLLER_BUTTON_INVALID) {
        find(&::SDL_JoystickSetVirtualButton,
             "SDL_JoystickSetVirtualButton")(joystick_, b, value == "down" ? SDL_PRESSED : SDL_RELEASED);
    }
}

} // namespace gamepad
