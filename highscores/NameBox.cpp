// Keeping line breaks out of typed names.
#include "highscores/NameBox.h"

namespace highscores {

QString withoutLineBreaks(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace highscores
