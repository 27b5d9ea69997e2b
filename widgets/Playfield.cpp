// Picture1's persistent image: clearing, masked drawing, refresh and repaint.
#include "widgets/Playfield.h"
#include "desktop/OpenPlayfieldSurface.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>
#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

namespace widgets {
namespace {
// What shows where the background picture does not reach (and instead of it, when it is missing).
const QColor kNoPicture{135, 190, 235};
inline constexpr int kPaintBand = 64;           // rows
inline constexpr std::size_t kMaxTracked = 256; // drawn rectangles remembered until a clear

// The union of the rectangles, halves first: adding them one by one to a growing region costs
// time in the square of their number, and every object of a frame adds its own (how many is in
// docs/performance.md).
QRegion united(const QRect* first, std::size_t count) {
    if (count == 1)
        return QRegion(*first);
    const std::size_t half = count / 2;
    return united(first, half) + united(first + half, count - half);
}

QRect transposed(const QRect& r) {
    return QRect(r.y(), r.x(), r.height(), r.width());
}

// Rectangles of the same column that overlap or touch become their bounding rectangle, which is
// exactly their union.
void mergeColumnRuns(std::vector<QRect>& rects) {
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
        return std::tuple(a.left(), a.width(), a.top()) < std::tuple(b.left(), b.width(), b.top());
    });
    std::size_t kept = 0;
    for (const QRect& r : rects) {
        QRect* last = kept > 0 ? &rects[kept - 1] : nullptr;
        if (last && last->left() == r.left() && last->width() == r.width() && r.top() <= last->bottom() + 1)
            last->setBottom(std::max(last->bottom(), r.bottom()));
        else
            rects[kept++] = r;
    }
    rects.resize(kept);
}

// An object that moved by a few pixels leaves two overlapping rectangles, a falling one in its
// column and the ship in its row. A region makes three bands of such a pair; one rectangle instead
// means fewer pieces to paint and to send to the X server.
void mergeMoves(std::vector<QRect>& rects) {
    mergeColumnRuns(rects);
    for (QRect& r : rects)
        r = transposed(r);
    mergeColumnRuns(rects);
    for (QRect& r : rects)
        r = transposed(r);
}
} // namespace

Playfield::Playfield(QWidget* parent) : QWidget(parent) {
    // Painting covers the whole widget from image_, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(0);
    connect(&refreshTimer_, &QTimer::timeout, this, &Playfield::refresh);
    // On X11 the surface's window is a child of the playfield's own X window, so the playfield
    // needs one (its siblings stay alien: desktop::applyApplicationSettings).
    surface_ = desktop::openPlayfieldSurface();
    if (surface_ && !overTopLevel())
        setAttribute(Qt::WA_NativeWindow);
}

Playfield::~Playfield() = default;

bool Playfield::presentsNatively() const {
    return surface_ && surface_->isAttached() && !surface_->isHidden();
}

bool Playfield::overTopLevel() const {
    return surface_ && surface_->placement() == desktop::PlayfieldSurface::Placement::OverTopLevel;
}

void Playfield::waitUntilShown() {
    if (presentsNatively())
        surface_->waitUntilShown();
}

QImage Playfield::image() const {
    finishDrawing();
    return drawsIntoSurface() ? image_.copy() : image_;
}

// At scale 1 the playfield draws straight into the surface's shared image.
bool Playfield::drawsIntoSurface() const {
    return presentsNatively() && surface_->scale() == 1 && !image_.isNull() &&
           image_.constBits() == surface_->sharedImage().constBits();
}

// The X server may still be reading the last frame out of the image.
void Playfield::beginWriting() {
    if (surface_)
        surface_->waitForPut();
}

// What is drawn stays with the playfield: the shared image goes with the surface's window.
void Playfield::detachSurface() {
    finishDrawing();
    if (drawsIntoSurface())
        image_ = image_.copy();
    surface_->detach();
}

// A whole number of device pixels per playfield pixel, or the Qt path.
void Playfield::attachSurface() {
    detachSurface();
    const qreal ratio = devicePixelRatioF();
    const int scale = qRound(ratio);
    QWidget* const parent = overTopLevel() ? window() : this;
    if (scale < 1 || !qFuzzyCompare(ratio, static_cast<qreal>(scale)) || !parent->windowHandle() ||
        !surface_->attach(parent->windowHandle(), mapTo(parent, QPoint(0, 0)), size(), scale)) {
        surface_.reset();
        update();
        return;
    }
    if (image_.size() != size())
        clear();
    finishDrawing();
    if (QImage shared = surface_->sharedImage(); !shared.isNull()) {
        for (int y = 0; y < shared.height(); ++y)
            std::memcpy(shared.scanLine(y), image_.constScanLine(y),
                        static_cast<std::size_t>(shared.width()) * 4);
        image_ = shared;
    }
    changed_.clear();
    surface_->present(image_, {image_.rect()});
    coverByChildren();
}

// Continue and the high-score panel lie on the playfield: over the surface's window they show
// only as windows of their own, stacked above it.
void Playfield::makeChildrenNative() {
    if (!surface_ || overTopLevel())
        return;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->testAttribute(Qt::WA_NativeWindow))
            child->setAttribute(Qt::WA_NativeWindow);
}

