// The virtual joysticks' functions looked up in the game's SDL, and the controller's layout.
#include "VirtualJoysticks.h"

#include "sdl/SdlLoader.h"

#include <dlfcn.h>
#include <optional>

namespace driven {

namespace {

template <typename Function> bool find(void* library, const char* name, Function& function) {
    function = library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
    return function != nullptr;
}

std::optional<VirtualJoysticks> load() {
    // The same library the game loads by the same name, so the same SDL and its one list of pads.
    void* l = dlopen(sdl::kSdlLibraryName, RTLD_NOW | RTLD_LOCAL);
    VirtualJoysticks f{};
    if (find(l, "SDL_JoystickAttachVirtualEx", f.AttachVirtualEx) &&
        find(l, "SDL_JoystickDetachVirtual", f.DetachVirtual) && find(l, "SDL_JoystickOpen", f.Open) &&
        find(l, "SDL_JoystickClose", f.Close) && find(l, "SDL_JoystickSetVirtualButton", f.SetButton) &&
        find(l, "SDL_JoystickSetVirtualAxis", f.SetAxis) && find(l, "SDL_JoystickGetButton", f.GetButton) &&
        find(l, "SDL_JoystickGetAxis", f.GetAxis) &&
        find(l, "SDL_GameControllerGetButtonFromString", f.ButtonFromString) &&
        find(l, "SDL_GameControllerGetAxisFromString", f.AxisFromString) &&
        find(l, "SDL_TLSCleanup", f.TLSCleanup))
        return f;
    return std::nullopt;
}

} // namespace

const VirtualJoysticks* virtualJoysticks() {
    static const std::optional<VirtualJoysticks> loaded = load();
    return loaded ? &*loaded : nullptr;
}

SDL_VirtualJoystickDesc standardControllerDescription(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = name;
    return desc;
}

} // namespace driven
