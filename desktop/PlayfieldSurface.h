// The playfield's own way to the screen past Qt's widget repaint, where the platform offers one: a
// window inside the playfield's native window that shows a copy of the playfield's image. X11 has
// one (X11Surface); elsewhere there is none and Qt paints the playfield. A port adds its own kind
// of surface beside X11Surface and opens it in openPlayfieldSurface().
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <vector>

namespace desktop {

class PlayfieldSurface {
  public:
    virtual ~PlayfieldSurface() = default;

    // Makes the surface's window inside the native window `parent`, covering it from the top-left
    // corner with size x scale pixels, below every other child of the parent (Continue and the
    // high-score panel are windows of their own on top). An earlier window is dropped first.
    // False when the window or its image cannot be made.
    virtual bool attach(unsigned long parent, QSize size, int scale) = 0;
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
};

} // namespace desktop
