// Windows-1250 through Qt's converters (ICU underneath), with "?" for what the code page lacks, and
// the nearest letter it holds for a name's letter it lacks.
#include "highscores/Windows1250.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace highscores {

namespace {
constexpr char kCodePage[] = "windows-1250";
constexpr char kMissing = '?';
constexpr char kSubstitute = '\x1a'; // what ICU puts for a character the code page lacks
} // namespace

QString fromWindows1250(QByteArrayView bytes) {
    QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

bool inWindows1250(char32_t c) {
    if (c > 0xffff)
        return false; // nothing outside the Basic Multilingual Plane is in the code page
    const QChar one(static_cast<char16_t>(c));
    if (one.isSurrogate())
        return false;
    QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(QStringView(&one, 1));
    // A real SUB character (U+001A) maps to the substitute byte as well and is held.
    return bytes.size() == 1 && (bytes[0] != kSubstitute || c == 0x1a);
}

namespace {

// Letters the code page lacks whose nearest letter is not what they decompose into (or that do not
// decompose at all).
struct Nearest {
    char32_t letter;
    const char16_t* nearest;
};
constexpr Nearest kNearest[] = {
    {U'æ', u"ae"},     {U'œ', u"oe"},     {U'ø', u"o"},      {U'Ø', u"O"},      {U'ı', u"i"},
    {U'ș', u"\u015f"}, {U'Ș', u"\u015e"}, {U'ț', u"\u0163"}, {U'Ț', u"\u0162"}, {U'ẞ', u"\u00df"},
    {U'ð', u"d"},      {U'Ð', u"D"},      {U'þ', u"th"},     {U'Þ', u"Th"},     {U'ŋ', u"n"},
    {U'Ŋ', u"N"},      {U'ħ', u"h"},      {U'Ħ', u"H"},      {U'ŧ', u"t"},      {U'Ŧ', u"T"},
    {U'ĸ', u"k"},
};

// The capital ligatures, which read as one capital and a small letter in a name ("Æsa" is "Aesa")
// and as two capitals among capitals.
struct CapitalLigature {
    char32_t letter;
    const char16_t* beforeSmall;
    const char16_t* beforeCapital;
};
constexpr CapitalLigature kCapitalLigatures[] = {{U'Æ', u"Ae", u"AE"}, {U'Œ', u"Oe", u"OE"}};

QString fromTable(char32_t c, char32_t next) {
    for (const CapitalLigature& l : kCapitalLigatures)
        if (l.letter == c)
            return QString::fromUtf16(QChar::isUpper(next) ? l.beforeCapital : l.beforeSmall);
    for (const Nearest& n : kNearest)
        if (n.letter == c)
            return QString::fromUtf16(n.nearest);
    return {};
}

// The nearest of one character the code page lacks: its table entry, or its compatibility
// decomposition (which spells out ligatures such as ĳ) with each base letter kept or looked up and
// each mark kept where the letter with it is held.
QString nearestOf(char32_t c, char32_t next) {
    if (QString listed = fromTable(c, next); !listed.isEmpty())
        return listed;
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QString out;
    for (const char32_t part : decomposed.toUcs4()) {
        if (QChar::isMark(part)) {
            if (out.isEmpty())
                continue;
            const QString marked =
                (out.right(1) + QString::fromUcs4(&part, 1)).normalized(QString::NormalizationForm_C);
            if (marked.size() == 1 && inWindows1250(marked.at(0).unicode()))
                out.replace(out.size() - 1, 1, marked);
            continue;
        }
        if (inWindows1250(part))
            out += QString::fromUcs4(&part, 1);
        else if (part != c)
            out += fromTable(part, next);
    }
    return out;
}

} // namespace

QString nearestInWindows1250(QStringView text) {
    const QList<uint> characters = text.toUcs4();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (inWindows1250(c))
            out += QString::fromUcs4(&c, 1);
        else
            out += nearestOf(c, i + 1 < characters.size() ? characters[i + 1] : 0);
    }
    return out;
}

QByteArray toWindows1250(QStringView text) {
    QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += kMissing; // nothing outside the Basic Multilingual Plane is in the code page
            i += 2;
            continue;
        }
        if (c.isSurrogate()) {
            out += kMissing; // a lone half of a pair is no character at all
            ++i;
            continue;
        }
        const QStringView one = text.sliced(i, 1);
        const QByteArray bytes = encoder.encode(one);
        // A real SUB character (U+001A) maps to the substitute byte as well and is kept.
        const bool encoded = bytes.size() == 1 && (bytes[0] != kSubstitute || c.unicode() == 0x1a);
        out += encoded ? bytes[0] : kMissing;
        ++i;
    }
    return out;
}

} // namespace highscores
