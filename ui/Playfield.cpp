// Picture1's persistent image: clearing, masked drawing, refresh and repaint.
#include "ui/Playfield.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace ui {
namespace {
// What shows where the background picture does not reach (and instead of it, when it is missing).
const QColor kNoPicture{135, 190, 235};
inline constexpr int kPaintBand = 64; // rows
} // namespace

Playfield::Playfield(QWidget* parent) : QWidget(parent) {
    // Painting covers the whole widget from image_, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
}

void Playfield::setBackground(const QImage& picture) {
    background_ = picture.convertToFormat(QImage::Format_RGB32);
    clear();
}

void Playfield::clear() {
    if (image_.size() != size())
        image_ = QImage(size(), QImage::Format_RGB32);
    if (image_.isNull())
        return;
    if (background_.width() < image_.width() || background_.height() < image_.height())
        image_.fill(kNoPicture);
    QPainter painter(&image_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), background_);
}

void Playfield::drawPicture(const QImage& picture, int x, int y) {
    if (image_.size() != size())
        clear();
    if (image_.isNull())
        return;
    QPainter painter(&image_);
    painter.drawImage(QPoint(x, y), picture);
}

void Playfield::refresh() {
    repaint();
}

void Playfield::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Qt's raster engine hands a copy of more than about a hundred rows to its thread pool, and
    // waking the pool costs more than the copy of a whole playfield; bands keep it on this thread.
    const QRect area = event->rect();
    for (int top = area.top(); top <= area.bottom(); top += kPaintBand) {
        const QRect band(area.left(), top, area.width(), std::min(kPaintBand, area.bottom() + 1 - top));
        painter.drawImage(band.topLeft(), image_, band);
    }
}

// A hidden widget gets its resize event only when it is shown; by then clear() has usually sized
// the image already, and what was drawn on it must stay.
void Playfield::resizeEvent(QResizeEvent*) {
    if (image_.size() != size())
        clear();
}

// A press on the playfield is its own, not the window's: it must not move the ship.
void Playfield::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void Playfield::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace ui
