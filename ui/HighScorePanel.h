// Frame1, the "TOP OF FIVE" panel: five name boxes and five score labels that hold the high-score
// table while it is shown, and the OK button.
#pragma once

#include "highscores/HighScores.h"

#include <QFrame>
#include <QRgb>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class HighScorePanel : public QFrame, public highscores::Panel {
    Q_OBJECT
  public:
    static constexpr int kEntries = 5;
    // More than a score label's width ever shows. Laying out a line of megabytes would hold the
    // game for minutes.
    static constexpr int kShownScoreLength = 64;

    explicit HighScorePanel(QWidget* parent = nullptr);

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
    // A warning box over the main window; returns when the player closes it.
    void tellSaveFailed(const QString& reason) override;

    QPushButton* Command1() const { return command1_; }
    QLineEdit* Text1(int k) const { return text1_.at(k); }

  private:
    QLabel* label1_ = nullptr; // Label1(0), the title
    std::array<QLabel*, kEntries> label2_{};
    std::array<QLineEdit*, kEntries> text1_{};
    std::array<QLabel*, kEntries> label3_{};
    // Label3(k)'s caption as the table holds it, which may be a whole line of any length from the
    // file; the label itself shows only its start (it cuts the text at its edge anyway).
    std::array<QString, kEntries> scores_{};
    QPushButton* command1_ = nullptr;
};

} // namespace ui
