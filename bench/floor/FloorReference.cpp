// The floor Glim's play is measured against: a minimal Xlib program doing the same visible work.
// The game's own rules (glim_game) play Hard levels without a player, drawing the game's pictures
// onto the 487 x 372 sky in a window of its own; only the changed rectangles go to the X server,
// each with one MIT-SHM put, and the picture is not touched again until the server has reported
// the last put done. Between frames it sleeps. A lost game starts a new one at once.
//   glim_floor PICTURES [FRAMES]
// PICTURES comes from glim_scene_pictures. On SIGTERM the tick count of every frame start is
// written to FRAMES, one a line, an empty line before each level, and the program ends.
#include "bench/floor/FloorPlay.h"

#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>

namespace {

using floorplay::kHeight;
using floorplay::kWidth;
using floorplay::Rect;

class FloorWindow : public floorplay::FloorPlay {
  public:
    FloorWindow(Display* display, const floorplay::Scene& scene) : FloorPlay(scene), display_(display) {}

    bool open() {
        const int screen = DefaultScreen(display_);
        image_ = XShmCreateImage(display_, DefaultVisual(display_, screen), DefaultDepth(display_, screen),
                                 ZPixmap, nullptr, &segment_, kWidth, kHeight);
        if (!image_ || image_->bits_per_pixel != 32)
            return false;
        segment_.shmid =
            shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * kHeight, IPC_CREAT | 0600);
        segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
        segment_.readOnly = False;
        if (!XShmAttach(display_, &segment_))
            return false;
        XSync(display_, False);
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        completion_ = XShmGetEventBase(display_) + ShmCompletion;

        XSetWindowAttributes attributes{};
        attributes.background_pixmap = None;
        attributes.event_mask = ExposureMask;
        window_ =
            XCreateWindow(display_, RootWindow(display_, screen), 7, 7, kWidth, kHeight, 0, CopyFromParent,
                          InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
        XStoreName(display_, window_, "Glim floor");
        // Qt gives Glim's windows the arrow pointer, which lies over the screen wherever it rests,
        // while a fresh server's bare root shows none. A server that draws the pointer itself
        // (Xvfb) tracks every drawing while one shows, so the floor shows the same arrow over the
        // whole screen.
        XDefineCursor(display_, RootWindow(display_, screen), XCreateFontCursor(display_, XC_left_ptr));
        gc_ = XCreateGC(display_, window_, 0, nullptr);
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(pixels() + static_cast<std::ptrdiff_t>(y) * stride(),
                        &scene_.sky.pixels[static_cast<std::size_t>(y) * scene_.sky.width], kWidth * 4);
        XMapWindow(display_, window_);
        XFlush(display_);
        return true;
    }

  protected:
    std::uint32_t* pixels() override { return reinterpret_cast<std::uint32_t*>(image_->data); }
    int stride() const override { return image_->bytes_per_line / 4; }

    void present(const std::vector<Rect>& rects) override {
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const Rect& r = rects[i];
            const bool last = i + 1 == rects.size();
            XShmPutImage(display_, window_, gc_, image_, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                         static_cast<unsigned>(r.h), last);
            putPending_ = putPending_ || last;
        }
        XFlush(display_);
    }

    void readEvents() override {
        readConnection();
        if (exposed_ && !putPending_) {
            exposed_ = false;
            XShmPutImage(display_, window_, gc_, image_, 0, 0, 0, 0, kWidth, kHeight, True);
            putPending_ = true;
            XFlush(display_);
        }
    }

    void waitForPixels() override {
        readConnection();
        while (putPending_) {
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, 100);
            readConnection();
        }
    }

  private:
    void readConnection() {
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == Expose)
                exposed_ = true;
            else if (event.type == completion_)
                putPending_ = false;
        }
    }

    Display* display_;
    XShmSegmentInfo segment_{};
    XImage* image_ = nullptr;
    Window window_ = 0;
    GC gc_ = nullptr;
    int completion_ = 0;
    bool putPending_ = false;
    bool exposed_ = false;
};

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: glim_floor PICTURES [FRAMES]\n");
        return 2;
    }
    floorplay::Scene scene;
    if (!floorplay::readScene(argv[1], scene)) {
        std::fprintf(stderr, "glim_floor: %s does not hold the scene's pictures\n", argv[1]);
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "glim_floor: no X display with MIT-SHM\n");
        return 1;
    }
    FloorWindow window(display, scene);
    if (!window.open()) {
        std::fprintf(stderr, "glim_floor: the shared image cannot be made\n");
        return 1;
    }
    window.play(argc > 2 ? argv[2] : "");
}
