// The SDL functions the sound layer calls, gathered in one table so that the layer's tests can
// hand it fakes. The program's table comes from the shared loader (sdl/SdlLoader.h).
#pragma once

#include "sdl/SdlLoader.h"

namespace sound {

// The functions the sound layer uses, with SDL's own signatures: the core's and the mixer's.
struct SdlLibrary : sdl::Core, sdl::Mixer {};

// Loads SDL2 and SDL2_mixer on the first call and keeps them for the rest of the program.
// nullptr, now and on every later call, when either library or one of the functions is missing:
// the game is then silent.
const SdlLibrary* sdlLibrary();

} // namespace sound
