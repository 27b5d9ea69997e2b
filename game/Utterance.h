// What the game says aloud while spoken goals are on: the rules choose it, the window words it in
// the game's language and hands it to the speech synthesizer.
#pragma once

#include <string>

namespace game {

struct Utterance {
    enum class Kind {
        GoalNumber,      // a digits level's goal: number is the sum to reach
        GoalWord,        // a letters level's goal: letters is the whole word, first letter first
        RemainingNumber, // after a digit caught: number is what is still missing from the sum
        NextLetter,      // after a letter caught: letters is the one letter to catch next
        Praise,          // the level is finished
    };

    Kind kind = Kind::Praise;
    int number = 0;      // GoalNumber, RemainingNumber
    std::string letters; // GoalWord, NextLetter

    bool operator==(const Utterance&) const = default;
};

} // namespace game
