// SDL2's virtual joysticks, for pads without hardware: the pad the driven game plugs in and the
// pad tests' own. Loaded from the very library the game loads (sdl/SdlLoader.h), so the game's
// pad thread sees them as any pad.
#pragma once

#include <SDL.h>

namespace driven {

struct VirtualJoysticks {
    decltype(&::SDL_JoystickAttachVirtualEx) AttachVirtualEx;
    decltype(&::SDL_JoystickDetachVirtual) DetachVirtual;
    decltype(&::SDL_JoystickOpen) Open;
    decltype(&::SDL_JoystickClose) Close;
    decltype(&::SDL_JoystickSetVirtualButton) SetButton;
    decltype(&::SDL_JoystickSetVirtualAxis) SetAxis;
    decltype(&::SDL_JoystickGetButton) GetButton;
    decltype(&::SDL_JoystickGetAxis) GetAxis;
    decltype(&::SDL_GameControllerGetButtonFromString) ButtonFromString;
    decltype(&::SDL_GameControllerGetAxisFromString) AxisFromString;
    decltype(&::SDL_TLSCleanup) TLSCleanup; // SDL's data of a thread it did not start
};

// Loads SDL on the first call (from any thread) and keeps it; nullptr, now and on every later
// call, when it or one of these functions is missing.
const VirtualJoysticks* virtualJoysticks();

// A virtual joystick laid out as a standard controller (every axis and button of the
// game-controller interface, in SDL's controller order), so that SDL opens it as a game controller.
SDL_VirtualJoystickDesc standardControllerDescription(const char* name);

} // namespace driven
