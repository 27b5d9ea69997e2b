// The pilot's look-ahead: which columns stay safe over the next frames, and how to get there.
#include "tests/support/windows/FramePlayer.h"

#include "game/GameState.h"
#include "tests/support/windows/WindowInput.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace test_support {
namespace {

inline constexpr int kHorizon = 40; // frames; a respawned object needs more than 70 to come down

struct Faller {
    int column;
    double height; // stored height: the next rule pass tests height - speed
    double speed;
    int value; // -1 for a hazard
};

// Stored height k frames from now, or NaN once the object has respawned (a new object starts at
// the top and cannot reach the ship within the horizon).
double heightAfter(const Faller& f, int k) {
    double y = f.height;
    for (int j = 0; j < k; ++j) {
        if (y > game::kRespawnLimit)
            return std::nan("");
        y += f.speed;
    }
    return y;
}

bool touchesShip(const Faller& f, int k) {
    const double y = heightAfter(f, k);
    return !std::isnan(y) && std::abs(y - f.speed - game::kShipRow) < game::kCell;
}

std::vector<Faller> fallers(const game::GameState& s) {
    std::vector<Faller> all;
    for (int i = 1; i <= s.ObjectCount; ++i) {
        all.push_back({s.ItemX[i] / game::kCell, s.ItemY[i], s.ItemSpeed[i], s.ItemValue[i]});
        all.push_back({s.HazardAX[i] / game::kCell, s.HazardAY[i], s.HazardASpeed[i], -1});
        all.push_back({s.HazardBX[i] / game::kCell, s.HazardBY[i], s.HazardBSpeed[i], -1});
    }
    return all;
}

} // namespace

FramePlayer::FramePlayer(ui::Form1& form, Aim aim) : form_(form), aim_(aim) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { onYield(); });
    timer_.start(0); // a zero timer fires in every yield of the frame loop
}

void FramePlayer::onYield() {
    const game::GameState& s = form_.game().state;
    // Only the first yield of each frame counts; the timer also fires outside the loop.
    if (!s.Running || s.Crashed || (seenFrame_ && s.FrameStart == lastFrameStart_))
        return;
    seenFrame_ = true;
    lastFrameStart_ = s.FrameStart;
    ++frames_;
    if (onFrame)
        onFrame(frames_);
    if (!form_.game().state.Running)
        return;
    if (aim_ == Aim::CompleteLevel)
        completeLevel();
    else if (aim_ == Aim::Crash)
        crash();
}

void FramePlayer::steerTo(int column) {
    const game::GameState& s = form_.game().state;
    while (s.Running && !s.Crashed && s.ShipX / game::kCell != column) {
        pressKey(form_, s.ShipX / game::kCell < column ? Qt::Key_Right : Qt::Key_Left);
        ++keys_;
    }
}

// Digits mode: catch digits that fit what remains, never a 0 or one too big, never a hazard.
void FramePlayer::completeLevel() {
    const game::GameState& s = form_.game().state;
    const int need = s.Target - s.Collected;
    const std::vector<Faller> all = fallers(s);

    // blocked[k][c]: being tested in column c against the heights of k frames from now loses
    // the game (or resets the sum).
    std::array<std::array<bool, game::kColumns>, kHorizon + 1> blocked{};
    for (int k = 0; k <= kHorizon; ++k)
        for (const Faller& f : all)
            if (touchesShip(f, k) && (f.value < 0 || f.value == 0 || f.value > need))
                blocked[k][f.column] = true;

    auto clearBetween = [&](int k, int from, int to) {
        for (int c = std::min(from, to); c <= std::max(from, to); ++c)
            if (blocked[k][c])
                return false;
        return true;
    };

    // safe[k][c]: from column c at frame k the ship can stay alive to the horizon, moving in each
    // yield across columns that are all clear.
    std::array<std::array<bool, game::kColumns>, kHorizon + 1> safe{};
    safe[kHorizon] = blocked[kHorizon];
    for (bool& b : safe[kHorizon])
        b = !b;
    for (int k = kHorizon - 1; k >= 0; --k)
        for (int c = 0; c < game::kColumns; ++c) {
            if (blocked[k][c])
                continue;
            for (int b = 0; b < game::kColumns && !safe[k][c]; ++b)
                safe[k][c] = safe[k + 1][b] && clearBetween(k + 1, c, b);
        }

    // The soonest digit that fits decides where to go.
    int target = s.ShipX / game::kCell;
    int soonest = kHorizon + 1;
    for (const Faller& f : all) {
        if (f.value < 1 || f.value > need)
            continue;
        for (int k = 0; k < soonest; ++k)
            if (touchesShip(f, k)) {
                soonest = k;
                target = f.column;
                break;
            }
    }

    const int here = s.ShipX / game::kCell;
    int best = -1;
    for (int c = 0; c < game::kColumns; ++c) {
        if (!safe[0][c] || !clearBetween(0, here, c))
            continue;
        if (best < 0 || std::abs(c - target) < std::abs(best - target))
            best = c;
    }
    if (best < 0) // trapped: at least live through the next frame
        for (int c = 0; c < game::kColumns && best < 0; ++c)
            if (clearBetween(0, here, c))
                best = c;
    if (best >= 0)
        steerTo(best);
}

// Runs into the lowest hazard that still has to come down.
void FramePlayer::crash() {
    const game::GameState& s = form_.game().state;
    int column = -1;
    double lowest = -1;
    for (const Faller& f : fallers(s))
        if (f.value < 0 && f.height <= game::kShipRow && f.height > lowest) {
            lowest = f.height;
            column = f.column;
        }
    if (column >= 0)
        steerTo(column);
}

} // namespace test_support