bool Playfield::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        // The child may still be under construction: made native at the next turn of the loop.
        // Over the top-level window its showing and hiding are watched instead.
        if (surface_ && static_cast<QChildEvent*>(event)->child()->isWidgetType()) {
            if (overTopLevel())
                static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
            else
                QTimer::singleShot(0, this, &Playfield::makeChildrenNative);
        }
        break;
    case QEvent::ChildRemoved:
        if (overTopLevel()) {
            static_cast<QChildEvent*>(event)->child()->removeEventFilter(this);
            QTimer::singleShot(0, this, &Playfield::coverByChildren);
        }
        break;
    case QEvent::WinIdChange:
        // The surface's window went with the playfield's old X window. A new one takes a new
        // surface window at once; none means the main window was closed on its own and Qt is
        // taking its windows down: asking for an id now would make an orphan the screen never
        // shows, so the surface waits for the next show.
        if (surface_ && surface_->isAttached()) {
            if (internalWinId())
                attachSurface();
            else
                detachSurface();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void Playfield::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (surface_ && !surface_->isAttached()) {
        makeChildrenNative();
        attachSurface();
    }
}

// Over the top-level window the surface goes with the window's own surface, which Qt drops as it
// hides the window; the next show makes both again.
void Playfield::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (overTopLevel() && surface_->isAttached())
        detachSurface();
}

bool Playfield::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->parent() == this)
        coverByChildren();
    return QWidget::eventFilter(watched, event);
}

// Above the top-level window the surface would cover the playfield's children (Continue, the
// high-score panel, the pause sign, the help), so while one shows Qt paints the playfield with
// them on it, as the player would see it on any platform; the surface comes back with the whole
// image once the last one is gone. None shows during play.
void Playfield::coverByChildren() {
    if (!overTopLevel() || !surface_->isAttached())
        return;
    bool covered = false;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        covered = covered || !child->isHidden();
    if (covered == surface_->isHidden())
        return;
    finishDrawing();
    changed_.clear();
    surface_->setHidden(covered, image_);
    if (covered)
        update(); // the frame that shows Qt's painting also takes the surface away
}

void Playfield::setBackground(const QImage& picture) {
    background_ = picture.convertToFormat(QImage::Format_RGB32);
    wholeDirty_ = true;
    clear();
}

// The one painter of the frame, begun at its first use.
QPainter& Playfield::canvas() {
    if (!painter_.isActive())
        painter_.begin(&image_);
    return painter_;
}

void Playfield::finishDrawing() const {
    if (painter_.isActive())
        painter_.end();
}

// Only what was drawn since the last clear needs the sky back; a frame draws 31 small pictures on
// a large playfield, so putting back those rectangles costs a fraction of copying the whole sky.
void Playfield::clear() {
    beginWriting();
    const bool resized = image_.size() != size();
    if (resized) {
        finishDrawing();
        image_ = QImage(size(), QImage::Format_RGB32);
    }
    if (image_.isNull())
        return;
    if (resized || wholeDirty_) {
        if (background_.width() < image_.width() || background_.height() < image_.height()) {
            finishDrawing();
            image_.fill(kNoPicture);
        }
        QPainter& painter = canvas();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), background_);
        changed_.assign(1, image_.rect());
        refreshSoon();
    } else {
        QPainter& painter = canvas();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : drawn_) {
            if (!background_.rect().contains(r))
                painter.fillRect(r, kNoPicture);
            painter.drawImage(r.topLeft(), background_, r);
            changed_.push_back(r);
        }
        if (!drawn_.empty())
            refreshSoon();
    }
    drawn_.clear();
    wholeDirty_ = false;
}

void Playfield::drawPicture(const QImage& picture, int x, int y) {
    if (image_.size() != size())
        clear();
    const QRect area = QRect(QPoint(x, y), picture.size()) & image_.rect();
    if (area.isEmpty())
        return;
    beginWriting();
    QPainter& painter = canvas();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPoint(x, y), picture);
    changed_.push_back(area);
    refreshSoon();
    // Between levels every key press draws the ship without a clear; past a point the whole
    // playfield is simply put back at the next clear.
    if (!wholeDirty_ && drawn_.size() < kMaxTracked)
        drawn_.push_back(area);
    else
        wholeDirty_ = true;
}

// Within a frame the loop's own refresh comes first and stops the timer.
void Playfield::refreshSoon() {
    if (!refreshTimer_.isActive())
        refreshTimer_.start();
}

// Repaints what changed since the last refresh; the rest of the screen shows the image already.
void Playfield::refresh() {
    if (changed_.empty())
        return;
    refreshTimer_.stop();
    mergeMoves(changed_);
    if (presentsNatively()) {
        // The scene moves inside a window that changes its size (full screen, say).
        if (overTopLevel())
            surface_->place(mapTo(window(), QPoint(0, 0)));
        surface_->present(image_, changed_);
        changed_.clear();
        return;
    }
    const QRegion changed = united(changed_.data(), changed_.size());
    changed_.clear();
    repaint(changed);
}

// The drawing painter stays active on image_: reading the image meanwhile is safe, and beginning a
// painter again every frame costs more than the frame's pictures.
void Playfield::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Qt's raster engine hands a copy of more than about a hundred rows to its thread pool, and
    // waking the pool costs more than the copy of a whole playfield; bands keep it on this thread.
    for (const QRect& area : event->region()) {
        for (int top = area.top(); top <= area.bottom(); top += kPaintBand) {
            const QRect band(area.left(), top, area.width(), std::min(kPaintBand, area.bottom() + 1 - top));
            painter.drawImage(band.topLeft(), image_, band);
        }
    }
}

// A hidden widget gets its resize event only when it is shown; by then clear() has usually sized
// the image already, and what was drawn on it must stay.
void Playfield::resizeEvent(QResizeEvent*) {
    if (image_.size() != size())
        clear();
    if (presentsNatively() && surface_->size() != size())
        attachSurface();
}

// A press on the playfield is its own, not the window's: it must not move the ship.
void Playfield::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void Playfield::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace widgets
