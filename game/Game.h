// The rules of Glim: new games and levels, the Continue button, the frame loop and the catching
// rules. Events come in through the handlers below; everything the game shows or plays goes out
// through WindowOps.
#pragma once

#include "game/GameState.h"
#include "game/PlayerAction.h"
#include "game/Random.h"
#include "game/WindowOps.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace game {

inline constexpr std::int16_t kKeyLeft = 37;  // Windows virtual-key code of the left arrow
inline constexpr std::int16_t kKeyRight = 39; // and of the right arrow
inline constexpr std::int16_t kRulePass = 0;  // the loop's own call: moves nothing
inline constexpr std::int16_t kButtonLeft = 1;
inline constexpr std::int16_t kButtonRight = 2;
inline constexpr std::chrono::milliseconds kMinFrameTime{19};

class Game {
  public:
    Game(WindowOps& window, RandomSource& random) : window_(window), random_(random) {}

    GameState state; // owned here, read and written in place by every procedure
    // Beside the game's own state, and the rules' alone to change: a paused level stands still until
    // the player goes on.
    bool isPaused() const { return paused_; }
    // The help stands over the playfield; a level that was running stays paused under it and after it.
    bool isHelpShown() const { return helpShown_; }

    // Spoken goals: while on, each level's goal, what remains after each catch and a finished
    // level are said aloud (WindowOps::speak). Off unless the player turns it on.
    void setSpokenGoals(bool on) { spokenGoals_ = on; }
    bool spokenGoals() const { return spokenGoals_; }

    // Procedures of the main window.
    void NewGame();
    void NewLevel();
    void MakeTarget();
    void ShowStatus();
    void PlayEffect(std::uint8_t n);

    // Event handlers of the main window.
    void menu1_Click();
    void menu2_Click();
    void Command3_Click(); // New Game
    void command2_Click(); // Continue
    void Timer1_Timer();   // holds the thread for one whole level
    void Form_keydown(std::int16_t KeyCode, std::int16_t Shift);
    void form_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);

    // What the player asks beyond steering, from a key or a pad button.
    void act(PlayerAction action);

    // The main window is asked to close (its Form_QueryUnload). A running level, paused or not,
    // stops at the frame loop's next test and Timer1 is armed, whose tick then finds it stopped;
    // true then, and the window refuses this close. With no level running nothing changes: false.
    bool stopLevel();

  private:
    void stepItem(int i);
    void stepHazard(std::array<std::int16_t, kSlots>& x, std::array<double, kSlots>& y,
                    std::array<double, kSlots>& speed, int i, int picture);
    bool catchItem(int i, std::optional<Utterance>& said);
    void speak(const Utterance& what);
    Utterance goal() const;
    Utterance whatRemains() const;
    void endLostGame();
    void modeFromLevelsList();
    void waitForFrameEnd();
    void runLevel();
    void holdWhilePaused();
    void setPaused(bool paused);
    void setHelpShown(bool shown);
    int randomBelow(int n); // floor(r * n)

    WindowOps& window_;
    RandomSource& random_;
    bool paused_ = false;
    bool helpShown_ = false;
    bool spokenGoals_ = false;
};

} // namespace game
