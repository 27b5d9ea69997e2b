// What a player can ask of the game beyond steering. Keys and pad buttons are mapped onto these in
// the window, so every input device sends the same actions.
#pragma once

namespace game {

enum class PlayerAction {
    Pause,       // Escape, or the window losing the focus: pauses a running level, never goes on
    PauseOrGoOn, // P and the Pause key: pauses a running level, or goes on from a pause
    GoOn,        // Enter and Space while paused
    SoundOnOff,  // M: both sounds off, or on again; the window's own, not a rule
    VoiceOnOff,  // V: spoken goals on, or off again; the window switches them (Game::setSpokenGoals)
    Help,        // F1 and the pad's Back or Select: shows the help, or closes it
};

} // namespace game
