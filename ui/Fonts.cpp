// Font substitution for the designed Windows faces.
#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <array>

#ifdef GLIM_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace ui {

namespace {

// Designed name -> the face the controls ask for, settled once per designed face.
QHash<QString, QString>& facesAskedFor() {
    static QHash<QString, QString> faces;
    return faces;
}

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

struct StandIns {
    const char* designed;
    QStringList faces; // best first
};

const std::array<StandIns, 2>& standInTable() {
    static const std::array<StandIns, 2> table{{
        {kComicSans, {QStringLiteral("Comic Neue")}},
        {kSansSerif, {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}},
    }};
    return table;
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
    for (const StandIns& s : standInTable())
        QFont::insertSubstitutions(QString::fromLatin1(s.designed), s.faces);
}

QFont designedFont(const char* family, int pixelSize, bool bold) {
    const QString designed = QString::fromLatin1(family);
    auto face = facesAskedFor().constFind(designed);
    // Settled at the first font of each face, when the font configuration is read anyway.
    if (face == facesAskedFor().cend()) {
        QStringList faces;
        for (const StandIns& s : standInTable())
            if (designed == QLatin1String(s.designed))
                faces = s.faces;
        face = facesAskedFor().insert(designed, faceToAskFor(designed, faces, installed));
    }
    QFont font{*face};
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace ui
