// The playfield's way to the screen on X11 without Qt's widget repaint: a child X window of the
// playfield's own, on a connection of its own, showing a copy of the playfield's image that lives
// in shared memory (MIT-SHM). Each changed rectangle is one put; the copy is not written again
// until the X server has reported the last put done.
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <memory>
#include <vector>

class QSocketNotifier;
struct _XDisplay;
struct _XGC;
struct _XImage;

namespace desktop {

class X11Surface : public QObject {
    Q_OBJECT
  public:
    // Installs the process-wide Xlib error handler that keeps an error on a surface's own
    // connection (a parent window Qt has just destroyed, say) from ending the program, as Xlib's
    // default handler would; errors on any other connection go where they went before. Call it
    // once the application has connected (Qt installs a handler of its own as it connects), at
    // start: an application-wide setting.
    static void catchErrors();

    // A surface on the X server the application shows its windows on, or nullptr where there is
    // none to be had: another platform than X11, no MIT-SHM (a remote display), a screen whose
    // pixels are not 32-bit RGB, GLIM_PLAYFIELD=qt in the environment, another surface still open
    // (the game has one playfield; a second one is painted by Qt), or catchErrors() not called
    // (an error on the surface's connection could then end the program).
    static std::unique_ptr<X11Surface> open();
    ~X11Surface() override;

    // Makes the child window inside the X window `parent`, covering it from the top-left corner
    // with size x scale pixels, below every other child of the parent (Continue and the
    // high-score panel are windows of their own on top). An earlier window is dropped first.
    // False when the window or its shared image cannot be made.
    bool attach(unsigned long parent, QSize size, int scale);
    // Drops the window and its shared image (sharedImage() is no longer valid); the surface stays
    // open for the next attach.
    void detach();
    bool isAttached() const { return window_ != 0; }
    QSize size() const { return size_; } // in playfield pixels
    int scale() const { return scale_; }

    // At scale 1, the shared image itself as a QImage of Format_RGB32 (valid until the next
    // attach or the end of the surface): drawing straight into it saves a copy per frame, provided
    // nothing is written into it before waitForPut() has returned. A null image at other scales.
    QImage sharedImage();

    // Puts these rectangles of the image (playfield pixels) on the window, each with one put,
    // copying them into the shared image first (scaled up by nearest neighbour) unless the image
    // is the shared one. Waits first for the last put to be done.
    void present(const QImage& image, const std::vector<QRect>& rects);
    // Returns once the X server is no longer reading the shared image; at once when no put is
    // pending.
    void waitForPut() {
        if (putPending_)
            waitForCompletion();
    }
    // Returns once the X server has done every put so far.
    void waitUntilShown();

  private:
    X11Surface(_XDisplay* display, int completionEvent);
    void readEvents(); // whatever the connection holds, without blocking
    void handleEvents();
    void waitForCompletion();
    void putFromSharedImage(const QRect& area, bool lastOfFrame);
    void putExposed();

    _XDisplay* display_;
    int completionEvent_;
    std::unique_ptr<QSocketNotifier> notifier_;
    unsigned long window_ = 0;
    _XGC* gc_ = nullptr;
    _XImage* image_ = nullptr;
    struct Segment;
    std::unique_ptr<Segment> segment_;
    QSize size_; // in playfield pixels
    int scale_ = 1;
    bool putPending_ = false; // the server may still read the shared image
    QRegion exposed_;         // window pixels to put again once the pending put is done
};

} // namespace desktop
