// Qt's own scale factor for one screen, changed while the program runs. Qt offers a factor per
// screen only from the environment at start (QT_SCREEN_SCALE_FACTORS); the game learns whether the
// display switch worked much later, so it uses the call behind that variable.
#pragma once

#include <QtGlobal>

class QScreen;

namespace desktop {

// The factor Qt applies on this screen on top of the platform's own (1 unless set).
qreal screenFactor(QScreen* screen);

// Makes every window on this screen that many device pixels per window pixel, on top of the
// platform's own factor.
void setScreenFactor(QScreen* screen, qreal factor);

} // namespace desktop
