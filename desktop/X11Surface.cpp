// The playfield's own X window with its picture in shared memory.
#include "desktop/X11Surface.h"

#include "desktop/PixelSquares.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace desktop {

struct X11Surface::Segment {
    XShmSegmentInfo info{};
};

namespace {

// How long a put may take before the wait stops trusting the completion event and asks the
// server directly: a put of the whole playfield takes well under a millisecond.
inline constexpr int kPollSliceMs = 100;
inline constexpr int kPollSlices = 5;

// Errors on the surface's own connection are counted, not fatal (see catchErrors()).
Display* surfaceDisplay = nullptr; // one surface at a time is all the game has
unsigned long surfaceErrors = 0;
bool catchingErrors = false;
XErrorHandler previousHandler = nullptr;

int onXError(Display* display, XErrorEvent* event) {
    if (display == surfaceDisplay) {
        ++surfaceErrors;
        return 0;
    }
    return previousHandler ? previousHandler(display, event) : 0;
}

// A 24-bit screen of 32-bit pixels ordered as QImage::Format_RGB32 holds them in memory.
bool takesRgb32(const Visual* visual, int depth) {
    return visual && visual->c_class == TrueColor && depth == 24 && visual->red_mask == 0xff0000 &&
           visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
}

bool hostOrder(int byteOrder) {
    return byteOrder == (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? LSBFirst : MSBFirst);
}

} // namespace

void X11Surface::catchErrors() {
    if (catchingErrors)
        return;
    previousHandler = XSetErrorHandler(onXError);
    catchingErrors = true;
}

std::unique_ptr<X11Surface> X11Surface::open() {
    if (qEnvironmentVariable("GLIM_PLAYFIELD") == QLatin1String("qt") || surfaceDisplay || !catchingErrors)
        return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* qtDisplay = x11 ? x11->display() : nullptr;
    if (!qtDisplay)
        return nullptr;
    Display* display = XOpenDisplay(DisplayString(qtDisplay));
    if (!display)
        return nullptr;
    const int screen = DefaultScreen(display);
    if (!XShmQueryExtension(display) ||
        !takesRgb32(DefaultVisual(display, screen), DefaultDepth(display, screen))) {
        XCloseDisplay(display);
        return nullptr;
    }
    surfaceDisplay = display;
    return std::unique_ptr<X11Surface>(new X11Surface(display, XShmGetEventBase(display) + ShmCompletion));
}

X11Surface::X11Surface(Display* display, int completionEvent)
    : display_(display), completionEvent_(completionEvent),
      notifier_(std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read)),
      segment_(std::make_unique<Segment>()) {
    connect(notifier_.get(), &QSocketNotifier::activated, this, &X11Surface::handleEvents);
}

X11Surface::~X11Surface() {
    detach();
    notifier_.reset();
    XCloseDisplay(display_);
    surfaceDisplay = nullptr;
}

bool X11Surface::attach(QWindow* parentWindow, QPoint at, QSize size, int scale) {
    detach();
    if (!parentWindow || size.isEmpty() || scale < 1)
        return false;
    const unsigned long parent = parentWindow->winId();
    // The parent is Qt's window, made on Qt's connection: it must have reached the server.
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        XSync(x11->display(), False);

    const unsigned long errorsBefore = surfaceErrors;
    XWindowAttributes parentAttributes{};
    if (!XGetWindowAttributes(display_, parent, &parentAttributes) ||
        !takesRgb32(parentAttributes.visual, parentAttributes.depth))
        return false;

    const QSize pixels = size * scale;
    XShmSegmentInfo& info = segment_->info;
    image_ = XShmCreateImage(display_, parentAttributes.visual, 24, ZPixmap, nullptr, &info,
                             static_cast<unsigned>(pixels.width()), static_cast<unsigned>(pixels.height()));
    if (!image_)
        return false;
    if (image_->bits_per_pixel != 32 || !hostOrder(image_->byte_order)) {
        XDestroyImage(image_);
        image_ = nullptr;
        return false;
    }
    info.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * image_->height, IPC_CREAT | 0600);
    if (info.shmid < 0) {
        XDestroyImage(image_);
        image_ = nullptr;
        return false;
    }
    info.shmaddr = image_->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    info.readOnly = False;
    const bool mapped = info.shmaddr != reinterpret_cast<char*>(-1);
    const bool shared = mapped && XShmAttach(display_, &info);
    XSync(display_, False); // a server that cannot reach the segment (a remote one) says so here
    // Marked for removal now, the segment goes with the last process that has it attached.
    shmctl(info.shmid, IPC_RMID, nullptr);
    if (!shared || surfaceErrors != errorsBefore) {
        if (mapped)
            shmdt(info.shmaddr);
        image_->data = nullptr;
        XDestroyImage(image_);
        image_ = nullptr;
        return false;
    }

    // No background: the server leaves exposed parts as they are until the put that follows.
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = ExposureMask; // presses go on to the playfield's own window
    window_ =
        XCreateWindow(display_, parent, at.x() * scale, at.y() * scale, static_cast<unsigned>(pixels.width()),
                      static_cast<unsigned>(pixels.height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    XLowerWindow(display_, window_);
    XMapWindow(display_, window_);
    XSync(display_, False);
    size_ = size;
    scale_ = scale;
    if (surfaceErrors != errorsBefore) {
        detach();
        return false;
    }
    return true;
}

void X11Surface::place(QPoint at) {
    if (!window_)
        return;
    XMoveWindow(display_, window_, at.x() * scale_, at.y() * scale_);
    XFlush(display_);
}

void X11Surface::detach() {
    if (!image_)
        return;
    waitForPut();
    if (window_) {
        XFreeGC(display_, gc_);
        XDestroyWindow(display_, window_);
    }
    XShmDetach(display_, &segment_->info);
    XSync(display_, False);
    shmdt(segment_->info.shmaddr);
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
    window_ = 0;
    gc_ = nullptr;
    exposed_ = QRegion();
    putPending_ = false;
    hidden_ = false;
    // Whatever was read meanwhile concerns the window that is gone.
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
    }
}

