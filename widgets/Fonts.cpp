// Font substitution for the designed Windows faces.
#include "widgets/Fonts.h"

#include "desktop/InstalledFonts.h"
#include "texts/Translations.h"

#include <QRawFont>
#include <array>
#include <cstring>

namespace widgets {

namespace {

struct DesignedFace {
    const char* name;
    QStringList standIns; // best first
    QString askedFor;     // settled at the face's first font, when the font configuration is read anyway
};

// Returned by reference because designedFont writes the settled name back into this one table.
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
    // Hands over the function itself; the spelling runs when the texts module calls it.
    texts::spellTranslatedTexts(spelledForCaptionFace);
}

// The two raw fonts are made once, at the first call, and kept, so the application must exist by
// then.
QString spelledForCaptionFace(const QString& text) {
    // The bold and the regular cut differ in no letter, but both are asked: a text may be either.
    static const std::array<QRawFont, 2> faces{QRawFont::fromFont(designedFont(kComicSans, 13, true)),
                                               QRawFont::fromFont(designedFont(kComicSans, 11, false))};
    const auto hasAll = [](const QString& letters) {
        for (const QRawFont& face : faces)
            for (const char32_t letter : letters.toUcs4())
                if (!face.supportsCharacter(letter))
                    return false;
        return true;
    };
    QString spelled;
    bool changed = false;
    // Walks whole code points, so a letter stored as a surrogate pair is tested as one.
    for (const char32_t letter : text.toUcs4()) {
        const QString one = QString::fromUcs4(&letter, 1);
        if (!hasAll(one)) {
            // For example ğ (U+011F) becomes g and the combining breve U+0306. A letter with no
            // decomposition comes back equal to itself and stays, as does one whose parts are not
            // all in both cuts.
            const QString parts = one.normalized(QString::NormalizationForm_D);
            if (parts != one && hasAll(parts)) {
                spelled += parts;
                changed = true;
                continue;
            }
        }
        spelled += one;
    }
    return changed ? spelled : text;
}

// A family outside the table matches no entry and is asked for under its own name.
QFont designedFont(const char* family, int pixelSize, bool bold) {
    QString asked = QString::fromLatin1(family);
    for (DesignedFace& face : designedFaces()) {
        if (std::strcmp(face.name, family) != 0)
            continue;
        // Empty means not settled yet. faceToAskFor returns a non-empty name for both table faces,
        // so each is looked up once and later calls reuse the answer.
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
