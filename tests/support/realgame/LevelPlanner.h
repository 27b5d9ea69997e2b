// A player that sees the game only through its glim.sight log: it follows every falling picture
// from frame to frame and picks the column the ship should be in to finish a digits level, with
// room for keys that take a few frames to arrive.
#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

namespace test_support {

// One frame's line: "ship C goal G P@C,R ...".
struct SightFrame {
    int ship = 0;
    QByteArray goal;
    struct Picture {
        int index, column, row;
    };
    std::vector<Picture> pictures;
};
std::optional<SightFrame> parseSightLine(const QByteArray& line);

class LevelPlanner {
  public:
    // Keys sent now reach the game within this many frames (a guess with room to spare, which the
    // test measures and reports).
    static constexpr int kLatency = 4;

    // Every frame line, in order: frames are consecutive, so a picture's speed is the step of its
    // row since the last line.
    void see(const SightFrame& frame);
    // The column to steer to from the ship's column in the last line; nullopt when the goal is not
    // a number (no digits level).
    std::optional<int> target() const;

  private:
    struct Faller {
        int column, row;
        int speed; // 0: not known yet (a new object), any speed is then assumed
        int value; // -1 for a hazard, else the digit
    };
    std::vector<Faller> fallers_;
    std::vector<SightFrame::Picture> last_;
    int ship_ = 0;
    std::optional<int> need_;
};

} // namespace test_support
