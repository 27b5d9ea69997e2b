/*
 * Maps a key press to at most one player action in a single switch, keeping no state: the caller
 * says whether a text box has the focus and whether the game is paused. Pause, F1 and Escape
 * ignore both flags.
 */
#include "input/PlayerKeys.h"

#include <Qt>

namespace input {

std::optional<game::PlayerAction> playerAction(int qtKey, bool typing, bool paused) {
    switch (qtKey) {
    case Qt::Key_P:
        if (typing)
            return std::nullopt;
        return game::PlayerAction::PauseOrGoOn;
    case Qt::Key_M:
        if (typing)
            return std::nullopt;
        return game::PlayerAction::SoundOnOff;
    case Qt::Key_V:
        if (typing)
            return std::nullopt;
        return game::PlayerAction::VoiceOnOff;
    case Qt::Key_Pause:
        return game::PlayerAction::PauseOrGoOn;
    case Qt::Key_F1:
        return game::PlayerAction::Help;
    case Qt::Key_Escape:
        // One-way, unlike P and Pause: Escape gives the same action when already paused.
        return game::PlayerAction::Pause;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!paused)
            return std::nullopt;
        return game::PlayerAction::GoOn;
    default:
        return std::nullopt;
    }
}

} // namespace input
