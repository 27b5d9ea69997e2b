// Font substitution for the designed Windows faces.
#include "ui/Fonts.h"

#include <QStringList>

namespace ui {

void installFontSubstitutes() {
    QFont::insertSubstitution(kComicSans, "Comic Neue");
    QFont::insertSubstitutions(kSansSerif, {"DejaVu Sans", "Liberation Sans"});
}

QFont designedFont(const char* family, int pixelSize, bool bold) {
    QFont font{QString::fromLatin1(family)};
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace ui
