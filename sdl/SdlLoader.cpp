// dlopen of the two libraries by their ABI names, and the functions looked up in them.
#include "sdl/SdlLoader.h"

#include <cstddef>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <sys/mman.h>

namespace sdl {

namespace {

// The name SDL2_mixer's ABI carries; the same for every 2.x.
inline constexpr const char* kMixer = "libSDL2_mixer-2.0.so.0";

// What SDL takes of the address space as it loads on a thread of the game or opens a device: the
// forty-odd libraries it brings, its own threads and what it allocates as it starts, with room to
// spare for the window (docs/performance.md, "SDL under a memory limit").
inline constexpr std::size_t kRoomForSdl = std::size_t(32) << 20;

// Without the room the game goes without SDL, as without SDL at all, and says so once.
void* loadSdl() {
    if (!hasRoom()) {
        std::fputs("glim: no sound and no gamepads: too little memory is left to load SDL\n", stderr);
        return nullptr;
    }
    return dlopen(kSdlLibraryName, RTLD_NOW | RTLD_LOCAL);
}

// Never closed: SDL's threads run in them until the process ends. Loading is thread-safe: each
// handle is a function-local static.
void* sdlHandle() {
    static void* const handle = loadSdl();
    return handle;
}

void* mixerHandle() {
    static void* const handle = sdlHandle() ? dlopen(kMixer, RTLD_NOW | RTLD_LOCAL) : nullptr;
    return handle;
}

template <typename Function> bool find(void* library, const char* name, Function& function) {
    function = library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
    return function != nullptr;
}

// The sound thread and the pad's thread set hints and start and stop subsystems on their own;
// SDL counts its subsystems' users without a lock, so these calls take turns.
std::mutex setupLock;
Core raw{};

SDL_bool lockedSetHint(const char* name, const char* value, SDL_HintPriority priority) {
    const std::lock_guard lock(setupLock);
    return raw.SetHintWithPriority(name, value, priority);
}

int lockedInit(Uint32 flags) {
    const std::lock_guard lock(setupLock);
    return raw.InitSubSystem(flags);
}

void lockedQuit(Uint32 flags) {
    const std::lock_guard lock(setupLock);
    raw.QuitSubSystem(flags);
}

std::optional<Core> loadCore() {
    void* l = sdlHandle();
    if (!(find(l, "SDL_SetHintWithPriority", raw.SetHintWithPriority) &&
          find(l, "SDL_InitSubSystem", raw.InitSubSystem) &&
          find(l, "SDL_QuitSubSystem", raw.QuitSubSystem) &&
          find(l, "SDL_RWFromConstMem", raw.RWFromConstMem) && find(l, "SDL_GetError", raw.GetError)))
        return std::nullopt;
    Core f = raw;
    f.SetHintWithPriority = &lockedSetHint;
    f.InitSubSystem = &lockedInit;
    f.QuitSubSystem = &lockedQuit;
    return f;
}

std::optional<Controllers> loadControllers() {
    void* l = sdlHandle();
    Controllers f{};
    if (find(l, "SDL_PollEvent", f.PollEvent) && find(l, "SDL_IsGameController", f.IsGameController) &&
        find(l, "SDL_GameControllerOpen", f.GameControllerOpen) &&
        find(l, "SDL_GameControllerClose", f.GameControllerClose) &&
        find(l, "SDL_GameControllerFromInstanceID", f.GameControllerFromInstanceID) &&
        find(l, "SDL_GameControllerGetJoystick", f.GameControllerGetJoystick) &&
        find(l, "SDL_JoystickInstanceID", f.JoystickInstanceID) && find(l, "SDL_TLSCleanup", f.TLSCleanup))
        return f;
    return std::nullopt;
}

std::optional<Mixer> loadMixer() {
    void* l = mixerHandle();
    Mixer f{};
    if (find(l, "Mix_OpenAudio", f.OpenAudio) && find(l, "Mix_CloseAudio", f.CloseAudio) &&
        find(l, "Mix_AllocateChannels", f.AllocateChannels) && find(l, "Mix_QuerySpec", f.QuerySpec) &&
        find(l, "Mix_LoadWAV_RW", f.LoadWAV_RW) && find(l, "Mix_FreeChunk", f.FreeChunk) &&
        find(l, "Mix_PlayChannelTimed", f.PlayChannelTimed) && find(l, "Mix_HaltChannel", f.HaltChannel) &&
        find(l, "Mix_Playing", f.Playing) && find(l, "Mix_GetChunk", f.GetChunk) &&
        find(l, "Mix_ChannelFinished", f.ChannelFinished))
        return f;
    return std::nullopt;
}

} // namespace

bool hasRoom() {
    void* room = mmap(nullptr, kRoomForSdl, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED)
        return false;
    munmap(room, kRoomForSdl);
    return true;
}

const Core* core() {
    static const std::optional<Core> loaded = loadCore();
    return loaded ? &*loaded : nullptr;
}

const Controllers* controllers() {
    static const std::optional<Controllers> loaded = loadControllers();
    return loaded ? &*loaded : nullptr;
}

const Mixer* mixer() {
    static const std::optional<Mixer> loaded = loadMixer();
    return loaded ? &*loaded : nullptr;
}

} // namespace sdl
