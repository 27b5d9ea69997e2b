/*
 * Builds the sign as a child of the scene, which deletes it along with itself.
 */
#include "widgets/SoundOffSign.h"

#include "widgets/Fonts.h"
#include "widgets/GameStyle.h"

namespace widgets {

QLabel* makeSoundOffSign(QWidget* scene, const QString& caption) {
    auto* sign = new QLabel(caption, scene);
    sign->setFont(designedFont(kComicSans, 13, true));
    sign->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(sign, QStringLiteral("SoundOffSign"), {544, 424, 89, 17});
    setColours(sign, QColor(), QColor(128, 0, 0));
    // Hidden explicitly, so showing the scene does not show the sign.
    sign->hide();
    return sign;
}

} // namespace widgets
