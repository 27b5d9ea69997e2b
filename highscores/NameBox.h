// What the main window applies to the five name boxes of the high-score panel.
#pragma once

#include <QString>

namespace highscores {

// A name box keeps at most this many characters, text set from the file included.
inline constexpr int kNameMaxLength = 20;

// For every edit of a name box: each line break (CR LF, CR or LF) becomes one blank, so a typed or
// pasted name cannot break the file's lines. Text read from the file is not passed through this.
QString withoutLineBreaks(QString text);

} // namespace highscores
