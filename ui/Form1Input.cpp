// What reaches Form1 from the player: the keys before any control sees them, the pad's buttons
// as the keys they stand for, the mouse on the cyan, and the window losing the focus.
#include "ui/Form1.h"

#include "gamepad/Gamepad.h"
#include "input/KeyCodes.h"
#include "input/PadKeys.h"
#include "input/PlayerKeys.h"
#include "settings/KeptSettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>

namespace ui {

namespace {

bool isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // The window system hands a key press to the window first, which passes it on to the focused
    // control; catching it on the window sees each press once, whatever control has the focus.
    // The press then goes on, so a focused button still takes Space or Enter.
    if (event->type() == QEvent::KeyPress && watched == windowHandle() && loaded_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool typing = qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
        const bool held = game_.isPaused() || game_.isHelpShown();
        const auto action = input::playerAction(key->key(), typing, held);
        // While paused or under the help only the pause and help keys count, and no key reaches a
        // control: Enter or Space go on (or close the help) without pressing the focused button too.
        if (action == game::PlayerAction::SoundOnOff) {
            setSoundOff(!soundPlayer().isSoundOff());
            if (kept_)
                kept_->keepSoundOff(soundPlayer().isSoundOff());
        }
        if (action == game::PlayerAction::VoiceOnOff) {
            setSpokenGoals(!game_.spokenGoals());
            if (kept_)
                kept_->keepSpeak(game_.spokenGoals());
        }
        if (held) {
            if (action)
                game_.act(*action);
            return true;
        }
        game_.Form_keydown(input::virtualKeyCode(key->key()), input::shiftMask(key->modifiers()));
        if (action)
            game_.act(*action);
        // The arrows steer the ship and nothing else: on a button they would walk the focus to its
        // neighbour (Right then Enter on New Game pressed Exit), on a list change its entry. Only a
        // name box, where the player types, still moves its cursor with them.
        if (isArrow(key->key()) && !qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::usePad(gamepad::Gamepad& pad) {
    connect(&pad, &gamepad::Gamepad::pressed, this, &Form1::padPressed);
    connect(&pad, &gamepad::Gamepad::padRemoved, this, [this] {
        if (loaded_)
            game_.act(game::PlayerAction::Pause);
    });
}

// A press goes to the window as the window system hands it a key, so eventFilter and the focused
// control take it exactly as they take the keyboard's.
void Form1::padPressed(gamepad::PadButton button) {
    if (!loaded_ || !isActiveWindow() || !windowHandle())
        return;
    const Qt::Key key = input::padKey(button);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, input::keyText(key));
    QCoreApplication::sendEvent(windowHandle(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, input::keyText(key));
    QCoreApplication::sendEvent(windowHandle(), &release);
}

// A running level pauses by itself when the window stops being the active one (another window,
// Alt+Tab, a locked screen) and stays paused when it comes back, until the player goes on. Under
// the help a level is paused already, and the help stays for the player's return.
void Form1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && loaded_ && !game_.isHelpShown())
        game_.act(game::PlayerAction::Pause);
    QWidget::changeEvent(event);
}

// Only presses on the window's own surface arrive here, around the scene or on its bare cyan:
// every control stops them. The game hears of them in scene coordinates.
void Form1::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position() - QPointF(c_.Scene->pos());
    game_.form_MouseDown(input::mouseButtonCode(event->button()), input::shiftMask(event->modifiers()),
                         static_cast<float>(at.x()), static_cast<float>(at.y()));
}

// The second press of a double click is a press all the same.
void Form1::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

} // namespace ui
