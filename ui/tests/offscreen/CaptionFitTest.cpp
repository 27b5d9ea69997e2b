// Every caption, in every language Glim speaks, fits its control in the control's own font (the
// installed stand-in for the designed face, at the designed size).
#include "tests/support/windows/WindowInput.h"
#include "texts/LanguageChoice.h"
#include "texts/Translations.h"
#include "widgets/HighScorePanel.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QStyleOption>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace ui::test {
namespace {

using namespace ::test_support;

struct Caption {
    std::string control;
    QString text;
    QFont font;
    int room;       // pixels the text can take
    int height = 0; // for a text that wraps: the pixels its lines can take, one above the other
};

// The room inside a button's bevel, inside a list's field beside its arrow, and a frame's title
// between its indents; a label's whole width.
std::vector<Caption> captionsOf(QWidget* top) {
    std::vector<Caption> captions;
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        const std::string name = widget->objectName().toStdString();
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            QStyleOptionButton option;
            option.initFrom(button);
            const QRect inside =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            captions.push_back({name, button->text(), button->font(), inside.width()});
        } else if (auto* label = qobject_cast<QLabel*>(widget); label && label->pixmap().isNull()) {
            captions.push_back({name, label->text(), label->font(), label->contentsRect().width(),
                                label->wordWrap() ? label->contentsRect().height() : 0});
        } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
            QStyleOptionGroupBox option;
            option.initFrom(frame);
            option.text = frame->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect title =
                frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
            captions.push_back({name, frame->title(), frame->font(), frame->width() - 2 * title.left()});
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            QStyleOptionComboBox option;
            option.initFrom(list);
            const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, list);
            for (int i = 0; i < list->count(); ++i)
                captions.push_back({name, list->itemText(i), list->font(), field.width()});
        }
    }
    return captions;
}

std::vector<std::string> allLanguages() {
    std::vector<std::string> languages{texts::kEnglish};
    for (const std::string& code : texts::gameCatalogues())
        languages.push_back(code);
    return languages;
}

class CaptionFit : public ::testing::TestWithParam<std::string> {
  protected:
    void TearDown() override { texts::useLanguage(texts::kEnglish); }
};

TEST_P(CaptionFit, EveryCaptionFitsItsControl) {
    texts::useLanguage(GetParam());
    ShownForm1 shown;
    const Form1Controls& c = shown.form->controls();
    c.Frame1->buildControls();
    pressKey(*shown.form, Qt::Key_F1); // the help is made when it first shows
    // The goal and the score are the game's numbers and words, not captions.
    for (const Caption& caption : captionsOf(shown.form.get())) {
        if (caption.control == "Label5" || caption.control == "Cash2" ||
            caption.control.starts_with("Label3("))
            continue;
        if (caption.height > 0) {
            // Wrapped: every line within the width, all of them within the height.
            const QRect needs =
                QFontMetrics(caption.font)
                    .boundingRect(QRect(0, 0, caption.room, 10000), Qt::TextWordWrap, caption.text);
            EXPECT_LE(needs.width(), caption.room) << caption.control << " \"" << caption.text.toStdString()
                                                   << "\" has a word wider than its place";
            EXPECT_LE(needs.height(), caption.height)
                << caption.control << " \"" << caption.text.toStdString() << "\" in "
                << caption.font.family().toStdString() << " " << caption.font.pixelSize() << " px needs "
                << needs.height() << " px of height for " << caption.height;
            continue;
        }
        const int advance = QFontMetrics(caption.font).horizontalAdvance(caption.text);
        EXPECT_LE(advance, caption.room) << caption.control << " \"" << caption.text.toStdString() << "\" in "
                                         << caption.font.family().toStdString() << " "
                                         << caption.font.pixelSize() << " px needs " << advance << " px";
    }
}

// A letter the control's face lacks is drawn in a fallback face, a size heavier than its
// neighbours, or as a box where no face has it: each caption is drawn in its own face alone.
TEST_P(CaptionFit, EveryLetterIsDrawnInTheControlsOwnFace) {
    texts::useLanguage(GetParam());
    ShownForm1 shown;
    shown.form->controls().Frame1->buildControls();
    pressKey(*shown.form, Qt::Key_F1);
    for (const Caption& caption : captionsOf(shown.form.get())) {
        const QString face = QRawFont::fromFont(caption.font).familyName();
        QTextLayout layout(caption.text, caption.font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            EXPECT_EQ(run.rawFont().familyName(), face)
                << caption.control << " \"" << caption.text.toStdString() << "\" draws some letters in "
                << run.rawFont().familyName().toStdString();
            EXPECT_FALSE(run.glyphIndexes().contains(0))
                << caption.control << " \"" << caption.text.toStdString() << "\" draws a letter as a box";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionFit, ::testing::ValuesIn(allLanguages()));

} // namespace
} // namespace ui::test
