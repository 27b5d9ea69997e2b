// What the main window applies to the five name boxes of the high-score panel.
#pragma once

#include <QString>

namespace highscores {

// A name box keeps at most this many characters, text set from the file included.
inline constexpr int kNameMaxLength = 20;
// What a name box takes in one edit before the edit is composed and cut to kNameMaxLength: a name
// pasted as letters each followed by its combining marks is longer than the name.
inline constexpr int kNameEditRoom = 4 * kNameMaxLength;

// For every edit of a name box: each line break (CR LF, CR or LF) becomes one blank, so a typed or
// pasted name cannot break the file's lines. Text read from the file is not passed through this.
QString withoutLineBreaks(QString text);

// A name as the box keeps it, so that the file holds what the box shows: composed (NFC), without
// line breaks, each character the file's code page lacks turned into the nearest one it holds
// (nearestInWindows1250). The letters of the code page, those of every language the game speaks
// before any other, stay as they are.
QString keptName(QStringView typed);

// A name box after one edit: its text and where its cursor stands.
struct NameEdit {
    QString text;
    int cursor = 0;
};

// The edit as the box keeps it: keptName() of the edited text, with the cursor after the same
// characters, and at most kNameMaxLength characters: a text that became longer (a letter spelt with
// two, a long paste) loses the end of what the edit put in before the cursor, as the box's own
// limit drops what does not fit.
NameEdit keptEdit(const QString& edited, int cursor);

} // namespace highscores
