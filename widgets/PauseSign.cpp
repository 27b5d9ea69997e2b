/*
 * Builds a framed label of fixed size, hidden until showOver places it by its parent's current
 * size; a later resize of the parent does not move it.
 */
#include "widgets/PauseSign.h"

#include "widgets/Fonts.h"
#include "widgets/GameStyle.h"

namespace widgets {

namespace {
constexpr int kWidth = 300;
constexpr int kHeight = 41;
} // namespace

PauseSign::PauseSign(QWidget* playfield, const QString& caption) : QLabel(caption, playfield) {
    setObjectName(QStringLiteral("PauseSign"));
    setFont(designedFont(kComicSans, 13, true));
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setAutoFillBackground(true);
    setColours(this, QColor(255, 255, 192), QColor(0, 0, 128));
    resize(kWidth, kHeight);
    hide();
}

void PauseSign::showOver() {
    const QWidget* field = parentWidget();
    // A 487 x 372 playfield gives x = 93, y = 165, rounded down.
    move((field->width() - kWidth) / 2, (field->height() - kHeight) / 2);
    raise();
    show();
}

} // namespace widgets
