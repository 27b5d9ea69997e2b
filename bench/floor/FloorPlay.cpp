// The floor references' shared play: the pictures, the rules' frames, the changed rectangles.
#include "bench/floor/FloorPlay.h"

#include "game/Random.h"
#include "game/TickCount.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <tuple>

namespace floorplay {
namespace {

inline constexpr std::int32_t kLevelStart = INT32_MIN; // among the frame starts: a level begins

// The handler does no more than set this, since files and exit are not permitted in a signal
// handler; doEvents() does that work later.
volatile std::sig_atomic_t stopAsked = 0;

// A picture is two 32-bit numbers, width and height, then its pixels row after row without
// padding. A short file or a size below 1 gives false.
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

// Sorting puts equal x and w side by side with y rising, so one pass in place is enough. For
// example y 5 and y 8, both 32 high, become y 5 with height max(37, 40) - 5 = 35.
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

} // namespace

bool readScene(const std::string& path, Scene& scene) {
    std::ifstream in(path, std::ios::binary);
    bool complete = read(in, scene.sky) && scene.sky.width >= kWidth && scene.sky.height >= kHeight;
    // After the first failure nothing more is read, and the scene stays partly filled.
    for (Picture& p : scene.pictures)
        complete = complete && read(in, p);
    return complete;
}

void mergeMoves(std::vector<Rect>& rects) {
    mergeColumns(rects);
    // Swapping the axes lets the same column merge join rows: {10,5,32,32} and {13,5,32,32} end as
    // {10,5,35,32}. A diagonal move stays two rectangles.
    for (Rect& r : rects)
        r = {r.y, r.x, r.h, r.w};
    mergeColumns(rects);
    for (Rect& r : rects)
        r = {r.y, r.x, r.h, r.w};
}

void FloorPlay::play(const std::string& frames) {
    framesPath_ = frames;
    std::signal(SIGTERM, [](int) { stopAsked = 1; });
    game::ClockRandom random;
    game::Game game(*this, random);
    // Points into a local, which holds because play() never returns: doEvents() ends the program.
    state_ = &game.state;
    game.NewGame();
    for (;;) {
        game.command2_Click();
        // The first frame of a level follows the last one of the level before at once.
        frameStarts_.push_back(kLevelStart);
        game.Timer1_Timer();
        if (lost_) {
            lost_ = false;
            game.NewGame();
        }
        doEvents();
    }
}

void FloorPlay::clearPlayfield() {
    if (state_ && state_->Running)
        frameStarts_.push_back(state_->FrameStart);
    // Must come before any write: the display may still be reading, and a display with two buffers
    // brings this one up to date here.
    waitForPixels();
    std::uint32_t* const to = pixels();
    for (const Rect& r : drawn_) {
        for (int y = r.y; y < r.y + r.h; ++y)
            std::memcpy(to + static_cast<std::ptrdiff_t>(y) * stride() + r.x,
                        &scene_.sky.pixels[static_cast<std::size_t>(y) * scene_.sky.width + r.x],
                        static_cast<std::size_t>(r.w) * 4);
        // The restored places count as changed too, or the old picture would stay on the screen.
        changed_.push_back(r);
    }
    drawn_.clear();
}

void FloorPlay::refreshPlayfield() {
    mergeMoves(changed_);
    if (!changed_.empty())
        present(changed_);
    changed_.clear();
}

void FloorPlay::doEvents() {
    if (stopAsked) {
        if (!framesPath_.empty()) {
            // This block closes the file before std::exit, which does not destroy locals.
            std::ofstream out(framesPath_);
            for (std::int32_t tick : frameStarts_)
                if (tick == kLevelStart)
                    out << '\n';
                else
                    out << tick << '\n';
        }
        std::exit(0);
    }
    readEvents();
}

std::int32_t FloorPlay::tickCount() {
    return game::steadyTickCount();
}

void FloorPlay::sleepFor(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

// Source-over of a premultiplied picture, clipped to the playfield.
void FloorPlay::draw(const Picture& picture, int x, int y) {
    waitForPixels();
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + picture.width, kWidth), bottom = std::min(y + picture.height, kHeight);
    if (left >= right || top >= bottom)
        return;
    for (int py = top; py < bottom; ++py) {
        std::uint32_t* to = pixels() + static_cast<std::ptrdiff_t>(py) * stride();
        // Shifted by x, so that px indexes both rows: at x = -5, px 0 reads the picture's column
        // 5.
        const std::uint32_t* from = &picture.pixels[static_cast<std::size_t>(py - y) * picture.width - x];
        for (int px = left; px < right; ++px) {
            const std::uint32_t s = from[px];
            const std::uint32_t alpha = s >> 24;
            if (alpha == 255) {
                to[px] = s;
            } else if (alpha != 0) {
                const std::uint32_t d = to[px], keep = 255 - alpha;
                // Red and blue share one multiplication, each rounded by adding 128 before the
                // shift: 200 under alpha 128 gives (200 * 127 + 128) >> 8 = 99. The result never
                // exceeds keep, so adding a premultiplied source cannot carry into the next
                // channel.
                const std::uint32_t rb = (((d & 0xff00ff) * keep + 0x800080) >> 8) & 0xff00ff;
                const std::uint32_t g = (((d & 0xff00) * keep + 0x8000) >> 8) & 0xff00;
                to[px] = 0xff000000 | ((s & 0xffffff) + rb + g);
            }
        }
    }
    // The clipped area is kept twice: drawn_ for the next clearPlayfield() to restore, changed_
    // for the next refreshPlayfield() to present.
    const Rect area{left, top, right - left, bottom - top};
    drawn_.push_back(area);
    changed_.push_back(area);
}

} // namespace floorplay
