// The playfield's way to the screen on X11 without Qt's widget repaint: a child X window of the
// playfield's own, on a connection of its own, showing a copy of the playfield's image that lives
// in shared memory (MIT-SHM). Each changed rectangle is one put; the copy is not written again
// until the X server has reported the last put done.
#pragma once

#include "desktop/PlayfieldSurface.h"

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

class X11Surface final : public QObject, public PlayfieldSurface {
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

    // The child window is an X window inside the playfield's own, on a connection of the
    // surface's own; its image lives in shared memory, so sharedImage() is a QImage of
    // Format_RGB32 at scale 1.
    Placement placement() const override { return Placement::InPlayfieldWindow; }
    bool attach(QWindow* parent, QPoint at, QSize size, int scale) override;
    void place(QPoint at) override;
    void detach() override;
    bool isAttached() const override { return window_ != 0; }
    QSize size() const override { return size_; }
    int scale() const override { return scale_; }
    QImage sharedImage() override;
    void present(const QImage& image, const std::vector<QRect>& rects) override;
    void waitForPut() override {
        if (putPending_)
            waitForCompletion();
    }
    void waitUntilShown() override;
    // Unmapped, the window leaves the playfield's own window showing (the game does not hide it:
    // its children show above it as they are).
    void setHidden(bool hidden, const QImage& image) override;
    bool isHidden() const override { return hidden_; }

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
    bool hidden_ = false;
    QRegion exposed_; // window pixels to put again once the pending put is done
};

} // namespace desktop
