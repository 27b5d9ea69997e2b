// The look-ahead of the pilot that reads the log: which columns stay safe over the next frames, and
// where to go.
#include "tests/support/realgame/LevelPlanner.h"

#include "game/GameState.h"

#include <QList>
#include <array>
#include <cstdlib>

namespace test_support {
namespace {

inline constexpr int kHorizon = 48; // frames ahead; a new object needs more than 70 to come down
inline constexpr int kFastest = 4, kSlowest = 1;

// The pictures of a digits level: the two hazards, then the digits 0 to 5.
int valueOfPicture(int index) {
    return index == 1 || index == 2 ? -1 : index - 3;
}

} // namespace

std::optional<SightFrame> parseSightLine(const QByteArray& line) {
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() < 4 || words[0] != "ship" || words[2] != "goal")
        return std::nullopt;
    SightFrame frame;
    bool ok = false;
    frame.ship = words[1].toInt(&ok);
    if (!ok)
        return std::nullopt;
    frame.goal = words[3];
    for (qsizetype k = 4; k < words.size(); ++k) {
        const QList<QByteArray> at = words[k].split('@');
        const QList<QByteArray> place = at.value(1).split(',');
        if (at.size() != 2 || place.size() != 2)
            return std::nullopt;
        frame.pictures.push_back({at[0].toInt(), place[0].toInt(), place[1].toInt()});
    }
    return frame;
}

void LevelPlanner::see(const SightFrame& frame) {
    fallers_.clear();
    for (std::size_t k = 0; k < frame.pictures.size(); ++k) {
        const SightFrame::Picture& p = frame.pictures[k];
        int speed = 0;
        // The same place in the drawing order is the same object; a jump back up is a new one.
        if (k < last_.size() && last_[k].column == p.column && p.row > last_[k].row &&
            p.row - last_[k].row <= kFastest)
            speed = p.row - last_[k].row;
        fallers_.push_back({p.column, p.row, speed, valueOfPicture(p.index)});
    }
    last_ = frame.pictures;
    ship_ = frame.ship;
    bool ok = false;
    const int need = frame.goal.toInt(&ok);
    need_ = ok ? std::optional<int>(need) : std::nullopt;
}

std::optional<int> LevelPlanner::target() const {
    if (!need_)
        return std::nullopt;
    const int need = *need_;
    using Columns = std::array<bool, game::kColumns>;
    // The rule passes of frame j after the line (the frame's own, and the key presses in its yield)
    // test the rows j - 1 and j steps below the drawn one. A ship in the column loses there to a
    // hazard, a 0 (the sum starts again), a digit too big, or digits that together are too big.
    std::array<Columns, kHorizon + 2> blocked{}, good{};
    // touches[f][j]: faller f is tested against the ship's row in frame j.
    std::vector<std::array<bool, kHorizon + 2>> touches(fallers_.size());
    for (std::size_t i = 0; i < fallers_.size(); ++i) {
        const Faller& f = fallers_[i];
        for (int j = 1; j <= kHorizon + 1; ++j)
            for (int s = f.speed ? f.speed : kSlowest; s <= (f.speed ? f.speed : kFastest); ++s)
                for (const int row : {f.row + (j - 1) * s, f.row + j * s})
                    touches[i][j] = touches[i][j] || std::abs(row - game::kShipRow) < game::kCell;
    }
    for (int j = 1; j <= kHorizon + 1; ++j) {
        std::array<int, game::kColumns> sum{};
        for (std::size_t i = 0; i < fallers_.size(); ++i) {
            const Faller& f = fallers_[i];
            if (!touches[i][j])
                continue;
            if (f.value < 1 || f.value > need)
                blocked[j][f.column] = true;
            else {
                good[j][f.column] = true;
                sum[f.column] += f.value;
            }
        }
        for (int c = 0; c < game::kColumns; ++c)
            if (sum[c] > need)
                blocked[j][c] = true;
    }
    // Clear from frame `from` through `from` + kLatency across every column from a to b: the keys
    // of a move arrive somewhere in there, and each press is tested where the ship stands. The
    // digits the ship may catch on its way all count towards the goal: together they must fit.
    auto clear = [&](int from, int a, int b) {
        const int to = std::min(from + kLatency, kHorizon);
        for (int j = from; j <= to; ++j)
            for (int c = std::min(a, b); c <= std::max(a, b); ++c)
                if (blocked[j][c])
                    return false;
        if (a == b)
            return true; // staying: the digits of one column were summed frame by frame
        int sum = 0;
        for (std::size_t i = 0; i < fallers_.size(); ++i) {
            const Faller& f = fallers_[i];
            if (f.value < 1 || f.column < std::min(a, b) || f.column > std::max(a, b))
                continue;
            for (int j = from; j <= to; ++j)
                if (touches[i][j]) {
                    sum += f.value;
                    break;
                }
        }
        return sum <= need;
    };
    // safe[j][c]: at frame j in column c, the ship can stay alive to the horizon, staying or moving
    // on with keys that take their time.
    std::array<Columns, kHorizon + 2> safe{};
    for (int c = 0; c < game::kColumns; ++c)
        safe[kHorizon][c] = !blocked[kHorizon][c];
    for (int j = kHorizon - 1; j >= 1; --j)
        for (int c = 0; c < game::kColumns; ++c) {
            if (blocked[j][c])
                continue;
            safe[j][c] = safe[j + 1][c];
            const int landed = std::min(j + kLatency + 1, kHorizon);
            for (int b = 0; b < game::kColumns && !safe[j][c]; ++b)
                safe[j][c] = clear(j, c, b) && safe[landed][b];
        }

    // The soonest digit that fits, among those the ship can still reach, decides where to go.
    int aim = ship_;
    for (int j = kLatency + 1, found = 0; j <= kHorizon && !found; ++j)
        for (int c = 0; c < game::kColumns && !found; ++c)
            if (good[j][c] && !blocked[j][c])
                aim = c, found = 1;

    const int landed = kLatency + 1;
    int best = -1;
    for (int c = 0; c < game::kColumns; ++c) {
        if (!clear(1, ship_, c) || !safe[landed][c])
            continue;
        if (best < 0 || std::abs(c - aim) < std::abs(best - aim) ||
            (std::abs(c - aim) == std::abs(best - aim) && std::abs(c - ship_) < std::abs(best - ship_)))
            best = c;
    }
    if (best >= 0)
        return best;
    // Trapped: the column that stays clear the longest, as near as it comes.
    int longest = -1;
    for (int c = 0; c < game::kColumns; ++c) {
        int j = 1;
        while (j <= kHorizon && !blocked[j][c] && !blocked[std::min(j, kLatency)][c])
            ++j;
        if (j > longest || (j == longest && std::abs(c - ship_) < std::abs(best - ship_)))
            longest = j, best = c;
    }
    return best;
}

} // namespace test_support
