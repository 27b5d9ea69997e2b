// espeak-ng, loaded when spoken goals are first turned on rather than with the program: linked
// in, it and the sound-server libraries it pulls in would be loaded by every start, and a machine
// without it could not start the game at all. The functions the synthesizer calls, with the
// library's own signatures.
#pragma once

#include <espeak-ng/speak_lib.h>

#include <string>

namespace speech {

struct EspeakLibrary {
    decltype(&::espeak_Initialize) Initialize;
    decltype(&::espeak_SetSynthCallback) SetSynthCallback;
    decltype(&::espeak_SetVoiceByName) SetVoiceByName;
    decltype(&::espeak_SetParameter) SetParameter;
    decltype(&::espeak_Synth) Synth;
};

// Loads the library on the first call (from the speech thread) and keeps it for the rest of the
// program. nullptr, now and on every later call, when the library or one of its functions is
// missing; espeakLibraryProblem() then says which, in a few words.
const EspeakLibrary* espeakLibrary();
std::string espeakLibraryProblem();

} // namespace speech
