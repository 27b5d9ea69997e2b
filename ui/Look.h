// Small helpers that give a control its designed colours and place.
#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

namespace ui {

// Background and text colour through the palette roles the control's kind paints with. An
// invalid background leaves the control transparent (a label drawn on its container).
void setColours(QWidget* control, QColor background, QColor text);

// Sets the object name (the control's name in the game, "Label2(3)") and its place and size.
void place(QWidget* control, const QString& name, QRect geometry);

} // namespace ui
