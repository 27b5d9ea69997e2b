// Conversion between QString and the single-byte text of the high-score file, the Central European
// code page Windows-1250 that the window's font names.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace highscores {

// Every byte gives one character. The five bytes the code page leaves undefined come back as the
// control characters of the same number, so such a name survives being read and written again.
QString fromWindows1250(QByteArrayView bytes);

// One byte per character. A character the code page lacks (one code point, a surrogate pair
// included) is written as "?".
QByteArray toWindows1250(QStringView text);

} // namespace highscores
