// A recording fake of the window operations: every call becomes one line of a log, the clock is a
// number the fake moves itself, and scripted handlers run where the real window would deliver events.
#pragma once

#include "game/Game.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace game::testing {

class FakeWindow : public WindowOps {
  public:
    std::vector<std::string> log;
    int menu1 = 2; // "Mixed"
    int menu2 = 1; // "Medium"
    std::int32_t now = 1000;
    int msPerTickRead = 0; // how far the clock moves at each read, to model work taking time
    int sleeps = 0;
    std::int64_t sleptMs = 0;
    int eventsDelivered = 0;
    int waits = 0; // calls of waitForEvents
    bool pauseSign = false;
    bool help = false;
    bool timerEnabled = false;
    std::string label5, cash2;
    std::vector<Utterance> spoken;
    // Run inside doEvents() and inside playSound(n), as a real window delivers events there.
    std::function<void()> onEvents;
    std::function<void(int)> onPlaySound;

    void clearPlayfield() override { log.push_back("clear"); }
    void drawAvion(int x, int y) override { log.push_back("avion " + at(x, y)); }
    void drawIkonice(int index, int x, int y) override {
        log.push_back("ikonice " + std::to_string(index) + " " + at(x, y));
    }
    void refreshPlayfield() override { log.push_back("refresh"); }
    void focusPlayfield() override { log.push_back("focus Picture1"); }
    void setVisible(Control c, bool v) override {
        log.push_back(std::string(v ? "show " : "hide ") + name(c));
    }
    void setIkoniceVisible(int index, bool v) override {
        log.push_back(std::string(v ? "show " : "hide ") + "Ikonice(" + std::to_string(index) + ")");
    }
    void setEnabled(Control c, bool e) override {
        if (c == Control::Timer1) {
            timerEnabled = e;
        }
        log.push_back(std::string(e ? "enable " : "disable ") + name(c));
    }
    int listIndex(Control list) override { return list == Control::Menu1 ? menu1 : menu2; }
    void setCaption(Label label, const std::string& text) override {
        (label == Label::Label5 ? label5 : cash2) = text;
        log.push_back(std::string(label == Label::Label5 ? "Label5 " : "Cash2 ") + text);
    }
    void doEvents() override {
        ++eventsDelivered;
        log.push_back("events");
        if (onEvents) {
            onEvents();
        }
    }
    // A wait for events lets the scripted handler run as an arriving event would; the clock is
    // moved by the handler itself, as the time a player takes is up to the test.
    void waitForEvents() override {
        if (++waits > 1'000'000) {
            throw std::runtime_error("the pause never ends");
        }
        log.push_back("wait");
        if (onEvents) {
            onEvents();
        }
    }
    std::int32_t tickCount() override {
        const std::int32_t t = now;
        now = ticksAfter(now, msPerTickRead);
        return t;
    }
    void sleepFor(std::chrono::milliseconds d) override {
        if (++sleeps > 10'000'000) {
            throw std::runtime_error("the frame wait never ends");
        }
        sleptMs += d.count();
        now = ticksAfter(now, static_cast<int>(d.count()));
    }
    void beep() override { log.push_back("beep"); }
    bool playSound(int n) override {
        log.push_back("sound " + std::to_string(n));
        if (onPlaySound) {
            onPlaySound(n);
        }
        return true;
    }
    void showHighScores() override { log.push_back("highscores"); }
    void showPauseSign(bool shown) override {
        pauseSign = shown;
        log.push_back(shown ? "show pause" : "hide pause");
    }
    void showHelp(bool shown) override {
        help = shown;
        log.push_back(shown ? "show help" : "hide help");
    }
    void speak(const Utterance& what) override {
        spoken.push_back(what);
        log.push_back("speak");
    }

