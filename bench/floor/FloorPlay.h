// What the floor references share, whatever their display: the scene's pictures as
// glim_scene_pictures wrote them, the game's own rules playing Hard levels without a player onto
// the 487 x 372 sky, only the changed rectangles handed on, sleeping between frames, a lost game
// starting a new one at once, and the frame starts written out at the end.
#pragma once

#include "game/Game.h"

#include <array>
#include <climits>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

namespace floorplay {

inline constexpr int kWidth = 487;
inline constexpr int kHeight = 372;
inline constexpr int kPictures = 17; // the ship, then Ikonice(1) to Ikonice(16)

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

struct Rect {
    int x, y, w, h;
};

struct Scene {
    Picture sky;
    std::array<Picture, kPictures> pictures;
};

// False unless the file holds the sky (at least the playfield's size) and all seventeen pictures.
bool readScene(const std::string& path, Scene& scene);

// Rectangles of one column that overlap or touch become one (an object's old and new place), and
// then the same for rows.
void mergeMoves(std::vector<Rect>& rects);

// The frames of play onto pixels of the display's own, row by row (stride in pixels); a display
// hands them on in present() and says in waitForPixels() when they may be written.
class FloorPlay : public game::WindowOps {
  public:
    explicit FloorPlay(const Scene& scene) : scene_(scene) {}

    // Plays until SIGTERM, then writes the frame starts to `frames` (one a line, an empty line
    // before each level; nothing when empty) and ends the program.
    [[noreturn]] void play(const std::string& frames);

    void clearPlayfield() override;
    void drawAvion(int x, int y) override { draw(scene_.pictures[0], x, y); }
    void drawIkonice(int index, int x, int y) override {
        draw(scene_.pictures[static_cast<std::size_t>(index)], x, y);
    }
    void refreshPlayfield() override;
    void focusPlayfield() override {}
    void setVisible(game::Control, bool) override {}
    void setIkoniceVisible(int, bool) override {}
    void setEnabled(game::Control, bool) override {}
    int listIndex(game::Control) override { return 2; } // Levels "Mixed", Skill "Hard"
    void setCaption(game::Label, const std::string&) override {}
    void doEvents() override;
    void waitForEvents() override { doEvents(); } // the reference never pauses
    std::int32_t tickCount() override;
    void sleepFor(std::chrono::milliseconds duration) override;
    void beep() override {}
    bool playSound(int) override {
        doEvents();
        return true;
    }
    void showHighScores() override { lost_ = true; }
    void showPauseSign(bool) override {}
    void showHelp(bool) override {}
    void speak(const game::Utterance&) override {} // the floor plays without spoken goals

  protected:
    // The first row of the pixels the next frame is drawn on, and its stride in pixels.
    virtual std::uint32_t* pixels() = 0;
    virtual int stride() const = 0;
    // Returns once the display no longer reads the pixels.
    virtual void waitForPixels() = 0;
    // Hands the frame's changed rectangles on (merged); the pixels are not written again before
    // the next waitForPixels().
    virtual void present(const std::vector<Rect>& rects) = 0;
    // Whatever the display has sent, without blocking.
    virtual void readEvents() = 0;

    const Scene& scene_;

  private:
    void draw(const Picture& picture, int x, int y);

    const game::GameState* state_ = nullptr;
    bool lost_ = false;
    std::vector<Rect> drawn_, changed_;
    std::vector<std::int32_t> frameStarts_;
    std::string framesPath_;
};

} // namespace floorplay
