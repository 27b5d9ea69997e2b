// Font substitution for the designed Windows faces.
#include "widgets/Fonts.h"

#include "desktop/InstalledFonts.h"

#include <array>
#include <cstring>

namespace widgets {

namespace {

struct DesignedFace {
    const char* name;
    QStringList standIns; // best first
    QString askedFor;     // settled at the face's first font, when the font configuration is read anyway
};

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
            face.askedFor = faceToAskFor(asked, face.standIns, desktop::isFontInstalled);
        asked = face.askedFor;
    }
    QFont font{asked};
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace widgets
