// The playfield's own Wayland subsurface with its buffers in shared memory.
#include "desktop/WaylandSurface.h"

#include "desktop/PixelSquares.h"
#include "desktop/qtprivate/WaylandHandles.h"

#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "viewporter-client-protocol.h"

namespace desktop {

struct WaylandSurface::Buffer {
    wl_buffer* buffer = nullptr;
    void* memory = MAP_FAILED;
    std::size_t bytes = 0;
    QImage image;      // the buffer's pixels, Format_RGB32 as wl_shm's XRGB8888 lies in memory
    bool busy = false; // attached and not yet released by the compositor
    QRegion stale;     // playfield pixels that changed since this buffer was last written

    ~Buffer() {
        if (buffer)
            wl_buffer_destroy(buffer);
        if (memory != MAP_FAILED)
            munmap(memory, bytes);
    }
};

namespace {

// How long a frame may wait for the compositor to give a buffer back before it is dropped (the
// next frame puts its rectangles on screen as well): it gives one back as soon as the next is
// attached, well within a frame.
inline constexpr int kWaitSliceMs = 100;
inline constexpr int kWaitSlices = 5;
inline constexpr std::size_t kMostBuffers = 3;

bool surfaceOpen = false; // one surface at a time is all the game has

// wl_surface's version 4 (Debian 12's weston, GNOME and KDE offer 5); the surface asks no more.
inline constexpr unsigned kCompositorVersion = 4;

// The union of the rectangles, halves first: adding them one by one to a growing region costs
// time in the square of their number, and a frame has some sixty.
QRegion united(const QRect* first, std::size_t count) {
    if (count == 1)
        return QRegion(*first);
    const std::size_t half = count / 2;
    return united(first, half) + united(first + half, count - half);
}

bool isWhole(qreal value) {
    return value >= 1 && std::abs(value - std::round(value)) < 1e-6;
}

} // namespace

void WaylandSurface::onGlobal(void* data, wl_registry* registry, unsigned name, const char* interface,
                              unsigned version) {
    auto* self = static_cast<WaylandSurface*>(data);
    const std::string named = interface;
    if (std::find(self->ignored_.begin(), self->ignored_.end(), named) != self->ignored_.end())
        return;
    if (named == wl_compositor_interface.name && version >= kCompositorVersion)
        self->compositor_ = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, kCompositorVersion));
    else if (named == wl_subcompositor_interface.name)
        self->subcompositor_ =
            static_cast<wl_subcompositor*>(wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
    else if (named == wl_shm_interface.name)
        self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (named == wp_viewporter_interface.name)
        self->viewporter_ =
            static_cast<wp_viewporter*>(wl_registry_bind(registry, name, &wp_viewporter_interface, 1));
}

void WaylandSurface::onRelease(void* data, wl_buffer*) {
    static_cast<Buffer*>(data)->busy = false;
}

WaylandSurface::Scaling WaylandSurface::scalingAsked() {
    return qEnvironmentVariable("GLIM_PLAYFIELD") == QLatin1String("compositor") ? Scaling::ByCompositor
                                                                                 : Scaling::BySurface;
}

std::unique_ptr<WaylandSurface> WaylandSurface::open(Scaling scaling,
                                                     const std::vector<std::string>& ignored) {
    if (qEnvironmentVariable("GLIM_PLAYFIELD") == QLatin1String("qt") || surfaceOpen)
        return nullptr;
    wl_display* display = waylandDisplay();
    if (!display)
        return nullptr;
    // The surface's objects answer on a queue of their own, read whenever the surface needs them,
    // apart from Qt's.
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);

    std::unique_ptr<WaylandSurface> surface(new WaylandSurface(display, queue, registry));
    surface->ignored_ = ignored;
    if (scaling == Scaling::BySurface)
        surface->ignored_.push_back(wp_viewporter_interface.name);
    static const wl_registry_listener listener = {
        .global = &WaylandSurface::onGlobal,
        .global_remove = [](void*, wl_registry*, uint32_t) {}, // the game's globals stay
    };
    wl_registry_add_listener(registry, &listener, surface.get());
    if (wl_display_roundtrip_queue(display, queue) < 0 || !surface->compositor_ || !surface->subcompositor_ ||
        !surface->shm_)
        return nullptr;
    surfaceOpen = true;
    return surface;
}

WaylandSurface::WaylandSurface(wl_display* display, wl_event_queue* queue, wl_registry* registry)
    : display_(display), queue_(queue), registry_(registry) {}

WaylandSurface::~WaylandSurface() {
    const bool wasOpen = compositor_ && subcompositor_ && shm_;
    detach();
    if (viewporter_)
        wp_viewporter_destroy(viewporter_);
    if (shm_)
        wl_shm_destroy(shm_);
    if (subcompositor_)
        wl_subcompositor_destroy(subcompositor_);
    if (compositor_)
        wl_compositor_destroy(compositor_);
    wl_registry_destroy(registry_);
    wl_display_flush(display_);
    wl_event_queue_destroy(queue_);
    if (wasOpen)
        surfaceOpen = false;
}

