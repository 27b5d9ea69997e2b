// A pad without hardware, for measuring and testing the real game with a pad plugged in. With
// GLIM_VIRTUAL_PAD set in its environment the game plugs one of SDL's virtual joysticks in at its
// pad thread's start, laid out as a standard controller. Where the variable names a file, the pad
// is played from it: each line appended there ("start down", "start up", "leftx -32768",
// "dpright down", "out" to pull the pad out) is read on the pad's thread. A player never sets it.
#pragma once

#include "sdl/SdlLibrary.h"

#include <SDL.h>
#include <string>

namespace gamepad {

// One of SDL's virtual joysticks laid out as a standard controller (every axis and button of the
// game-controller interface), so that SDL opens it as a game controller; for the tests' pads too.
SDL_VirtualJoystickDesc standardControllerDescription(const char* name);

class MeasuringPad {
  public:
    // Plugs the pad in if the environment asks for one; SDL's game controllers must be started.
    MeasuringPad();
    ~MeasuringPad();
    MeasuringPad(const MeasuringPad&) = delete;
    MeasuringPad& operator=(const MeasuringPad&) = delete;

    // Reads what was appended to the file since the last look and carries out its next line;
    // never waits.
    void play();

  private:
    void carryOut(const std::string& line);

    const sdl::VirtualJoysticks* sdl_ = nullptr;
    SDL_Joystick* joystick_ = nullptr;
    int index_ = -1;
    int file_ = -1;
    std::string pending_;
};

} // namespace gamepad