    // The log lines that start with one of the given prefixes, in order.
    std::vector<std::string> only(std::initializer_list<std::string> prefixes) const {
        std::vector<std::string> out;
        for (const auto& line : log) {
            for (const auto& p : prefixes) {
                if (line.rfind(p, 0) == 0) {
                    out.push_back(line);
                    break;
                }
            }
        }
        return out;
    }
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : log) {
            n += l == line;
        }
        return n;
    }

  private:
    static std::int32_t ticksAfter(std::int32_t t, int ms) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(t) + static_cast<std::uint32_t>(ms));
    }
    static std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    static const char* name(Control c) {
        switch (c) {
        case Control::Command2:
            return "Command2";
        case Control::Frame1:
            return "Frame1";
        case Control::Avion:
            return "avion";
        case Control::Menu1:
            return "menu1";
        case Control::Menu2:
            return "menu2";
        case Control::Timer1:
            return "Timer1";
        }
        return "?";
    }
};

// A game on a fake window with a fixed seed: what the window loads, before the first Continue.
struct FakeGame {
    FakeWindow window;
    SeededRandom random;
    Game game{window, random};
    GameState& s = game.state;

    explicit FakeGame(std::uint64_t seed = 1) : random(seed) {}

    // Empties every family so that only what a test places can touch the ship.
    void clearObjects() {
        for (int i = 0; i < kSlots; ++i) {
            s.ItemX[i] = s.HazardAX[i] = s.HazardBX[i] = 0;
            s.ItemY[i] = s.HazardAY[i] = s.HazardBY[i] = 0;
            s.ItemSpeed[i] = s.HazardASpeed[i] = s.HazardBSpeed[i] = 0;
            s.ItemValue[i] = 0;
        }
    }
    // Puts value item i where the next rule pass sees its drawn top edge at drawnY in column x.
    void placeItem(int i, int x, double drawnY, int value, double speed = 2) {
        s.ItemX[i] = static_cast<std::int16_t>(x);
        s.ItemY[i] = drawnY + speed;
        s.ItemSpeed[i] = speed;
        s.ItemValue[i] = static_cast<std::uint8_t>(value);
    }
    // Puts hazard A (or B) member i where the next rule pass sees its drawn top edge at drawnY.
    void placeHazardA(int i, int x, double drawnY, double speed = 1) {
        s.HazardAX[i] = static_cast<std::int16_t>(x);
        s.HazardAY[i] = drawnY + speed;
        s.HazardASpeed[i] = speed;
    }
    void placeHazardB(int i, int x, double drawnY, double speed = 1) {
        s.HazardBX[i] = static_cast<std::int16_t>(x);
        s.HazardBY[i] = drawnY + speed;
        s.HazardBSpeed[i] = speed;
    }
    // Moves every live object far from the ship row, so nothing is caught or hit by accident.
    void parkAllAway() {
        for (int i = 1; i <= s.ObjectCount; ++i) {
            s.ItemY[i] = s.HazardAY[i] = s.HazardBY[i] = 100;
            s.ItemSpeed[i] = s.HazardASpeed[i] = s.HazardBSpeed[i] = 0;
        }
    }
    // Loads the window's game (the new game that ends the main window's load) and clears the log.
    void load() {
        game.NewGame();
        window.log.clear();
    }
    // Starts a level and, inside its first rule pass, stops it with `halt` (a pause or the help)
    // and presses New Game while it waits: the wait ends with the third run of the window's events
    // and leaves neither a pause nor its sign behind.
    ::testing::AssertionResult newGameEndsTheLevelHeldBy(PlayerAction halt) {
        load();
        game.command2_Click();
        parkAllAway();
        int call = 0;
        window.onEvents = [&] {
            ++call;
            if (call == 1) {
                game.act(halt);
            } else if (call == 3) {
                game.Command3_Click();
            }
        };
        game.Timer1_Timer();
        window.onEvents = nullptr;
        if (call != 3)
            return ::testing::AssertionFailure() << "the window's events ran " << call << " times, not 3";
        if (game.isPaused() || window.pauseSign)
            return ::testing::AssertionFailure() << "a pause is left behind (paused " << game.isPaused()
                                                 << ", sign shown " << window.pauseSign << ")";
        return ::testing::AssertionSuccess();
    }
};

} // namespace game::testing
