// What spoken goals say, in the game's language: each utterance the rules choose, worded from the
// catalogue, once as the log and a reader see it and once marked up for the speech synthesizer.
#pragma once

#include "game/Utterance.h"

#include <QString>

namespace texts {

struct SpokenText {
    QString plain;  // "Catch B, A, D."
    QString markup; // the same, with each letter marked to be said by its name
};

// Read when called: the translators installed then decide the language.
SpokenText spokenText(const game::Utterance& what);

} // namespace texts
