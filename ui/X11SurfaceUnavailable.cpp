// Where there is no X11 the playfield is always painted by Qt: no surface is ever opened.
#include "ui/X11Surface.h"

#include <QSocketNotifier>

namespace ui {

struct X11Surface::Segment {};

std::unique_ptr<X11Surface> X11Surface::open() {
    return nullptr;
}

X11Surface::~X11Surface() = default;
bool X11Surface::attach(unsigned long, QSize, int) {
    return false;
}
void X11Surface::detach() {}
QImage X11Surface::sharedImage() {
    return {};
}
void X11Surface::present(const QImage&, const std::vector<QRect>&) {}
void X11Surface::waitForCompletion() {}
void X11Surface::waitUntilShown() {}

} // namespace ui
