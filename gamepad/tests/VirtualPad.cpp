// The virtual joystick through the same loaded SDL the game uses.
#include "VirtualPad.h"

#include "gamepad/MeasuringPad.h"
#include "sdl/SdlLibrary.h"

#include <QTest>

namespace gamepad::test {

namespace {

// However busy the machine, the pad's thread looks at SDL many times a second.
inline constexpr int kSeenWithin = 20000; // ms

template <typename Function> void find(Function& function, const char* name) {
    function = reinterpret_cast<Function>(sdl::function(name));
}

// SDL's virtual-joystick functions, which the game itself never calls.
struct Functions {
    decltype(&::SDL_JoystickAttachVirtualEx) AttachVirtualEx;
    decltype(&::SDL_JoystickDetachVirtual) DetachVirtual;
    decltype(&::SDL_JoystickOpen) Open;
    decltype(&::SDL_JoystickClose) Close;
    decltype(&::SDL_JoystickSetVirtualButton) SetButton;
    decltype(&::SDL_JoystickSetVirtualAxis) SetAxis;
    decltype(&::SDL_JoystickGetButton) GetButton;
    decltype(&::SDL_JoystickGetAxis) GetAxis;

    Functions() {
        find(AttachVirtualEx, "SDL_JoystickAttachVirtualEx");
        find(DetachVirtual, "SDL_JoystickDetachVirtual");
        find(Open, "SDL_JoystickOpen");
        find(Close, "SDL_JoystickClose");
        find(SetButton, "SDL_JoystickSetVirtualButton");
        find(SetAxis, "SDL_JoystickSetVirtualAxis");
        find(GetButton, "SDL_JoystickGetButton");
        find(GetAxis, "SDL_JoystickGetAxis");
    }
    bool complete() const {
        return AttachVirtualEx && DetachVirtual && Open && Close && SetButton && SetAxis && GetButton &&
               GetAxis;
    }
};

const Functions& functions() {
    static const Functions f;
    return f;
}

} // namespace

VirtualPad::VirtualPad() {
    const sdl::Core* core = sdl::core();
    if (!core || !functions().complete() || core->InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        return;
    sdlStarted_ = true;
    SDL_VirtualJoystickDesc desc = standardControllerDescription("Glim test pad");
    index_ = functions().AttachVirtualEx(&desc);
    if (index_ >= 0)
        joystick_ = functions().Open(index_);
}

VirtualPad::~VirtualPad() {
    pullOut();
    if (sdlStarted_)
        sdl::core()->QuitSubSystem(SDL_INIT_JOYSTICK);
}

bool VirtualPad::setButton(SDL_GameControllerButton button, bool down) {
    if (!joystick_)
        return false;
    const Uint8 state = down ? SDL_PRESSED : SDL_RELEASED;
    functions().SetButton(joystick_, button, state);
    return QTest::qWaitFor([&] { return functions().GetButton(joystick_, button) == state; }, kSeenWithin);
}

bool VirtualPad::setAxis(SDL_GameControllerAxis axis, Sint16 value) {
    if (!joystick_)
        return false;
    functions().SetAxis(joystick_, axis, value);
    return QTest::qWaitFor([&] { return functions().GetAxis(joystick_, axis) == value; }, kSeenWithin);
}

void VirtualPad::pullOut() {
    if (!joystick_)
        return;
    functions().Close(joystick_);
    joystick_ = nullptr;
    functions().DetachVirtual(index_);
}

} // namespace gamepad::test
