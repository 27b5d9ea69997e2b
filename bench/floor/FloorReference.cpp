// The floor Glim's play is measured against: a minimal Xlib program doing the same visible work.
// The game's own rules (glim_game) play Hard levels without a player, drawing the game's pictures
// onto the 487 x 372 sky in a window of its own; only the changed rectangles go to the X server,
// each with one MIT-SHM put, and the picture is not touched again until the server has reported
// the last put done. Between frames it sleeps. A lost game starts a new one at once.
//   glim_floor PICTURES [FRAMES]
// PICTURES comes from glim_scene_pictures. On SIGTERM the tick count of every frame start is
// written to FRAMES, one a line, an empty line before each level, and the program ends.
#include "game/Game.h"
#include "game/Random.h"
#include "game/TickCount.h"

#include <algorithm>
#include <array>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <thread>
#include <tuple>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>

namespace {

inline constexpr int kWidth = 487;
inline constexpr int kHeight = 372;
inline constexpr int kPictures = 17;                   // the ship, then Ikonice(1) to Ikonice(16)
inline constexpr std::int32_t kLevelStart = INT32_MIN; // among the frame starts: a level begins

volatile std::sig_atomic_t stopAsked = 0;

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

struct Rect {
    int x, y, w, h;
};

bool read(std::ifstream& in, Picture& picture) {
    std::int32_t size[2];
    if (!in.read(reinterpret_cast<char*>(size), sizeof size) || size[0] <= 0 || size[1] <= 0)
        return false;
    picture.width = size[0];
    picture.height = size[1];
    picture.pixels.resize(static_cast<std::size_t>(size[0]) * size[1]);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(picture.pixels.data()),
                                     static_cast<std::streamsize>(picture.pixels.size() * 4)));
}

// Rectangles of one column that overlap or touch become one: an object's old and new place.
void mergeColumns(std::vector<Rect>& rects) {
    std::sort(rects.begin(), rects.end(),
              [](const Rect& a, const Rect& b) { return std::tie(a.x, a.w, a.y) < std::tie(b.x, b.w, b.y); });
    std::size_t kept = 0;
    for (const Rect& r : rects) {
        Rect* last = kept ? &rects[kept - 1] : nullptr;
        if (last && last->x == r.x && last->w == r.w && r.y <= last->y + last->h)
            last->h = std::max(last->y + last->h, r.y + r.h) - last->y;
        else
            rects[kept++] = r;
    }
    rects.resize(kept);
}

void mergeMoves(std::vector<Rect>& rects) {
    mergeColumns(rects);
    for (Rect& r : rects)
        r = {r.y, r.x, r.h, r.w};
    mergeColumns(rects);
    for (Rect& r : rects)
        r = {r.y, r.x, r.h, r.w};
}

