// The controls of the high-score panel and the access the table procedures use.
#include "widgets/HighScorePanel.h"

#include "highscores/NameBox.h"
#include "texts/Captions.h"
#include "widgets/GameStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>

namespace widgets {
namespace {
const QColor kPanelGreen{128, 255, 128};
// Names that cannot be edited: a dark grey that reads at 8 : 1 on the panel's green and still
// tells them from the blue of the entry being typed. The style's own disabled grey reads at 1.5 : 1.
const QColor kFixedNameGrey{64, 64, 64};
} // namespace

HighScorePanel::HighScorePanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::NoFrame);
    setColours(this, kPanelGreen, {});
    setAttribute(Qt::WA_NoMousePropagation);
    restoreDesign();
}

void HighScorePanel::buildControls() {
    if (controlsBuilt())
        return;
    const texts::PanelCaptions captions = texts::panelCaptions();
    label1_ = new QLabel(captions.Label1_0, this);
    place(label1_, QStringLiteral("Label1(0)"), {64, 24, 177, 25});
    setColours(label1_, kPanelGreen, QColor(128, 64, 0));

    for (int k = 0; k < kEntries; ++k) {
        const int y = 56 + 24 * k;
        label2_[k] = new QLabel(captions.rank(k), this);
        place(label2_[k], QStringLiteral("Label2(%1)").arg(k), {16, y, 33, 17});
        setColours(label2_[k], kPanelGreen, QColor(0, 128, 0));

        text1_[k] = new QLineEdit(this);
        place(text1_[k], QStringLiteral("Text1(%1)").arg(k), {48, y, 265, 23});
        // The box keeps 20 characters itself (see keptEdit); it takes more in one edit, so that a
        // name pasted with its marks apart is composed before it is cut.
        text1_[k]->setMaxLength(highscores::kNameEditRoom);
        text1_[k]->setFrame(false);
        // What the box shows is what the file keeps: a pasted line break must not split the name's
        // line, and a letter the file's code page lacks becomes the nearest one it holds as it is
        // typed, never a "?" in the file.
        QLineEdit* box = text1_[k];
        connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
            const highscores::NameEdit kept = highscores::keptEdit(text, box->cursorPosition());
            if (kept.text == text)
                return;
            box->setText(kept.text);
            box->setCursorPosition(kept.cursor);
        });

        // The two last score labels are narrower; all of them reach past the panel's right edge,
        // which cuts them.
        label3_[k] = new QLabel(this);
        label3_[k]->setTextFormat(Qt::PlainText); // a line from the file is text, never markup
        place(label3_[k], QStringLiteral("Label3(%1)").arg(k), {336, y, k < 3 ? 153 : 97, 17});
        setColours(label3_[k], kPanelGreen, {});
    }

    // Between the last entry and OK, where the panel has room.
    unreadable_ = new QLabel(unreadableText(), this);
    unreadable_->setObjectName(QStringLiteral("unreadable"));
    unreadable_->setGeometry(16, 182, 385, 17);
    unreadable_->setAlignment(Qt::AlignHCenter);
    setColours(unreadable_, kPanelGreen, QColor(128, 0, 0));
    unreadable_->setVisible(unreadableShown_);

    auto* ok = new QPushButton(captions.Command1, this);
    place(ok, QStringLiteral("Command1"), {88, 208, 137, 25});
    ok->setAutoDefault(true); // Enter presses it when it has the focus, like Space
    connect(ok, &QPushButton::clicked, this, &HighScorePanel::okClicked);
    // Enter in a name box (either Enter key) presses OK, so that a player on the keyboard alone
    // saves the name as typed; the panel's other keys stay as they are.
    for (QLineEdit* box : text1_)
        connect(box, &QLineEdit::returnPressed, ok, &QPushButton::click);

    // Inside the panel the keyboard goes OK first, then the names top to bottom.
    QWidget::setTabOrder(ok, text1_[0]);
    for (int k = 1; k < kEntries; ++k)
        QWidget::setTabOrder(text1_[k - 1], text1_[k]);

    command1_ = ok; // from here on the controls count as made
    for (int k = 0; k < kEntries; ++k)
        showDesign(k);
    emit controlsMade();
}

void HighScorePanel::restoreDesign() {
    newEntry_.reset();
    unreadableShown_ = false;
    if (controlsBuilt())
        unreadable_->setVisible(false);
    for (int k = 0; k < kEntries; ++k) {
        scores_.at(k) = QStringLiteral(" 0");
        if (controlsBuilt())
            showDesign(k);
    }
    setVisible(false);
}

// Entry k's controls as the window loads them; the score label shows what the table holds.
void HighScorePanel::showDesign(int k) {
    text1_[k]->setText(QStringLiteral(" "));
    text1_[k]->setEnabled(true);
    setNameColor(k, qRgb(0, 0, 255));
    label3_[k]->setText(scores_[k].left(kShownScoreLength));
}

void HighScorePanel::setVisible(bool visible) {
    if (visible)
        buildControls();
    QFrame::setVisible(visible);
}

QString HighScorePanel::name(int k) const {
    return built().text1_.at(k)->text();
}

void HighScorePanel::setName(int k, const QString& text) {
    built().text1_.at(k)->setText(text.left(highscores::kNameMaxLength));
}

QString HighScorePanel::score(int k) const {
    return scores_.at(k);
}

void HighScorePanel::setScore(int k, const QString& text) {
    scores_.at(k) = text;
    built().label3_.at(k)->setText(text.left(kShownScoreLength));
}

void HighScorePanel::setNameEnabled(int k, bool enabled) {
    built().text1_.at(k)->setEnabled(enabled);
}

void HighScorePanel::setNameColor(int k, QRgb colour) {
    QLineEdit* box = built().text1_.at(k);
    setColours(box, kPanelGreen, QColor(colour));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, kFixedNameGrey);
    box->setPalette(palette);
}

void HighScorePanel::focusName(int k) {
    built().text1_.at(k)->setFocus(Qt::OtherFocusReason);
}

void HighScorePanel::setPanelVisible(bool visible) {
    setVisible(visible);
}

QString HighScorePanel::unreadableText() {
    return texts::unreadableCaption();
}

void HighScorePanel::setUnreadableShown(bool shown) {
    unreadableShown_ = shown;
    built().unreadable_->setVisible(shown);
}

void HighScorePanel::tellSaveFailed(const QString& reason) {
    const texts::PanelCaptions captions = texts::panelCaptions();
    QMessageBox box(QMessageBox::Warning, captions.saveFailedTitle, captions.saveFailed, QMessageBox::Ok,
                    window());
    box.setInformativeText(reason);
    box.exec();
}

} // namespace widgets
