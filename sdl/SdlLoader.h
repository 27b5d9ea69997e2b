// SDL2 and SDL2_mixer, loaded when a thread of the game first asks for them rather than with the
// program: linked in, they and the libraries they pull in (decoders, sound servers) would be
// loaded by every start of the game before its window could show (the cost is in
// docs/performance.md). Groups of functions, each loaded on its own: the sound needs the core and
// the mixer, the pad the core and the game controllers, and a group that cannot be found costs only what
// needs it.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

namespace sdl {

// The name SDL2's ABI carries, the same for every SDL2 2.x; the tests' virtual pads load the same.
inline constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

// SDL2's own functions that every user of SDL in the game calls.
struct Core {
    decltype(&::SDL_SetHintWithPriority) SetHintWithPriority;
    decltype(&::SDL_InitSubSystem) InitSubSystem;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem;
    decltype(&::SDL_RWFromConstMem) RWFromConstMem;
    decltype(&::SDL_GetError) GetError;
};

// SDL2's game-controller interface and the event queue that reports on it.
struct Controllers {
    decltype(&::SDL_PollEvent) PollEvent;
    decltype(&::SDL_IsGameController) IsGameController;
    decltype(&::SDL_GameControllerOpen) GameControllerOpen;
    decltype(&::SDL_GameControllerClose) GameControllerClose;
    decltype(&::SDL_GameControllerFromInstanceID) GameControllerFromInstanceID;
    decltype(&::SDL_GameControllerGetJoystick) GameControllerGetJoystick;
    decltype(&::SDL_JoystickInstanceID) JoystickInstanceID;
    decltype(&::SDL_TLSCleanup) TLSCleanup; // SDL's data of a thread it did not start
};

// SDL2_mixer's functions that the sound layer calls.
struct Mixer {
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

// Whether the process has room in its address space for SDL to load, or to open a device (a sound
// server's plugins come with it), and still keep room for the game's window: false near the
// process's limit of memory (ulimit -v), where SDL would take the last of it and the window would
// stop taking events. The libraries below are not loaded without it.
bool hasRoom();

// Each loads its library on the first call (from any thread) and keeps it for the rest of the
// program: SDL's threads live in it. nullptr, now and on every later call, when the library or one
// of the group's functions is missing.
const Core* core();
const Controllers* controllers();
const Mixer* mixer();

} // namespace sdl
