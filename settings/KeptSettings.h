// The choices Glim keeps for each user from one start to the next: the Levels and Skill lists, the
// sound off and the spoken goals. They live in an INI file of Qt's settings, Glim/Glim.conf in the
// user's configuration folder, read once at start and written whenever the player changes one.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace settings {

// The lists' indices, as the game's lists count them from 0.
inline constexpr int kDigits = 0;
inline constexpr int kLetters = 1;
inline constexpr int kMixed = 2;
inline constexpr int kEasy = 0;
inline constexpr int kMedium = 1;
inline constexpr int kHard = 2;

// What a first start has: the lists as the window selects them at load, the sound on, no voice.
struct Choices {
    int levels = kMixed; // the Levels list's index
    int skill = kMedium; // the Skill list's index
    bool soundOff = false;
    bool speak = false;
    bool operator==(const Choices&) const = default;
};

// Where the user's choices are kept: Glim/Glim.conf under $XDG_CONFIG_HOME, or under ~/.config
// where that is not set.
QString userSettingsPath();

// One line for the player on standard error, without the program's name or a line break.
using Report = std::function<void(const QString& line)>;
// "glim: " and the line on standard error.
void reportOnStandardError(const QString& line);

// The file, one key a choice, each written in words a parent can read and edit:
//   [General]
//   levels=Digits|Letters|Mixed
//   skill=Easy|Medium|Hard
//   soundOff=true|false
//   speak=true|false
// A key that is missing keeps its first start's value; keys the game does not know are left alone.
class KeptSettings {
  public:
    // Reads the file at `path`. No file: the first start's choices, silently. A file that is no
    // plain file, that cannot be read, that belongs to another user than the program's, or that
    // holds anything but the words above: the first start's choices and one line to `report`; the
    // file stays as it is until the player changes a choice, which then puts a file of the
    // player's own in its place.
    explicit KeptSettings(QString path, Report report = reportOnStandardError);

    const Choices& choices() const { return choices_; }
    // Why the file was not taken at start, as reported; nothing when it was, or when there was none.
    const std::optional<QString>& problem() const { return problem_; }

    // The player changed a choice: it is written at once, alone, unless it is what is kept already.
    // A choice that cannot be written holds for this start all the same; the first such failure
    // of a start is reported, in one line, and every later change tries again.
    void keepLevels(int index);
    void keepSkill(int index);
    void keepSoundOff(bool off);
    void keepSpeak(bool on);

  private:
    void read();
    void write(const char* key, const QString& word);

    QString path_;
    Report report_;
    Choices choices_;
    std::optional<QString> problem_;
    bool ownFile_ = false; // the file at path_ is a good one of the user's, or there is none
    bool writeFailureReported_ = false;
};

} // namespace settings
