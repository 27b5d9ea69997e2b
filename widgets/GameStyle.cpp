// The game's style, and colours and places of controls.
#include "widgets/GameStyle.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace widgets {

void useGameStyle() {
    // Built into every Qt, whatever style plug-ins or theme the desktop has.
    if (QStyle* style = QApplication::setStyle(QStringLiteral("Windows")))
        QApplication::setPalette(style->standardPalette());
}

void setColours(QWidget* control, QColor background, QColor text) {
    QPalette palette = control->palette();
    if (background.isValid()) {
        for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base})
            palette.setColor(role, background);
        control->setAutoFillBackground(true);
    }
    if (text.isValid()) {
        for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
            palette.setColor(QPalette::Active, role, text);
            palette.setColor(QPalette::Inactive, role, text);
        }
    }
    control->setPalette(palette);
}

void place(QWidget* control, const QString& name, QRect geometry) {
    control->setObjectName(name);
    control->setGeometry(geometry);
}

} // namespace widgets