bool WaylandSurface::attach(QWindow* parent, QPoint at, QSize size, int scale) {
    detach();
    if (!parent || size.isEmpty() || scale < 1)
        return false;
    // Qt's factor makes a window pixel that many of the surface's; the compositor's buffer scale
    // (the output's own factor, which Qt takes on) makes up the rest of the device pixels.
    const qreal factor = qtScaleFactor(parent);
    if (!isWhole(factor) || !isWhole(scale / factor))
        return false;
    parentWindow_ = parent;
    at_ = at;
    size_ = size;
    scale_ = scale;
    pixelScale_ = viewporter_ ? 1 : scale;
    standOnParent();
    return true;
}

QPoint WaylandSurface::position() const {
    // The window's own pixels begin after its decorations, where Qt draws any.
    const QMargins margins = parentWindow_->frameMargins();
    const int f = qRound(qtScaleFactor(parentWindow_));
    return QPoint(at_.x() + margins.left(), at_.y() + margins.top()) * f;
}

bool WaylandSurface::isOnScreen() {
    return parentWindow_ && surface_ && parent_ == waylandSurface(parentWindow_);
}

// Makes the subsurface on the parent's surface of now, unless it stands there already; false
// while the parent has none.
bool WaylandSurface::standOnParent() {
    if (!parentWindow_)
        return false;
    wl_surface* parent = waylandSurface(parentWindow_);
    if (surface_ && parent == parent_)
        return true;
    dropSubsurface();
    if (!parent)
        return false;
    parent_ = parent;
    const int f = qRound(qtScaleFactor(parentWindow_));
    const int bufferScale = scale_ / f;
    surfaceScale_ = f;

    surface_ = wl_compositor_create_surface(compositor_);
    // Presses and the pointer go through to the window below, whose playfield takes them.
    wl_region* none = wl_compositor_create_region(compositor_);
    wl_surface_set_input_region(surface_, none);
    wl_region_destroy(none);
    // Opaque: the compositor need not draw what lies below it.
    wl_region* opaque = wl_compositor_create_region(compositor_);
    wl_region_add(opaque, 0, 0, size_.width() * f, size_.height() * f);
    wl_surface_set_opaque_region(surface_, opaque);
    wl_region_destroy(opaque);
    if (viewporter_) {
        viewport_ = wp_viewporter_get_viewport(viewporter_, surface_);
        wp_viewport_set_destination(viewport_, size_.width() * f, size_.height() * f);
    } else if (bufferScale > 1) {
        wl_surface_set_buffer_scale(surface_, bufferScale);
    }
    subsurface_ = wl_subcompositor_get_subsurface(subcompositor_, surface_, parent_);
    const QPoint at = position();
    wl_subsurface_set_position(subsurface_, at.x(), at.y());
    // Each frame shows as soon as it is committed, not with the window's next frame.
    wl_subsurface_set_desync(subsurface_);
    // The place takes effect with the parent's next commit: one with nothing else in it now,
    // rather than whenever Qt paints next. Qt commits its window's changes whole, so none of its
    // own are pending between its frames.
    wl_surface_commit(parent_);
    // A new subsurface shows nothing until its first buffer: every buffer catches up whole.
    for (const auto& buffer : buffers_)
        buffer->stale = QRect(QPoint(0, 0), size_);
    wl_display_flush(display_);
    return true;
}

void WaylandSurface::place(QPoint at) {
    if (at == at_)
        return;
    at_ = at;
    if (!isOnScreen())
        return;
    const QPoint position = this->position();
    wl_subsurface_set_position(subsurface_, position.x(), position.y());
    wl_surface_commit(parent_);
    wl_display_flush(display_);
}

// The subsurface goes; the buffers stay for the next one (one the compositor still holds is given
// back as the subsurface goes).
void WaylandSurface::dropSubsurface() {
    if (!surface_)
        return;
    if (viewport_)
        wp_viewport_destroy(viewport_);
    wl_subsurface_destroy(subsurface_);
    wl_surface_destroy(surface_);
    viewport_ = nullptr;
    subsurface_ = nullptr;
    surface_ = nullptr;
    parent_ = nullptr;
    wl_display_flush(display_);
}

void WaylandSurface::detach() {
    dropSubsurface();
    buffers_.clear();
    parentWindow_ = nullptr;
    hidden_ = false;
}

