// Windows-1250 through Qt's converters (ICU underneath), with "?" for what the code page lacks.
#include "highscores/Windows1250.h"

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
