// The pad's buttons as keys, and the keyboard's repeat pace for its steering.
#include "input/PadKeys.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace input {

Qt::Key padKey(gamepad::PadButton button) {
    switch (button) {
    case gamepad::PadButton::Left:
        return Qt::Key_Left;
    case gamepad::PadButton::Right:
        return Qt::Key_Right;
    case gamepad::PadButton::South:
        return Qt::Key_Return;
    case gamepad::PadButton::East:
        return Qt::Key_Escape;
    case gamepad::PadButton::Start:
        return Qt::Key_Pause; // pauses and goes on, and is no letter in a name box as P is
    case gamepad::PadButton::Back:
        return Qt::Key_F1; // shows the help, and closes it
    }
    return Qt::Key_unknown;
}

QString keyText(Qt::Key key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return QString(QChar(char16_t(key))).toLower();
    switch (key) {
    case Qt::Key_Space:
        return QStringLiteral(" ");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    default:
        return {};
    }
}

gamepad::RepeatPace keyboardPace() {
    gamepad::RepeatPace pace;
    const int perSecond = QGuiApplication::styleHints()->keyboardAutoRepeatRate();
    if (perSecond > 0)
        pace.interval = std::chrono::milliseconds(1000 / perSecond);
    return pace;
}

} // namespace input
