// The small sign on the window's cyan surface while the sound is off.
#pragma once

#include <QLabel>

namespace widgets {

// Stands between the status labels and the credit line, on bare cyan clear of every control.
QLabel* makeSoundOffSign(QWidget* scene, const QString& caption);

} // namespace widgets
