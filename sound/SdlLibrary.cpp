// The sound layer's table, filled from the shared loader's core and mixer functions.
#include "sound/SdlLibrary.h"

#include "sdl/SdlLibrary.h"

#include <optional>

namespace sound {

namespace {

std::optional<SdlLibrary> gather() {
    const sdl::Core* core = sdl::core();
    const sdl::Mixer* mixer = sdl::mixer();
    if (!core || !mixer)
        return std::nullopt;
    return SdlLibrary{
        .SetHintWithPriority = core->SetHintWithPriority,
        .InitSubSystem = core->InitSubSystem,
        .QuitSubSystem = core->QuitSubSystem,
        .RWFromConstMem = core->RWFromConstMem,
        .OpenAudio = mixer->OpenAudio,
        .CloseAudio = mixer->CloseAudio,
        .AllocateChannels = mixer->AllocateChannels,
        .QuerySpec = mixer->QuerySpec,
        .LoadWAV_RW = mixer->LoadWAV_RW,
        .FreeChunk = mixer->FreeChunk,
        .PlayChannelTimed = mixer->PlayChannelTimed,
        .HaltChannel = mixer->HaltChannel,
        .Playing = mixer->Playing,
        .GetChunk = mixer->GetChunk,
        .ChannelFinished = mixer->ChannelFinished,
    };
}

} // namespace

const SdlLibrary* sdlLibrary() {
    static const std::optional<SdlLibrary> gathered = gather();
    return gathered ? &*gathered : nullptr;
}

} // namespace sound
