// dlopen of espeak-ng by its ABI name, and the functions looked up in it.
#include "speech/EspeakLibrary.h"

#include <dlfcn.h>
#include <optional>

namespace speech {

namespace {

// The name the library's ABI carries (Debian's libespeak-ng1).
inline constexpr const char* kEspeak = "libespeak-ng.so.1";

template <typename Function> bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

struct Loaded {
    std::optional<EspeakLibrary> functions;
    std::string problem;
};

Loaded load() {
    // Never closed: a synthesizer that was started keeps its state in the library.
    void* library = dlopen(kEspeak, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return {std::nullopt, std::string(kEspeak) + " cannot be loaded (Debian's package libespeak-ng1)"};
    EspeakLibrary f{};
    if (find(library, "espeak_ng_InitializePath", f.InitializePath) &&
        find(library, "espeak_ng_Initialize", f.Initialize) &&
        find(library, "espeak_ng_InitializeOutput", f.InitializeOutput) &&
        find(library, "espeak_ng_GetSampleRate", f.GetSampleRate) &&
        find(library, "espeak_ng_GetStatusCodeMessage", f.GetStatusCodeMessage) &&
        find(library, "espeak_ng_ClearErrorContext", f.ClearErrorContext) &&
        find(library, "espeak_SetSynthCallback", f.SetSynthCallback) &&
        find(library, "espeak_ng_SetVoiceByName", f.SetVoiceByName) &&
        find(library, "espeak_ng_SetParameter", f.SetParameter) &&
        find(library, "espeak_ng_Synthesize", f.Synthesize))
        return {f, {}};
    return {std::nullopt, std::string(kEspeak) + " lacks the functions Glim calls"};
}

const Loaded& loaded() {
    static const Loaded library = load(); // thread-safe: a function-local static
    return library;
}

} // namespace

const EspeakLibrary* espeakLibrary() {
    return loaded().functions ? &*loaded().functions : nullptr;
}

std::string espeakLibraryProblem() {
    return loaded().problem;
}

} // namespace speech