class FloorWindow : public game::WindowOps {
  public:
    FloorWindow(Display* display, const Picture& sky, const std::array<Picture, kPictures>& pictures)
        : display_(display), sky_(sky), pictures_(pictures) {}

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
            std::memcpy(row(y), &sky_.pixels[static_cast<std::size_t>(y) * sky_.width], kWidth * 4);
        XMapWindow(display_, window_);
        XFlush(display_);
        return true;
    }

    void followGame(const game::GameState* state) { state_ = state; }
    const std::vector<std::int32_t>& frameStarts() const { return frameStarts_; }
    bool lost() const { return lost_; }
    void startGame() { lost_ = false; }
    // The first frame of a level follows the last one of the level before at once.
    void startLevel() { frameStarts_.push_back(kLevelStart); }

    void clearPlayfield() override {
        if (state_ && state_->Running)
            frameStarts_.push_back(state_->FrameStart);
        waitForPut();
        for (const Rect& r : drawn_) {
            for (int y = r.y; y < r.y + r.h; ++y)
                std::memcpy(row(y) + r.x, &sky_.pixels[static_cast<std::size_t>(y) * sky_.width + r.x],
                            static_cast<std::size_t>(r.w) * 4);
            changed_.push_back(r);
        }
        drawn_.clear();
    }
    void drawAvion(int x, int y) override { draw(pictures_[0], x, y); }
    void drawIkonice(int index, int x, int y) override {
        draw(pictures_[static_cast<std::size_t>(index)], x, y);
    }

    void refreshPlayfield() override {
        mergeMoves(changed_);
        for (std::size_t i = 0; i < changed_.size(); ++i) {
            const Rect& r = changed_[i];
            const bool last = i + 1 == changed_.size();
            XShmPutImage(display_, window_, gc_, image_, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                         static_cast<unsigned>(r.h), last);
            putPending_ = putPending_ || last;
        }
        changed_.clear();
        XFlush(display_);
    }
    void focusPlayfield() override {}
    void setVisible(game::Control, bool) override {}
    void setIkoniceVisible(int, bool) override {}
    void setEnabled(game::Control, bool) override {}
    int listIndex(game::Control) override { return 2; } // Levels "Mixed", Skill "Hard"
    void setCaption(game::Label, const std::string&) override {}

    void doEvents() override {
        if (stopAsked)
            finish();
        readEvents();
        if (exposed_ && !putPending_) {
            exposed_ = false;
            XShmPutImage(display_, window_, gc_, image_, 0, 0, 0, 0, kWidth, kHeight, True);
            putPending_ = true;
            XFlush(display_);
        }
    }
    void waitForEvents() override { doEvents(); } // the reference never pauses
    std::int32_t tickCount() override { return game::steadyTickCount(); }
    void sleepFor(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
    void beep() override {}
    bool playSound(int) override {
        doEvents();
        return true;
    }
    void showHighScores() override { lost_ = true; }
    void showPauseSign(bool) override {}
    void showHelp(bool) override {}
    void speak(const game::Utterance&) override {} // the reference plays without spoken goals

    [[noreturn]] void finish() {
        if (!framesPath_.empty()) {
            std::ofstream out(framesPath_);
            for (std::int32_t tick : frameStarts_)
                if (tick == kLevelStart)
                    out << '\n';
                else
                    out << tick << '\n';
        }
        std::exit(0);
    }
    void writeFramesTo(std::string path) { framesPath_ = std::move(path); }

  private:
    std::uint32_t* row(int y) {
        return reinterpret_cast<std::uint32_t*>(image_->data +
                                                static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line);
    }

    void readEvents() {
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == Expose)
                exposed_ = true;
            else if (event.type == completion_)
                putPending_ = false;
        }
    }

    void waitForPut() {
        readEvents();
        while (putPending_) {
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, 100);
            readEvents();
        }
    }

    // Source-over of a premultiplied picture, clipped to the playfield.
    void draw(const Picture& picture, int x, int y) {
        waitForPut();
        const int left = std::max(x, 0), top = std::max(y, 0);
        const int right = std::min(x + picture.width, kWidth), bottom = std::min(y + picture.height, kHeight);
        if (left >= right || top >= bottom)
            return;
        for (int py = top; py < bottom; ++py) {
            std::uint32_t* to = row(py);
            const std::uint32_t* from = &picture.pixels[static_cast<std::size_t>(py - y) * picture.width - x];
            for (int px = left; px < right; ++px) {
                const std::uint32_t s = from[px];
                const std::uint32_t alpha = s >> 24;
                if (alpha == 255) {
                    to[px] = s;
                } else if (alpha != 0) {
                    const std::uint32_t d = to[px], keep = 255 - alpha;
                    const std::uint32_t rb = (((d & 0xff00ff) * keep + 0x800080) >> 8) & 0xff00ff;
                    const std::uint32_t g = (((d & 0xff00) * keep + 0x8000) >> 8) & 0xff00;
                    to[px] = 0xff000000 | ((s & 0xffffff) + rb + g);
                }
            }
        }
        const Rect area{left, top, right - left, bottom - top};
        drawn_.push_back(area);
        changed_.push_back(area);
    }

    Display* display_;
    const Picture& sky_;
    const std::array<Picture, kPictures>& pictures_;
    const game::GameState* state_ = nullptr;
    XShmSegmentInfo segment_{};
    XImage* image_ = nullptr;
    Window window_ = 0;
    GC gc_ = nullptr;
    int completion_ = 0;
    bool putPending_ = false;
    bool exposed_ = false;
    bool lost_ = false;
    std::vector<Rect> drawn_, changed_;
    std::vector<std::int32_t> frameStarts_;
    std::string framesPath_;
};

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: glim_floor PICTURES [FRAMES]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    Picture sky;
    std::array<Picture, kPictures> pictures;
    bool complete = read(in, sky) && sky.width >= kWidth && sky.height >= kHeight;
    for (Picture& p : pictures)
        complete = complete && read(in, p);
    if (!complete) {
        std::fprintf(stderr, "glim_floor: %s does not hold the scene's pictures\n", argv[1]);
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "glim_floor: no X display with MIT-SHM\n");
        return 1;
    }
    FloorWindow window(display, sky, pictures);
    if (!window.open()) {
        std::fprintf(stderr, "glim_floor: the shared image cannot be made\n");
        return 1;
    }
    if (argc > 2)
        window.writeFramesTo(argv[2]);
    std::signal(SIGTERM, [](int) { stopAsked = 1; });

    game::ClockRandom random;
    game::Game game(window, random);
    window.followGame(&game.state);
    game.NewGame();
    for (;;) {
        game.command2_Click();
        window.startLevel();
        game.Timer1_Timer();
        if (window.lost()) {
            window.startGame();
            game.NewGame();
        }
        window.doEvents();
    }
}