void X11Surface::readEvents() {
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == Expose && event.xexpose.window == window_)
            exposed_ += QRect(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
        else if (event.type == completionEvent_)
            putPending_ = false;
    }
}

// Between frames: an uncovered part is put again at once, unless a put is still being read.
void X11Surface::handleEvents() {
    readEvents();
    if (!putPending_ && !exposed_.isEmpty())
        putExposed();
}

void X11Surface::waitForCompletion() {
    readEvents();
    const unsigned long errorsBefore = surfaceErrors;
    for (int slice = 0; putPending_ && slice < kPollSlices && surfaceErrors == errorsBefore; ++slice) {
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        poll(&connection, 1, kPollSliceMs);
        readEvents();
    }
    if (putPending_) {
        // A put that failed sends no completion; once the server has answered, it reads no more.
        XSync(display_, False);
        putPending_ = false;
        readEvents();
    }
}

void X11Surface::waitUntilShown() {
    readEvents();
    waitForPut();
    if (!exposed_.isEmpty()) {
        putExposed();
        waitForPut();
    }
}

QImage X11Surface::sharedImage() {
    if (!image_ || scale_ != 1)
        return {};
    return QImage(reinterpret_cast<uchar*>(image_->data), size_.width(), size_.height(),
                  image_->bytes_per_line, QImage::Format_RGB32);
}

void X11Surface::setHidden(bool hidden, const QImage& image) {
    if (!window_ || hidden == hidden_)
        return;
    hidden_ = hidden;
    if (hidden) {
        XUnmapWindow(display_, window_);
        XFlush(display_);
        return;
    }
    XMapWindow(display_, window_);
    present(image, {QRect(QPoint(0, 0), size_)});
}

void X11Surface::present(const QImage& image, const std::vector<QRect>& rects) {
    if (!window_ || hidden_)
        return;
    waitForPut();
    const bool shared = image.constBits() == reinterpret_cast<const uchar*>(image_->data);
    const QRect field(QPoint(0, 0), size_);
    auto* const pixels = reinterpret_cast<uchar*>(image_->data);
    const auto rowBytes = static_cast<std::size_t>(image_->bytes_per_line);
    std::vector<QRect> puts;
    puts.reserve(rects.size());
    for (const QRect& rect : rects) {
        const QRect area = rect & field & image.rect();
        if (area.isEmpty())
            continue;
        const int s = scale_;
        puts.push_back(QRect(area.topLeft() * s, area.size() * s));
        if (shared)
            continue;
        copySquares(image, area, pixels, rowBytes, s);
    }
    // What was uncovered meanwhile goes with the frame.
    for (const QRect& area : exposed_& QRect(QPoint(0, 0), size_ * scale_))
        puts.push_back(area);
    exposed_ = QRegion();
    for (std::size_t i = 0; i < puts.size(); ++i)
        putFromSharedImage(puts[i], i + 1 == puts.size());
    XFlush(display_);
    // Writing may have read events off the connection, which then no longer wakes the notifier.
    if (XEventsQueued(display_, QueuedAlready) > 0)
        QTimer::singleShot(0, this, &X11Surface::handleEvents);
}

void X11Surface::putFromSharedImage(const QRect& area, bool lastOfFrame) {
    XShmPutImage(display_, window_, gc_, image_, area.x(), area.y(), area.x(), area.y(),
                 static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()), lastOfFrame);
    if (lastOfFrame)
        putPending_ = true;
}

// The shared image holds the last frame presented: an uncovered part shows it again as it was.
void X11Surface::putExposed() {
    const QRegion exposed = exposed_ & QRect(QPoint(0, 0), size_ * scale_);
    exposed_ = QRegion();
    const int count = static_cast<int>(exposed.rectCount());
    int i = 0;
    for (const QRect& area : exposed)
        putFromSharedImage(area, ++i == count);
    XFlush(display_);
}

} // namespace desktop
