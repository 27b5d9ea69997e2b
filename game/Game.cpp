// The rules of Glim, step by step in the order the game has always run them.
#include "game/Game.h"

#include "game/TickCount.h"

#include <cmath>
#include <cstdlib>

namespace game {

namespace {

std::string decimal(std::int64_t value) {
    return std::to_string(value);
}

} // namespace

int Game::randomBelow(int n) {
    // floor(r * n) for r in [0, 1); the clamp guards against an r that rounds up to n.
    const int k = static_cast<int>(std::floor(random_.next() * n));
    return k < n ? k : n - 1;
}

void Game::ShowStatus() {
    GameState& s = state;
    const std::string remaining =
        s.IconOffset != 0 ? s.RemainingWord : decimal(static_cast<std::int16_t>(s.Target - s.Collected));
    window_.setCaption(Label::Label5, remaining);
    window_.setCaption(Label::Cash2, decimal(s.Score));
}

void Game::NewGame() {
    GameState& s = state;
    s.Score = 0;
    s.IconOffset = 0;
    s.SpeedTable = {4, 3, 2, 1};
    s.LetterTable = {"A", "B", "C", "D", "E"};
    window_.setVisible(Control::Avion, false);
    for (int k = 1; k <= 16; ++k) {
        window_.setIkoniceVisible(k, false);
    }
    random_.reseedFromClock();
    NewLevel();
    window_.setEnabled(Control::Menu1, true);
    window_.setEnabled(Control::Menu2, true);
}

void Game::NewLevel() {
    GameState& s = state;
    window_.clearPlayfield();
    menu2_Click();
    s.Running = false;
    window_.setVisible(Control::Command2, true);
    s.ShipX = kMiddleX;
    s.Collected = 0;
    MakeTarget();
    ShowStatus();
}

void Game::MakeTarget() {
    GameState& s = state;
    modeFromLevelsList();
    if (s.IconOffset == 0) {
        s.Target = static_cast<std::int16_t>(randomBelow(31) + 10);
        return;
    }
    const int n = randomBelow(6);
    s.RemainingWord.clear();
    for (int letter = 0; letter < n + 5; ++letter) {
        s.RemainingWord += s.LetterTable[randomBelow(5)];
    }
    s.Target = static_cast<std::int16_t>(3 * n + 15);
    s.TargetWord = s.RemainingWord;
}

// "Digits" and "Letters" fix the mode; "Mixed" leaves it as it stands.
void Game::modeFromLevelsList() {
    switch (window_.listIndex(Control::Menu1)) {
    case 0:
        state.IconOffset = 0;
        break;
    case 1:
        state.IconOffset = 8;
        break;
    default:
        break;
    }
}

// The new goal shows at once: "Remains:" never holds a goal of the mode that was just left.
void Game::menu1_Click() {
    MakeTarget();
    ShowStatus();
}

void Game::menu2_Click() {
    // Any other index leaves the count as it was.
    switch (window_.listIndex(Control::Menu2)) {
    case 0:
        state.ObjectCount = 6;
        break;
    case 1:
        state.ObjectCount = 8;
        break;
    case 2:
        state.ObjectCount = 10;
        break;
    default:
        break;
    }
}

void Game::Command3_Click() {
    state.Running = false;
    window_.setVisible(Control::Frame1, false);
    NewGame();
}

void Game::command2_Click() {
    GameState& s = state;
    // Continue pressed some way past the help (a pad's button on the focused control): the level
    // is the player's choice, and a level under the help would run with nothing caught or steered.
    setHelpShown(false);
    window_.setEnabled(Control::Menu1, false);
    window_.setEnabled(Control::Menu2, false);
    window_.setVisible(Control::Command2, false);
    window_.drawAvion(s.ShipX, kShipRow);
    window_.focusPlayfield();
    ShowStatus();
    speak(goal());
    s.Crashed = false;
    for (int i = 1; i <= s.ObjectCount; ++i) {
        s.HazardAY[i] = kParked;
        s.HazardBY[i] = kParked;
        s.ItemY[i] = kParked;
    }
    s.Running = true;
    window_.setEnabled(Control::Timer1, true);
}

// The whole level runs inside this one tick. Handlers of the window run only inside doEvents()
// here and inside playSound() (from PlayEffect), and may clear Running or set Crashed.
void Game::Timer1_Timer() {
    runLevel();
    // However the level ended (won, lost, New Game, the window closed), no pause outlives it.
    setPaused(false);
}

bool Game::stopLevel() {
    if (!state.Running) {
        return false;
    }
    // The frame loop, which this call runs inside, leaves at its next test.
    state.Running = false;
    window_.setEnabled(Control::Timer1, true);
    return true;
}

void Game::runLevel() {
    GameState& s = state;
    window_.setEnabled(Control::Timer1, false);
    while (s.Running) {
        if (paused_) {
            holdWhilePaused();
            continue;
        }
        s.FrameStart = window_.tickCount();
        window_.clearPlayfield();
        Form_keydown(kRulePass, 0);
        if (!s.Running) {
            return; // level completed in the rule pass: nothing more is drawn
        }
        const int items = s.ObjectCount;
        for (int i = 1; i <= items; ++i) {
            stepItem(i);
        }
        const int hazards = s.ObjectCount;
        for (int i = 1; i <= hazards; ++i) {
            stepHazard(s.HazardBX, s.HazardBY, s.HazardBSpeed, i, s.IconOffset + 2);
            stepHazard(s.HazardAX, s.HazardAY, s.HazardASpeed, i, s.IconOffset + 1);
        }
        if (s.Crashed) {
            endLostGame();
            return;
        }
        window_.refreshPlayfield();
        window_.doEvents();
        waitForFrameEnd();
    }
}

// Sleeps rather than spins: no events are delivered either way, and a core stays free. The tick
// count is read again after every wake, so a short or long sleep changes nothing but the spacing.
void Game::waitForFrameEnd() {
    const auto minimum = static_cast<std::int32_t>(kMinFrameTime.count());
    for (;;) {
        const std::int32_t elapsed = ticksBetween(state.FrameStart, window_.tickCount());
        // A negative difference can only come from a clock that jumped back; waiting on it could
        // last for weeks, so the frame simply ends.
        if (elapsed >= minimum || elapsed < 0) {
            return;
        }
        window_.sleepFor(std::chrono::milliseconds(minimum - elapsed));
    }
}

// Nothing moves while paused: the loop only waits for events. Going on starts a fresh frame period,
// so the next frame comes one period later and the paused time counts for nothing.
void Game::holdWhilePaused() {
    while (paused_ && state.Running) {
        window_.waitForEvents();
    }
    if (state.Running) {
        state.FrameStart = window_.tickCount();
        waitForFrameEnd();
    }
}

void Game::setPaused(bool paused) {
    if (paused_ == paused) {
        return;
    }
    paused_ = paused;
    window_.showPauseSign(paused);
}

void Game::setHelpShown(bool shown) {
    if (helpShown_ == shown) {
        return;
    }
    helpShown_ = shown;
    window_.showHelp(shown);
}

void Game::act(PlayerAction action) {
    // While the help shows, F1, Escape and Enter (Help, Pause, GoOn) only close it: a level under
    // it stays paused until the player goes on with the help out of the way.
    if (helpShown_) {
        if (action == PlayerAction::Help || action == PlayerAction::Pause || action == PlayerAction::GoOn) {
            setHelpShown(false);
        }
        return;
    }
    switch (action) {
    case PlayerAction::Pause:
        setPaused(state.Running || paused_);
        break;
    case PlayerAction::PauseOrGoOn:
        setPaused(!paused_ && state.Running);
        break;
    case PlayerAction::GoOn:
        setPaused(false);
        break;
    case PlayerAction::SoundOnOff:
    case PlayerAction::VoiceOnOff:
        break; // the window switches the sound and the voice
    case PlayerAction::Help:
        setPaused(state.Running || paused_);
        setHelpShown(true);
        break;
    }
}

void Game::stepItem(int i) {
    GameState& s = state;
    if (s.ItemY[i] > kRespawnLimit) {
        s.ItemY[i] = 0;
        s.ItemValue[i] = static_cast<std::uint8_t>(randomBelow(6));
        s.ItemX[i] = static_cast<std::int16_t>(randomBelow(kColumns) * kCell);
        s.ItemSpeed[i] = s.SpeedTable[randomBelow(4)];
    }
    window_.drawIkonice(s.ItemValue[i] + s.IconOffset + 3, s.ItemX[i], static_cast<int>(s.ItemY[i]));
    s.ItemY[i] += s.ItemSpeed[i];
}

void Game::stepHazard(std::array<std::int16_t, kSlots>& x, std::array<double, kSlots>& y,
                      std::array<double, kSlots>& speed, int i, int picture) {
    if (y[i] > kRespawnLimit) {
        y[i] = 0;
        x[i] = static_cast<std::int16_t>(randomBelow(kColumns) * kCell);
        speed[i] = state.SpeedTable[randomBelow(4)];
    }
    window_.drawIkonice(picture, x[i], static_cast<int>(y[i]));
    y[i] += speed[i];
}

void Game::endLostGame() {
    state.Running = false;
    PlayEffect(2);
    window_.showHighScores();
}

void Game::PlayEffect(std::uint8_t n) {
    (void)window_.playSound(n);
}

namespace {

// The ship and an object touch when they share a column and the object's drawn top edge (its
// height before the last move) is less than one cell from the ship row.
bool touches(std::int16_t objectX, double height, double speed, std::int16_t shipX) {
    return objectX == shipX && std::fabs(height - speed - kShipRow) < kCell;
}

} // namespace

void Game::Form_keydown(std::int16_t KeyCode, std::int16_t /*Shift*/) {
    GameState& s = state;
    // Under the help no key or button steers, between levels too.
    if (s.Crashed || paused_ || helpShown_) {
        return;
    }
    // Objects are tested only while a level runs. Between levels (and in a pass nested inside the
    // level-complete sound, which runs after Running was cleared) the objects of the last level
    // still stand where they stopped, unseen: catching or hitting them there would change the goal,
    // the score banked or the next level's start. The ship still moves and is drawn.
    const int count = s.Running ? s.ObjectCount : 0;
    std::optional<Utterance> said; // what the pass's catches leave to be said
    for (int i = 1; i <= count; ++i) {
        if (touches(s.ItemX[i], s.ItemY[i], s.ItemSpeed[i], s.ShipX)) {
            if (catchItem(i, said)) {
                return; // the level is over: no more tests, no move, no ship
            }
        }
        if (touches(s.HazardAX[i], s.HazardAY[i], s.HazardASpeed[i], s.ShipX)) {
            s.Crashed = true;
        }
        if (touches(s.HazardBX[i], s.HazardBY[i], s.HazardBSpeed[i], s.ShipX)) {
            s.Crashed = true;
        }
    }
    // Said once the whole pass has been tested: a game lost in it has nothing more to say.
    if (said && !s.Crashed) {
        speak(*said);
    }
    if (KeyCode == kKeyLeft && !s.Crashed && s.ShipX > 0) {
        s.ShipX = static_cast<std::int16_t>(s.ShipX - kCell);
    }
    if (KeyCode == kKeyRight && !s.Crashed && s.ShipX < kRightmostX) {
        s.ShipX = static_cast<std::int16_t>(s.ShipX + kCell);
    }
    window_.drawAvion(s.ShipX, kShipRow);
}

// Returns true when the catch completed the level (the next level is then already prepared).
// A catch that leaves the level running sets what it leaves to be said.
bool Game::catchItem(int i, std::optional<Utterance>& said) {
    GameState& s = state;
    const int v = s.ItemValue[i];
    if (v == 0) {
        s.Collected = 0;
    }
    if (v == 0 && s.IconOffset == 8) {
        s.RemainingWord = s.TargetWord; // the gift restarts the word
    }
    if (s.IconOffset == 0) {
        s.Collected = static_cast<std::int16_t>(s.Collected + v);
    } else if (v != 0) {
        if (s.LetterTable[v - 1] == s.RemainingWord.substr(0, 1)) {
            s.RemainingWord.erase(0, 1);
            s.Collected = static_cast<std::int16_t>(s.Collected + 3);
        } else {
            s.Crashed = true; // a letter out of order
        }
    }
    if (s.IconOffset == 0 && s.Collected > s.Target) {
        s.Crashed = true; // the sum overshot the goal
    }
    if (!s.Crashed) {
        s.ItemY[i] = kParked;
    }
    ShowStatus();
    window_.beep();
    if (s.Collected != s.Target) {
        if (!s.Crashed) {
            said = v == 0 ? goal() : whatRemains(); // the 0 and the gift put the whole goal back
        }
        return false;
    }
    s.IconOffset = static_cast<std::uint8_t>(8 - s.IconOffset); // "Mixed" alternates
    modeFromLevelsList();
    s.Running = false;
    PlayEffect(1);                    // delivers pending events: a nested rule pass may run in here
    speak({Utterance::Kind::Praise}); // the window waits for the level-complete sound to end
    s.Score += s.Collected;
    NewLevel();
    return true;
}

void Game::speak(const Utterance& what) {
    if (spokenGoals_) {
        window_.speak(what);
    }
}

// The level's whole goal as "Remains:" shows it at the level's start.
Utterance Game::goal() const {
    if (state.IconOffset == 0) {
        return {Utterance::Kind::GoalNumber, state.Target};
    }
    return {Utterance::Kind::GoalWord, 0, state.TargetWord};
}

// What "Remains:" shows after a catch: the number still missing, or the word's next letter.
Utterance Game::whatRemains() const {
    if (state.IconOffset == 0) {
        return {Utterance::Kind::RemainingNumber, state.Target - state.Collected};
    }
    return {Utterance::Kind::NextLetter, 0, state.RemainingWord.substr(0, 1)};
}

void Game::form_MouseDown(std::int16_t Button, std::int16_t /*Shift*/, float /*X*/, float /*Y*/) {
    if (Button == kButtonLeft) {
        Form_keydown(kKeyLeft, 0);
    } else if (Button == kButtonRight) {
        Form_keydown(kKeyRight, 0);
    }
}

} // namespace game
