// A pad without hardware: one of SDL's virtual joysticks laid out as a game controller (its
// buttons and axes in SDL's controller order), so SDL gives it a standard mapping.
#pragma once

#include "VirtualJoysticks.h"

#include <SDL.h>

namespace gamepad::test {

class VirtualPad {
  public:
    // Plugs the pad in; ok() tells whether SDL took it.
    VirtualPad();
    // Pulls it out, if still plugged in.
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool ok() const { return joystick_ != nullptr; }
    // The button or axis takes the value, and the call returns once the pad's thread has read
    // it from SDL (Qt's events keep being delivered meanwhile); false if it never did.
    bool setButton(SDL_GameControllerButton button, bool down);
    bool setAxis(SDL_GameControllerAxis axis, Sint16 value);
    void pullOut();

  private:
    const driven::VirtualJoysticks* sdl_ = nullptr;
    bool sdlStarted_ = false;
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

} // namespace gamepad::test
