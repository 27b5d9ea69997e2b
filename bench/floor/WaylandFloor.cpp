// The floor Glim's play on Wayland is measured against: a minimal Wayland program doing the same
// visible work. The game's own rules play Hard levels onto the 487 x 372 sky in two shared-memory
// buffers of that size, which the compositor shows SCALE times as large (wp_viewporter); each
// frame is drawn into the buffer the compositor gave back, after the rectangles of the frame
// before have been copied over from the other, and only the changed rectangles are damaged.
// Between frames it sleeps. A lost game starts a new one at once.
//   glim_wayland_floor PICTURES SCALE SHOWN [FRAMES]
// PICTURES comes from glim_scene_pictures. SHOWN is written ("shown" and the milliseconds since
// the epoch) once the compositor has configured the window and its first frame is committed. On
// SIGTERM the frame starts go to FRAMES as glim_floor writes them, and the program ends.
#include "bench/floor/FloorPlay.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

using floorplay::kHeight;
using floorplay::kWidth;
using floorplay::Rect;

inline constexpr int kStride = kWidth; // in pixels

struct Buffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    bool busy = false;
};

class WaylandFloor : public floorplay::FloorPlay {
  public:
    WaylandFloor(wl_display* display, const floorplay::Scene& scene) : FloorPlay(scene), display_(display) {}

    // False, with the reason on stderr, where the compositor lacks what the floor needs.
    bool open(int scale, const std::string& shownPath) {
        wl_registry* registry = wl_display_get_registry(display_);
        static const wl_registry_listener listener = {
            .global =
                [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
                    auto* self = static_cast<WaylandFloor*>(data);
                    const std::string named = interface;
                    if (named == wl_compositor_interface.name)
                        self->compositor_ = static_cast<wl_compositor*>(
                            wl_registry_bind(registry, name, &wl_compositor_interface, 4));
                    else if (named == wl_shm_interface.name)
                        self->shm_ =
                            static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
                    else if (named == xdg_wm_base_interface.name)
                        self->shell_ = static_cast<xdg_wm_base*>(
                            wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
                    else if (named == wp_viewporter_interface.name)
                        self->viewporter_ = static_cast<wp_viewporter*>(
                            wl_registry_bind(registry, name, &wp_viewporter_interface, 1));
                },
            .global_remove = [](void*, wl_registry*, uint32_t) {},
        };
        wl_registry_add_listener(registry, &listener, this);
        wl_display_roundtrip(display_);
        if (!compositor_ || !shm_ || !shell_ || !viewporter_) {
            std::fprintf(stderr,
                         "glim_wayland_floor: the compositor lacks wl_shm, xdg_wm_base or wp_viewporter\n");
            return false;
        }
        static const xdg_wm_base_listener ping = {
            .ping = [](void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); },
        };
        xdg_wm_base_add_listener(shell_, &ping, nullptr);

        const int fd = memfd_create("glim-floor", MFD_CLOEXEC);
        const std::size_t one = static_cast<std::size_t>(kStride) * 4 * kHeight;
        if (fd < 0 || ftruncate(fd, static_cast<off_t>(2 * one)) != 0)
            return false;
        void* memory = mmap(nullptr, 2 * one, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (memory == MAP_FAILED)
            return false;
        wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int>(2 * one));
        static const wl_buffer_listener release = {
            .release = [](void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; },
        };
        for (int i = 0; i < 2; ++i) {
            Buffer& b = buffers_[i];
            b.pixels = reinterpret_cast<std::uint32_t*>(static_cast<char*>(memory) + i * one);
            b.buffer = wl_shm_pool_create_buffer(pool, static_cast<int>(i * one), kWidth, kHeight,
                                                 kStride * 4, WL_SHM_FORMAT_XRGB8888);
            wl_buffer_add_listener(b.buffer, &release, &b);
            for (int y = 0; y < kHeight; ++y)
                std::memcpy(b.pixels + static_cast<std::ptrdiff_t>(y) * kStride,
                            &scene_.sky.pixels[static_cast<std::size_t>(y) * scene_.sky.width], kWidth * 4);
        }
        wl_shm_pool_destroy(pool);
        close(fd);

        surface_ = wl_compositor_create_surface(compositor_);
        wl_region* opaque = wl_compositor_create_region(compositor_);
        wl_region_add(opaque, 0, 0, kWidth * scale, kHeight * scale);
        wl_surface_set_opaque_region(surface_, opaque);
        wl_region_destroy(opaque);
        wp_viewport_set_destination(wp_viewporter_get_viewport(viewporter_, surface_), kWidth * scale,
                                    kHeight * scale);
        xdg_surface* shellSurface = xdg_wm_base_get_xdg_surface(shell_, surface_);
        static const xdg_surface_listener configure = {
            .configure =
                [](void* data, xdg_surface* surface, uint32_t serial) {
                    xdg_surface_ack_configure(surface, serial);
                    static_cast<WaylandFloor*>(data)->configured_ = true;
                },
        };
        xdg_surface_add_listener(shellSurface, &configure, this);
        xdg_toplevel_set_title(xdg_surface_get_toplevel(shellSurface), "Glim floor");
        wl_surface_commit(surface_);
        while (!configured_)
            if (wl_display_dispatch(display_) < 0)
                return false;
        // The first frame: the sky whole.
        commit(buffers_[0], {{0, 0, kWidth, kHeight}});
        wl_display_roundtrip(display_);
        std::ofstream(shownPath) << "shown "
                                 << std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count()
                                 << '\n';
        return true;
    }

