// espeak-ng, loaded when spoken goals are first turned on rather than with the program: linked
// in, it and the sound-server libraries it pulls in would be loaded by every start, and a machine
// without it could not start the game at all. The functions the synthesizer calls, with the
// library's own signatures.
#pragma once

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <string>

namespace speech {

struct EspeakLibrary {
    decltype(&::espeak_ng_InitializePath) InitializePath;
    decltype(&::espeak_ng_Initialize) Initialize;
    decltype(&::espeak_ng_InitializeOutput) InitializeOutput;
    decltype(&::espeak_ng_GetSampleRate) GetSampleRate;
    decltype(&::espeak_ng_GetStatusCodeMessage) GetStatusCodeMessage;
    decltype(&::espeak_ng_ClearErrorContext) ClearErrorContext;
    decltype(&::espeak_SetSynthCallback) SetSynthCallback;
    decltype(&::espeak_ng_SetVoiceByName) SetVoiceByName;
    decltype(&::espeak_ng_SetParameter) SetParameter;
    decltype(&::espeak_ng_Synthesize) Synthesize;
};

// Loads the library on the first call (from the speech thread) and keeps it for the rest of the
// program. nullptr, now and on every later call, when the library or one of its functions is
// missing; espeakLibraryProblem() then says which, in a few words.
const EspeakLibrary* espeakLibrary();
std::string espeakLibraryProblem();

} // namespace speech
