// A family looked up in fontconfig's list of installed faces.
#include "desktop/InstalledFonts.h"

#include <QByteArray>
#include <fontconfig/fontconfig.h>

namespace desktop {

// Builds a pattern holding only the family, so a face of whatever weight or slant matches, and
// frees all three fontconfig objects before returning.
bool isFontInstalled(const QString& family) {
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    // A null configuration means fontconfig's current one, loaded here if nothing has loaded it
    // yet.
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

} // namespace desktop
