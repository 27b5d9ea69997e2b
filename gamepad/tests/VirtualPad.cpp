// The virtual joystick through the same loaded SDL the game uses.
#include "VirtualPad.h"

#include "sdl/SdlLoader.h"

#include <QTest>

namespace gamepad::test {

namespace {

// However busy the machine, the pad's thread looks at SDL many times a second.
inline constexpr int kSeenWithin = 20000; // ms

} // namespace

VirtualPad::VirtualPad() {
    const sdl::Core* core = sdl::core();
    sdl_ = driven::virtualJoysticks();
    if (!core || !sdl_ || core->InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        return;
    sdlStarted_ = true;
    SDL_VirtualJoystickDesc desc = driven::standardControllerDescription("Glim test pad");
    index_ = sdl_->AttachVirtualEx(&desc);
    if (index_ >= 0)
        joystick_ = sdl_->Open(index_);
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
    sdl_->SetButton(joystick_, button, state);
    return QTest::qWaitFor([&] { return sdl_->GetButton(joystick_, button) == state; }, kSeenWithin);
}

bool VirtualPad::setAxis(SDL_GameControllerAxis axis, Sint16 value) {
    if (!joystick_)
        return false;
    sdl_->SetAxis(joystick_, axis, value);
    return QTest::qWaitFor([&] { return sdl_->GetAxis(joystick_, axis) == value; }, kSeenWithin);
}

void VirtualPad::pullOut() {
    if (!joystick_)
        return;
    sdl_->Close(joystick_);
    joystick_ = nullptr;
    sdl_->DetachVirtual(index_);
}

} // namespace gamepad::test
