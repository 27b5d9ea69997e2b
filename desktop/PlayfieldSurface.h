// The playfield's own way to the screen past Qt's widget repaint, where the platform offers one: a
// window of the game's own over the playfield's place that shows a copy of the playfield's image.
// X11 has one (X11Surface: a child X window with its image in shared memory), Wayland another
// (WaylandSurface: a subsurface of the main window with shared-memory buffers); elsewhere there
// is none and Qt paints the playfield. A port adds its own kind of surface beside them and opens
// it in openPlayfieldSurface().
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QWindow;

namespace desktop {

class PlayfieldSurface {
  public:
    virtual ~PlayfieldSurface() = default;

    // Where the surface's window goes, and so how the playfield's children (Continue, the
    // high-score panel, the pause sign, the help) show above it.
    enum class Placement {
        // Inside a native window of the playfield's own, from its top-left corner, below every
        // other child of that window: the children show above it as native windows of their own.
        InPlayfieldWindow,
        // On the top-level window, at the playfield's place, above everything Qt paints there:
        // while a child of the playfield shows, the surface is hidden and Qt paints the playfield.
        OverTopLevel,
    };
    virtual Placement placement() const = 0;

    // Makes the surface's window on `parent` (the playfield's own window or the top-level one, as
    // placement() asks), at `at` in the parent's window pixels, covering size x scale device
    // pixels. An earlier window is dropped first. False when the window or its image cannot be
    // made.
    virtual bool attach(QWindow* parent, QPoint at, QSize size, int scale) = 0;
    // The playfield moved within the parent: the window goes with it.
    virtual void place(QPoint at) = 0;
    // Drops the window and its image (sharedImage() is no longer valid); the surface stays open
    // for the next attach.
    virtual void detach() = 0;
    virtual bool isAttached() const = 0;
    virtual QSize size() const = 0; // in playfield pixels
    virtual int scale() const = 0;

    // At scale 1, the surface's own image where the playfield may draw straight into it (valid
    // until the next attach or the end of the surface), provided nothing is written into it
    // before waitForPut() has returned. A null image where there is none.
    virtual QImage sharedImage() = 0;

    // Puts these rectangles of the image (playfield pixels) on the window, copying them into the
    // surface's image first (scaled up by nearest neighbour) unless the image is the shared one.
    // Waits first for the last put to be done.
    virtual void present(const QImage& image, const std::vector<QRect>& rects) = 0;
    // Returns once the display no longer reads the shared image; at once when no put is pending.
    virtual void waitForPut() = 0;
    // Returns once the display has done every put so far.
    virtual void waitUntilShown() = 0;

    // A hidden window shows nothing, and puts are dropped meanwhile: what lies below (Qt's
    // painting of the playfield) shows in its place, from the parent's next frame on, so the two
    // change on screen together. Shown again, it shows `image` whole.
    virtual void setHidden(bool hidden, const QImage& image) = 0;
    virtual bool isHidden() const = 0;
};

} // namespace desktop