bool WaylandSurface::makeBuffer() {
    auto buffer = std::make_unique<Buffer>();
    const QSize pixels = size_ * pixelScale_;
    const int stride = pixels.width() * 4;
    buffer->bytes = static_cast<std::size_t>(stride) * pixels.height();
    const int fd = memfd_create("glim-playfield", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return false;
    if (ftruncate(fd, static_cast<off_t>(buffer->bytes)) != 0) {
        close(fd);
        return false;
    }
    buffer->memory = mmap(nullptr, buffer->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (buffer->memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int>(buffer->bytes));
    buffer->buffer =
        wl_shm_pool_create_buffer(pool, 0, pixels.width(), pixels.height(), stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    static const wl_buffer_listener listener = {.release = &WaylandSurface::onRelease};
    wl_buffer_add_listener(buffer->buffer, &listener, buffer.get());
    buffer->image = QImage(static_cast<uchar*>(buffer->memory), pixels.width(), pixels.height(), stride,
                           QImage::Format_RGB32);
    buffer->stale = QRect(QPoint(0, 0), size_);
    buffers_.push_back(std::move(buffer));
    return true;
}

// Reads what the compositor has sent the surface's queue, waiting at most this long for it.
void WaylandSurface::readWithin(int milliseconds) {
    while (wl_display_prepare_read_queue(display_, queue_) != 0)
        wl_display_dispatch_queue_pending(display_, queue_);
    wl_display_flush(display_);
    pollfd connection{wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&connection, 1, milliseconds) > 0)
        wl_display_read_events(display_);
    else
        wl_display_cancel_read(display_);
    wl_display_dispatch_queue_pending(display_, queue_);
}

// A buffer the compositor no longer reads: one given back, else a new one while there are fewer
// than three, else the first given back within the wait.
WaylandSurface::Buffer* WaylandSurface::freeBuffer() {
    wl_display_dispatch_queue_pending(display_, queue_);
    for (int slice = 0; slice <= kWaitSlices; ++slice) {
        for (const auto& buffer : buffers_)
            if (!buffer->busy)
                return buffer.get();
        if (buffers_.size() < kMostBuffers)
            return makeBuffer() ? buffers_.back().get() : nullptr;
        if (slice < kWaitSlices)
            readWithin(kWaitSliceMs);
    }
    return nullptr;
}

void WaylandSurface::present(const QImage& image, const std::vector<QRect>& rects) {
    if (!parentWindow_ || hidden_)
        return;
    const bool standing = surface_ && parent_ == waylandSurface(parentWindow_);
    if (!standing && !standOnParent())
        return; // the next subsurface shows the whole image
    if (!standing) {
        present(image, {QRect(QPoint(0, 0), size_)});
        return;
    }
    const QRect field = QRect(QPoint(0, 0), size_) & image.rect();
    std::vector<QRect> changed;
    changed.reserve(rects.size());
    for (const QRect& rect : rects)
        if (const QRect area = rect & field; !area.isEmpty())
            changed.push_back(area);
    if (changed.empty())
        return;
    const QRegion frame = united(changed.data(), changed.size());

    Buffer* target = freeBuffer();
    if (!target) {
        // Dropped: every buffer still has to catch up on it.
        for (const auto& buffer : buffers_)
            buffer->stale += frame;
        return;
    }
    // The buffer last held the picture of some frames ago: what changed since then comes with
    // this frame's own rectangles.
    for (const QRect& area : target->stale + frame)
        copySquares(image, area & field, target->image.bits(),
                    static_cast<std::size_t>(target->image.bytesPerLine()), pixelScale_);
    target->stale = QRegion();
    for (const auto& buffer : buffers_)
        if (buffer.get() != target)
            buffer->stale += frame;

    wl_surface_attach(surface_, target->buffer, 0, 0);
    // Only what differs from the frame on screen before, in the surface's coordinates. Where the
    // compositor scales, weston 10 (pixman) was seen to leave the edge of such a rectangle as it
    // was, trails of stripes behind every falling picture; one surface pixel more on each side
    // leaves none.
    const int grow = viewport_ ? 1 : 0;
    const QRect surfaceArea(QPoint(0, 0), size_ * surfaceScale_);
    for (const QRect& area : changed) {
        const QRect damage = QRect(area.topLeft() * surfaceScale_, area.size() * surfaceScale_)
                                 .adjusted(-grow, -grow, grow, grow) &
                             surfaceArea;
        wl_surface_damage(surface_, damage.x(), damage.y(), damage.width(), damage.height());
    }
    wl_surface_commit(surface_);
    target->busy = true;
    wl_display_flush(display_);
}

void WaylandSurface::waitUntilShown() {
    if (isOnScreen())
        wl_display_roundtrip_queue(display_, queue_);
}

void WaylandSurface::setHidden(bool hidden, const QImage& image) {
    if (!parentWindow_ || hidden == hidden_)
        return;
    hidden_ = hidden;
    if (!isOnScreen()) {
        if (!hidden)
            present(image, {QRect(QPoint(0, 0), size_)});
        return;
    }
    if (hidden) {
        // Kept until the parent commits the frame in which Qt has painted the playfield.
        wl_subsurface_set_sync(subsurface_);
        wl_surface_attach(surface_, nullptr, 0, 0);
        wl_surface_commit(surface_);
        wl_display_flush(display_);
        return;
    }
    wl_subsurface_set_desync(subsurface_);
    // Meanwhile the playfield changed without telling the surface.
    for (const auto& buffer : buffers_)
        buffer->stale = QRect(QPoint(0, 0), size_);
    present(image, {QRect(QPoint(0, 0), size_)});
}

} // namespace desktop