  protected:
    std::uint32_t* pixels() override { return buffers_[drawing_].pixels; }
    int stride() const override { return kStride; }

    // The buffer not on screen is drawn on next; it lacks the frame the other one shows.
    void waitForPixels() override {
        if (caughtUp_)
            return;
        Buffer& next = buffers_[drawing_];
        dispatchPending();
        while (next.busy) {
            wl_display_flush(display_);
            while (wl_display_prepare_read(display_) != 0)
                wl_display_dispatch_pending(display_);
            pollfd connection{wl_display_get_fd(display_), POLLIN, 0};
            if (poll(&connection, 1, 100) > 0)
                wl_display_read_events(display_);
            else
                wl_display_cancel_read(display_);
            dispatchPending();
        }
        const Buffer& shown = buffers_[1 - drawing_];
        for (const Rect& r : lastFrame_)
            for (int y = r.y; y < r.y + r.h; ++y)
                std::memcpy(next.pixels + static_cast<std::ptrdiff_t>(y) * kStride + r.x,
                            shown.pixels + static_cast<std::ptrdiff_t>(y) * kStride + r.x,
                            static_cast<std::size_t>(r.w) * 4);
        caughtUp_ = true;
    }

    void present(const std::vector<Rect>& rects) override {
        waitForPixels();
        commit(buffers_[drawing_], rects);
        lastFrame_ = rects;
        drawing_ = 1 - drawing_;
        caughtUp_ = false;
    }

    void readEvents() override { dispatchPending(); }

  private:
    void dispatchPending() {
        wl_display_dispatch_pending(display_);
        wl_display_flush(display_);
        pollfd connection{wl_display_get_fd(display_), POLLIN, 0};
        if (poll(&connection, 1, 0) > 0)
            wl_display_dispatch(display_);
    }

    void commit(Buffer& buffer, const std::vector<Rect>& rects) {
        wl_surface_attach(surface_, buffer.buffer, 0, 0);
        for (const Rect& r : rects)
            wl_surface_damage_buffer(surface_, r.x, r.y, r.w, r.h);
        wl_surface_commit(surface_);
        buffer.busy = true;
        wl_display_flush(display_);
    }

    wl_display* display_;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    xdg_wm_base* shell_ = nullptr;
    wp_viewporter* viewporter_ = nullptr;
    wl_surface* surface_ = nullptr;
    Buffer buffers_[2];
    int drawing_ = 1;      // the first frame shows buffers_[0]
    bool caughtUp_ = true; // both buffers hold the sky at first
    bool configured_ = false;
    std::vector<Rect> lastFrame_;
};

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: glim_wayland_floor PICTURES SCALE SHOWN [FRAMES]\n");
        return 2;
    }
    floorplay::Scene scene;
    if (!floorplay::readScene(argv[1], scene)) {
        std::fprintf(stderr, "glim_wayland_floor: %s does not hold the scene's pictures\n", argv[1]);
        return 1;
    }
    const int scale = std::atoi(argv[2]);
    wl_display* display = wl_display_connect(nullptr);
    if (!display || scale < 1) {
        std::fprintf(stderr, "glim_wayland_floor: no Wayland display, or no scale of 1 or more\n");
        return 1;
    }
    WaylandFloor floor(display, scene);
    if (!floor.open(scale, argv[3]))
        return 1;
    floor.play(argc > 4 ? argv[4] : "");
}
