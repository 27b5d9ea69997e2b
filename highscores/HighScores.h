// The "TOP OF FIVE" panel after a lost game: reading the table from "Glim.nrz" into the panel,
// entering the final score at its rank, and writing the panel back when OK is pressed.
#pragma once

#include "highscores/FileLayer.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// QtGui's colour word 0xAARRGGBB, named here so the module needs QtCore only; the same type.
typedef unsigned int QRgb;

namespace highscores {

// Text colour of the box where the player types the new entry's name: blue.
inline constexpr QRgb kNewEntryColor = 0xff0000ffu;

// The entry a lost game has just put into the panel, while the player names it: its row k = 0..4
// and the game's final score.
struct NewEntry {
    int k = 0;
    std::int64_t Score = 0;
    bool operator==(const NewEntry&) const = default;
};

// The high-score panel Frame1 and its controls, k = 0..4. The table has no store of its own: the
// names are the texts of Text1(k) and the scores the captions of Label3(k).
class Panel {
  public:
    virtual ~Panel() = default;
    virtual QString name(int k) const = 0;           // Text1(k).Text
    virtual void setName(int k, const QString&) = 0; // the box keeps at most 20 characters
    virtual QString score(int k) const = 0;          // Label3(k).Caption
    virtual void setScore(int k, const QString&) = 0;
    virtual void setNameEnabled(int k, bool) = 0;
    virtual void setNameColor(int k, QRgb) = 0;
    virtual void focusName(int k) = 0;      // may fail silently
    virtual void setPanelVisible(bool) = 0; // Frame1
    // The row of the entry being named, kept with the panel until OK has saved it, so OK can put it
    // in among what the file holds by then.
    virtual void setNewEntry(std::optional<NewEntry>) = 0;
    virtual std::optional<NewEntry> newEntry() const = 0;
    // Shows or hides the panel's line saying that the table on the disk cannot be read.
    virtual void setUnreadableShown(bool) = 0;
    // OK could not save the table: tells the player so, with the system's reason, and returns
    // once the player has seen it.
    virtual void tellSaveFailed(const QString& reason) = 0;
};

// The score text of a new entry: one blank, then the decimal digits.
QString scoreText(std::int64_t Score);

// After a lost game: fills the panel from the file (creating the file from the panel when there
// is none), shows it, disables every name box and, when Score reaches an entry, moves the lower
// entries down and opens an emptied, blue, focused name box at that rank. FileNo receives each
// file number just before its open. Nothing is reported: a failed step is skipped (a table that
// cannot be created here cannot be saved by OK either, which tells the player). A file that is
// there and cannot be read fills the panel with empty texts and shows the panel's unreadable line.
void ShowHighScores(Panel& panel, std::int64_t Score, std::int16_t& FileNo);
// Writes the panel's ten texts to the file, replacing it; a failed save leaves the old file whole.
// Under the table's lock the file is read again first and the panel takes what it holds now, with
// the new entry (if one waits) at its rank among those: another game's save since the panel was
// filled is kept. The panel then holds the table as saved. Nothing when the table was saved, else
// why it was not (the file and the reason).
std::optional<QString> SaveHighScores(Panel& panel, std::int16_t& FileNo);
// OK: save, tell the player when the save failed, hide the panel, start a new game.
void Command1_Click(Panel& panel, std::int16_t& FileNo, const std::function<void()>& newGame);

// The same on a file layer of the caller's choosing (tests hand in one with a failing save).
void ShowHighScores(Panel& panel, std::int64_t Score, std::int16_t& FileNo, FileLayer& files);
std::optional<QString> SaveHighScores(Panel& panel, std::int16_t& FileNo, FileLayer& files);
void Command1_Click(Panel& panel, std::int16_t& FileNo, const std::function<void()>& newGame,
                    FileLayer& files);

} // namespace highscores
