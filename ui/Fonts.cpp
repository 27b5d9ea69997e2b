// Font substitution for the designed Windows faces.
#include "ui/Fonts.h"

#include <QFontDatabase>
#include <array>
#include <cstring>

#ifdef GLIM_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace ui {

namespace {

// Asked of fontconfig itself: Qt's own hasFamily() reads its whole font database and resolves
// aliases on the way, which cost more than it saves.
bool installed(const QString& family) {
#ifdef GLIM_HAVE_FONTCONFIG
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
#else
    return QFontDatabase::hasFamily(family);
#endif
}

struct DesignedFace {
    const char* name;
    QStringList standIns; // best first
    QString askedFor;     // settled at the face's first font, when the font configuration is read anyway
};

// Built at the first call and handed out by reference, so a face that designedFont settles stays
// settled for later calls.
std::array<DesignedFace, 2>& designedFaces() {
    static std::array<DesignedFace, 2> faces{{
        {kComicSans, {QStringLiteral("Comic Neue")}, {}},
        {kSansSerif, {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}, {}},
    }};
    return faces;
}

} // namespace

QString faceToAskFor(const QString& designed, const QStringList& standIns,
                     const std::function<bool(const QString&)>& isInstalled) {
    if (isInstalled(designed))
        return designed;
    for (const QString& standIn : standIns)
        if (isInstalled(standIn))
            return standIn;
    return designed;
}

void installFontSubstitutes() {
    for (const DesignedFace& face : designedFaces())
        QFont::insertSubstitutions(QString::fromLatin1(face.name), face.standIns);
}

QFont designedFont(const char* family, int pixelSize, bool bold) {
    QString asked = QString::fromLatin1(family);
    for (DesignedFace& face : designedFaces()) {
        if (std::strcmp(face.name, family) != 0)
            continue;
        if (face.askedFor.isEmpty())
            face.askedFor = faceToAskFor(asked, face.standIns, installed);
        asked = face.askedFor;
    }
    QFont font{asked};
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace ui
