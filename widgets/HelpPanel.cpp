// The help's controls in their places: the rules in rows with their pictures on the left, the keys
// in two columns below, the pad's buttons at the bottom.
#include "widgets/HelpPanel.h"

#include "widgets/Fonts.h"
#include "widgets/GameStyle.h"
#include "widgets/Pictures.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <algorithm>
#include <vector>

namespace widgets {

namespace {

const QColor kFace{255, 255, 192}; // the buttons' and the pause sign's yellow
const QColor kInk{0, 0, 128};
const QColor kHeading{128, 64, 0};

// Places in the panel, which covers the playfield's 487 x 372.
constexpr int kMargin = 12;
constexpr int kRight = 487 - kMargin; // where every text ends
constexpr int kBottom = 372 - 4;
constexpr int kPicture = 24; // the falling pictures, drawn a little smaller than in play
constexpr int kPictureStep = 25;
constexpr int kRuleX = kMargin + 5 * kPictureStep + 6;
constexpr int kRulesTop = 26;
constexpr int kKeysGap = 20; // from the last rule to the first key, the keys' title between
constexpr int kKeyHeight = 13;
constexpr int kKeyWidth = 175;
constexpr int kDoesX = kMargin + kKeyWidth + 5;

// Which Ikonice each rule shows, in the order of HelpCaptions::rules.
const std::vector<int> kRulePictures[texts::HelpCaptions::kRules] = {
    {4, 5, 6, 7, 8},      // the digits 1 to 5
    {3},                  // the 0
    {12, 13, 14, 15, 16}, // the letter blocks A to E
    {11},                 // the gift
    {1, 2},               // the Moon and the flying saucer
    {9, 10},              // the two balls
};

QLabel* makeText(QWidget* parent, const QString& name, const QString& text, QRect geometry, int pixelSize,
                 bool bold, QColor colour) {
    auto* label = new QLabel(parent);
    label->setFont(designedFont(kComicSans, pixelSize, bold));
    label->setText(text);
    place(label, name, geometry);
    setColours(label, {}, colour);
    return label;
}

} // namespace

HelpPanel::HelpPanel(QWidget* playfield, const texts::HelpCaptions& captions) : QFrame(playfield) {
    setObjectName(QStringLiteral("HelpPanel"));
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setAutoFillBackground(true);
    setColours(this, kFace, kInk);
    // A click on the panel takes the focus itself, so that it does not fall to the playfield below.
    setFocusPolicy(Qt::ClickFocus);

    makeText(this, QStringLiteral("HelpTitle"), captions.title, {kMargin, 4, kRight - kMargin, 20}, 16, true,
             kHeading);
    // Each rule's row is as tall as its text, one line or two, and never lower than its pictures:
    // a rule that fits on one line leaves its room to the keys below.
    int top = kRulesTop;
    for (int k = 0; k < texts::HelpCaptions::kRules; ++k) {
        QLabel* rule = makeText(this, QStringLiteral("HelpRule(%1)").arg(k), captions.rules[k],
                                {kRuleX, top, kRight - kRuleX, kPicture}, 11, false, kInk);
        rule->setWordWrap(true);
        rule->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const int rowHeight = std::max(kPicture, rule->heightForWidth(kRight - kRuleX));
        rule->resize(kRight - kRuleX, rowHeight);
        const std::vector<int>& pictures = kRulePictures[k];
        for (std::size_t j = 0; j < pictures.size(); ++j) {
            auto* picture = new QLabel(this);
            picture->setPixmap(QPixmap::fromImage(
                ikonicePicture(pictures[j])
                    .scaled(kPicture, kPicture, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
            place(picture, QStringLiteral("HelpPicture(%1,%2)").arg(k).arg(j),
                  {kMargin + static_cast<int>(j) * kPictureStep, top + (rowHeight - kPicture) / 2, kPicture,
                   kPicture});
        }
        top += rowHeight;
    }
    const int keysTop = top + kKeysGap;
    makeText(this, QStringLiteral("HelpKeysTitle"), captions.keysTitle,
             {kMargin, keysTop - 18, kRight - kMargin, 17}, 13, true, kHeading);
    for (int k = 0; k < texts::HelpCaptions::kKeys; ++k) {
        const int keyTop = keysTop + k * kKeyHeight;
        makeText(this, QStringLiteral("HelpKey(%1)").arg(k), captions.keys[k],
                 {kMargin, keyTop, kKeyWidth, kKeyHeight}, 11, true, kInk);
        makeText(this, QStringLiteral("HelpDoes(%1)").arg(k), captions.does[k],
                 {kDoesX, keyTop, kRight - kDoesX, kKeyHeight}, 11, false, kInk);
    }
    const int padTop = keysTop + texts::HelpCaptions::kKeys * kKeyHeight + 3;
    QLabel* pad = makeText(this, QStringLiteral("HelpPad"), captions.pad,
                           {kMargin, padTop, kRight - kMargin, kBottom - padTop}, 11, false, kInk);
    pad->setWordWrap(true);
    pad->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hide();
}

void HelpPanel::showOver() {
    focusBefore_ = QApplication::focusWidget();
    setGeometry(parentWidget()->rect());
    raise();
    show();
}

void HelpPanel::putAway() {
    if (hasFocus() && focusBefore_ && focusBefore_->isVisible() && focusBefore_->isEnabled())
        focusBefore_->setFocus(Qt::OtherFocusReason);
    hide();
}

void HelpPanel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit clicked();
}

} // namespace widgets
