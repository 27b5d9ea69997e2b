// The sound layer's table: the shared loader's core and mixer functions.
#include "sound/SdlLibrary.h"

#include "sdl/SdlLoader.h"

#include <optional>

namespace sound {

namespace {

std::optional<SdlLibrary> gather() {
    const sdl::Core* core = sdl::core();
    const sdl::Mixer* mixer = sdl::mixer();
    if (!core || !mixer)
        return std::nullopt;
    return SdlLibrary{*core, *mixer};
}

} // namespace

const SdlLibrary* sdlLibrary() {
    static const std::optional<SdlLibrary> gathered = gather();
    return gathered ? &*gathered : nullptr;
}

} // namespace sound
