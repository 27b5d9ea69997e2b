// The spoken texts, each through Qt's translation in the context "Speech". A translator sees the
// comments written with //: beside each text.
#include "texts/SpokenTexts.h"

#include <QCoreApplication>
#include <QStringList>

namespace texts {

namespace {

// The letters one after another, with a short pause between them; each is said by its name in
// the synthesizer's language (a lone "A" would be read as a word in some).
SpokenText spelled(const std::string& letters) {
    QStringList plain;
    QStringList markup;
    for (const char letter : letters) {
        const QString one = QString(QLatin1Char(letter)).toHtmlEscaped();
        plain << one;
        markup << QStringLiteral("<say-as interpret-as=\"characters\">%1</say-as>").arg(one);
    }
    return {plain.join(QStringLiteral(", ")), markup.join(QStringLiteral(", "))};
}

// pattern's %1 filled with what goes there, plain and marked up; the pattern's own words are kept
// from reading as markup.
SpokenText filled(const QString& pattern, const SpokenText& part) {
    return {pattern.arg(part.plain), pattern.toHtmlEscaped().arg(part.markup)};
}

SpokenText number(int n) {
    // Digits: the synthesizer says them as the language says numbers.
    const QString digits = QString::number(n);
    return {digits, digits};
}

} // namespace

SpokenText spokenText(const game::Utterance& what) {
    using Kind = game::Utterance::Kind;
    switch (what.kind) {
    case Kind::GoalNumber:
        //: said aloud at the start of a digits level; %1 is the number the digits caught must add
        //: up to, written in digits (the speech synthesizer says it as a number)
        return filled(QCoreApplication::translate("Speech", "Collect %1."), number(what.number));
    case Kind::GoalWord:
        //: said aloud at the start of a letters level; %1 is the word's letters one by one, each
        //: said by its name (A, B, C, D, E)
        return filled(QCoreApplication::translate("Speech", "Catch %1."), spelled(what.letters));
    case Kind::RemainingNumber:
        //: said aloud after a digit was caught; %1 is the number still missing, in digits
        return filled(QCoreApplication::translate("Speech", "%1 more."), number(what.number));
    case Kind::NextLetter:
        //: said aloud after a letter was caught; %1 is the next letter to catch, said by its name
        return filled(QCoreApplication::translate("Speech", "Now %1."), spelled(what.letters));
    case Kind::Praise:
        break;
    }
    //: said aloud after a finished level, once its sound has ended; a young child hears it
    const QString praise = QCoreApplication::translate("Speech", "Well done!");
    return {praise, praise.toHtmlEscaped()};
}

} // namespace texts
