// Which font families the system has, asked of its font configuration.
#pragma once

#include <QString>

namespace desktop {

// Whether a face of this family is installed, as fontconfig lists it (no alias stands in for it).
// Asked of fontconfig itself: Qt's own hasFamily() reads its whole font database and resolves
// aliases on the way, which costs more than it saves.
bool isFontInstalled(const QString& family);

} // namespace desktop
