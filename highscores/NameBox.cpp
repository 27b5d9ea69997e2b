// Keeping typed names to one line and to letters the file holds.
#include "highscores/NameBox.h"

#include "highscores/Windows1250.h"

#include <algorithm>

namespace highscores {

QString withoutLineBreaks(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

QString keptName(QStringView typed) {
    return nearestInWindows1250(withoutLineBreaks(typed.toString()).normalized(QString::NormalizationForm_C));
}

NameEdit keptEdit(const QString& edited, int cursor) {
    cursor = std::clamp(cursor, 0, int(edited.size()));
    NameEdit kept{keptName(edited), int(keptName(QStringView(edited).first(cursor)).size())};
    // Composing the part before the cursor on its own may leave a mark that belongs after it.
    kept.cursor = std::min(kept.cursor, int(kept.text.size()));
    if (const int excess = int(kept.text.size()) - kNameMaxLength; excess > 0) {
        const int from = std::max(0, kept.cursor - excess);
        kept.text.remove(from, kept.cursor - from);
        kept.cursor = from;
        kept.text.truncate(kNameMaxLength);
    }
    return kept;
}

} // namespace highscores
