// dlopen of the two libraries by their ABI names, and the functions looked up in them.
#include "sound/SdlLibrary.h"

#include <dlfcn.h>
#include <optional>

namespace sound {

namespace {

// The names the libraries' ABI carries; the same for every SDL2 and SDL2_mixer 2.x.
inline constexpr const char* kSdl = "libSDL2-2.0.so.0";
inline constexpr const char* kMixer = "libSDL2_mixer-2.0.so.0";

template <typename Function> bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<SdlLibrary> load() {
    void* sdl = dlopen(kSdl, RTLD_NOW | RTLD_LOCAL);
    void* mixer = sdl ? dlopen(kMixer, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!mixer)
        return std::nullopt;
    SdlLibrary f{};
    const bool complete =
        find(sdl, "SDL_SetHintWithPriority", f.SetHintWithPriority) &&
        find(sdl, "SDL_InitSubSystem", f.InitSubSystem) && find(sdl, "SDL_QuitSubSystem", f.QuitSubSystem) &&
        find(sdl, "SDL_RWFromConstMem", f.RWFromConstMem) && find(mixer, "Mix_OpenAudio", f.OpenAudio) &&
        find(mixer, "Mix_CloseAudio", f.CloseAudio) &&
        find(mixer, "Mix_AllocateChannels", f.AllocateChannels) &&
        find(mixer, "Mix_QuerySpec", f.QuerySpec) && find(mixer, "Mix_LoadWAV_RW", f.LoadWAV_RW) &&
        find(mixer, "Mix_FreeChunk", f.FreeChunk) &&
        find(mixer, "Mix_PlayChannelTimed", f.PlayChannelTimed) &&
        find(mixer, "Mix_HaltChannel", f.HaltChannel) && find(mixer, "Mix_Playing", f.Playing) &&
        find(mixer, "Mix_GetChunk", f.GetChunk) && find(mixer, "Mix_ChannelFinished", f.ChannelFinished);
    // Never closed: SDL's sound thread runs in them until the process ends.
    if (!complete)
        return std::nullopt;
    return f;
}

} // namespace

const SdlLibrary* sdlLibrary() {
    static const std::optional<SdlLibrary> loaded = load();
    return loaded ? &*loaded : nullptr;
}

} // namespace sound
