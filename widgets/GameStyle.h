// The game's own style, and small helpers that give a control its designed colours and place.
#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

namespace widgets {

// Pins the whole program to Qt's built-in "Windows" style and its palette, so that no desktop style
// or theme redraws the controls: buttons and frames with classic raised edges, flat faces in their
// own colours, a frame's caption on its top line, lists that open below their box. Call once after
// the application exists, before any window is made.
void useGameStyle();

// Background and text colour through the palette roles the control's kind paints with. An
// invalid background leaves the control transparent (a label drawn on its container).
void setColours(QWidget* control, QColor background, QColor text);

// Sets the object name (the control's name in the game, "Label2(3)") and its place and size.
void place(QWidget* control, const QString& name, QRect geometry);

} // namespace widgets
