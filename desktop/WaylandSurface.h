// The playfield's way to the screen on Wayland without Qt's widget repaint: a subsurface of the main
// window's surface at the playfield's place, on an event queue of its own on Qt's connection,
// showing shared-memory buffers of the game's own (two, a third only while the compositor holds
// both), each changed rectangle damaged alone. The surface scales the playfield into buffers as
// large as it is on screen, every pixel a square, as Qt draws the scene; asked to, and where the
// compositor offers wp_viewporter, the buffers hold the playfield at its own size and the
// compositor scales them instead, smoothing them as it likes (weston does).
#pragma once

#include "desktop/PlayfieldSurface.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_shm;
struct wl_subcompositor;
struct wl_subsurface;
struct wl_surface;
struct wp_viewport;
struct wp_viewporter;

namespace desktop {

class WaylandSurface final : public PlayfieldSurface {
  public:
    enum class Scaling {
        BySurface,    // crisp: the game's look, and the same pixels as Qt's painting
        ByCompositor, // wp_viewporter where offered (else by the surface)
    };
    // What GLIM_PLAYFIELD asks for: "compositor" has the compositor scale; anything else, the
    // surface.
    static Scaling scalingAsked();

    // A surface on the compositor the application shows its windows on, or nullptr where there is
    // none to be had: another platform than Wayland, a compositor without subsurfaces or shared
    // memory, GLIM_PLAYFIELD=qt in the environment, or another surface still open (the game has
    // one playfield; a second one is painted by Qt). `ignored` names globals to do without as if
    // the compositor did not offer them: the tests' way to a compositor without wp_viewporter.
    static std::unique_ptr<WaylandSurface> open(Scaling scaling = scalingAsked(),
                                                const std::vector<std::string>& ignored = {});
    ~WaylandSurface() override;

    // The surface lies above the top-level window's own; the parent is that window. Qt makes the
    // window's Wayland surface as it shows the window and drops it as it hides it: the subsurface
    // is made on the parent's surface as soon as there is one, made again on a new one, and
    // shows the whole image then.
    Placement placement() const override { return Placement::OverTopLevel; }
    bool attach(QWindow* parent, QPoint at, QSize size, int scale) override;
    void place(QPoint at) override;
    void detach() override;
    bool isAttached() const override { return parentWindow_ != nullptr; }
    QSize size() const override { return size_; }
    int scale() const override { return scale_; }
    // None: the compositor reads a buffer until the next one replaces it, so the playfield draws
    // into an image of its own and each frame's rectangles are copied.
    QImage sharedImage() override { return {}; }
    void present(const QImage& image, const std::vector<QRect>& rects) override;
    void waitForPut() override {}
    void waitUntilShown() override;
    void setHidden(bool hidden, const QImage& image) override;
    bool isHidden() const override { return hidden_; }

    // Whether the compositor scales the buffers (wp_viewporter) rather than the surface.
    bool compositorScales() const { return viewporter_ != nullptr; }
    // Whether the subsurface stands on the parent's surface as it is now.
    bool isOnScreen();
    // The buffers made since the last attach (two in steady play, three at most).
    int bufferCount() const { return static_cast<int>(buffers_.size()); }

  private:
    struct Buffer;
    WaylandSurface(wl_display* display, wl_event_queue* queue, wl_registry* registry);
    static void onGlobal(void* data, wl_registry* registry, unsigned name, const char* interface,
                         unsigned version);
    static void onRelease(void* data, wl_buffer* buffer);
    bool standOnParent();
    void dropSubsurface();
    QPoint position() const;
    Buffer* freeBuffer();
    bool makeBuffer();
    void readWithin(int milliseconds);

    wl_display* display_;
    wl_event_queue* queue_;
    wl_registry* registry_;
    std::vector<std::string> ignored_;
    wl_compositor* compositor_ = nullptr;
    wl_subcompositor* subcompositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wp_viewporter* viewporter_ = nullptr;
    QPointer<QWindow> parentWindow_;
    QPoint at_;                    // in the parent's window pixels
    wl_surface* parent_ = nullptr; // the parent's surface the subsurface stands on
    wl_surface* surface_ = nullptr;
    wl_subsurface* subsurface_ = nullptr;
    wp_viewport* viewport_ = nullptr;
    std::vector<std::unique_ptr<Buffer>> buffers_;
    QSize size_;           // in playfield pixels
    int scale_ = 1;        // device pixels per playfield pixel
    int pixelScale_ = 1;   // buffer pixels per playfield pixel: 1 where the compositor scales
    int surfaceScale_ = 1; // surface coordinates per playfield pixel
    bool hidden_ = false;
};

} // namespace desktop
