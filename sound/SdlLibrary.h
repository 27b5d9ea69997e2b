// The SDL functions the sound layer calls, gathered in one table so that the layer's tests can
// hand it fakes. The program's table comes from the shared loader (sdl/SdlLibrary.h).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

namespace sound {

// The functions the sound layer uses, with SDL's own signatures.
struct SdlLibrary {
    decltype(&::SDL_SetHintWithPriority) SetHintWithPriority;
    decltype(&::SDL_InitSubSystem) InitSubSystem;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem;
    decltype(&::SDL_RWFromConstMem) RWFromConstMem;
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_QuerySpec) QuerySpec;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed; // Mix_PlayChannel is a macro before 2.6
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_Playing) Playing;
    decltype(&::Mix_GetChunk) GetChunk;
    decltype(&::Mix_ChannelFinished) ChannelFinished;
};

// Loads SDL2 and SDL2_mixer on the first call and keeps them for the rest of the program.
// nullptr, now and on every later call, when either library or one of the functions is missing:
// the game is then silent.
const SdlLibrary* sdlLibrary();

} // namespace sound
