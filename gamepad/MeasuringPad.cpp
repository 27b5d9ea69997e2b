// The virtual joystick's description, its attachment through the shared SDL loader, and the
// lines that play it.
#include "gamepad/MeasuringPad.h"

#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace gamepad {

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
    sdl_ = sdl::virtualJoysticks();
    if (!sdl_)
        return;
    SDL_VirtualJoystickDesc desc = standardControllerDescription("Glim measuring pad");
    index_ = sdl_->AttachVirtualEx(&desc);
    if (index_ < 0)
        return;
    joystick_ = sdl_->Open(index_);
    // Anything but a plain "1" names the file that plays the pad; a FIFO never holds the thread.
    if (std::string(asked) != "1")
        file_ = ::open(asked, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

MeasuringPad::~MeasuringPad() {
    if (file_ >= 0)
        ::close(file_);
    if (joystick_)
        sdl_->Close(joystick_);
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
        sdl_->Close(joystick_);
        joystick_ = nullptr;
        sdl_->DetachVirtual(index_);
        return;
    }
    std::istringstream words(line);
    std::string name;
    std::string value;
    words >> name >> value;
    if (const SDL_GameControllerAxis a = sdl_->AxisFromString(name.c_str()); a != SDL_CONTROLLER_AXIS_INVALID)
        sdl_->SetAxis(joystick_, a, static_cast<Sint16>(std::strtol(value.c_str(), nullptr, 10)));
    else if (const SDL_GameControllerButton b = sdl_->ButtonFromString(name.c_str());
             b != SDL_CONTROLLER_BUTTON_INVALID)
        sdl_->SetButton(joystick_, b, value == "down" ? SDL_PRESSED : SDL_RELEASED);
}

} // namespace gamepad
