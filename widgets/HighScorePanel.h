// Frame1, the "TOP OF FIVE" panel: five name boxes and five score labels that hold the high-score
// table while it is shown, and the OK button.
//
// The panel's controls are the dearest part of the main window to make (its first text in the
// window's font is laid out there) and no player sees them before a game is lost: they are made by
// buildControls(), which the main window calls once it has taken the focus, or by the first use of
// the panel before that.
#pragma once

#include "highscores/HighScores.h"

#include <QFrame>
#include <QRgb>
#include <QString>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {

class HighScorePanel : public QFrame, public highscores::Panel {
    Q_OBJECT
  public:
    static constexpr int kEntries = 5;
    // More than a score label's width ever shows: a table's score line can be as long as its file,
    // and laying all of it out would hold the game up (docs/performance.md).
    static constexpr int kShownScoreLength = 64;

    explicit HighScorePanel(QWidget* parent = nullptr);

    // Makes the controls if they are not made yet; they start as restoreDesign() leaves them.
    void buildControls();
    bool controlsBuilt() const { return command1_ != nullptr; }
    // Showing the panel makes its controls first.
    void setVisible(bool visible) override;

    // Puts back what the panel holds when its window loads: names " ", scores " 0", all boxes
    // enabled with blue text, the panel hidden.
    void restoreDesign();

    // Entry k = 0..4, top to bottom.
    QString name(int k) const override;
    void setName(int k, const QString& text) override;
    QString score(int k) const override;
    void setScore(int k, const QString& text) override;
    void setNameEnabled(int k, bool enabled) override;
    void setNameColor(int k, QRgb colour) override;
    void focusName(int k) override;
    void setPanelVisible(bool visible) override;
    void setNewEntry(std::optional<highscores::NewEntry> entry) override { newEntry_ = entry; }
    std::optional<highscores::NewEntry> newEntry() const override { return newEntry_; }
    void setUnreadableShown(bool shown) override;
    // The panel's line for a table on the disk that cannot be read; the one place of its words.
    static QString unreadableText();
    QLabel* unreadableLine() { return built().unreadable_; }
    // A warning box over the main window; returns when the player closes it.
    void tellSaveFailed(const QString& reason) override;

    QPushButton* Command1() { return built().command1_; }
    QLineEdit* Text1(int k) { return built().text1_.at(k); }

  signals:
    void okClicked();    // Command1 pressed
    void controlsMade(); // the controls were made: the window's tab chain takes them in

  private:
    void showDesign(int k);
    HighScorePanel& built() {
        buildControls();
        return *this;
    }
    const HighScorePanel& built() const { return const_cast<HighScorePanel*>(this)->built(); }

    QLabel* label1_ = nullptr; // Label1(0), the title
    std::array<QLabel*, kEntries> label2_{};
    std::array<QLineEdit*, kEntries> text1_{};
    std::array<QLabel*, kEntries> label3_{};
    // Label3(k)'s caption as the table holds it, which may be a whole line of any length from the
    // file; the label itself shows only its start (it cuts the text at its edge anyway).
    std::array<QString, kEntries> scores_{};
    QPushButton* command1_ = nullptr;
    // Not one of the designed controls: says why the names are empty when the file is unreadable.
    QLabel* unreadable_ = nullptr;
    bool unreadableShown_ = false;
    std::optional<highscores::NewEntry> newEntry_;
};

} // namespace widgets
