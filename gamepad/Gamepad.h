// The game's pads, read through SDL's game-controller interface (standard pads from SDL's own
// mappings) on a thread of their own. What they ask reaches the UI thread as queued Qt events;
// nothing here ever waits on a device on the thread that draws.
#pragma once

#include "gamepad/PadButton.h"
#include "gamepad/Steering.h"

#include <QObject>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace gamepad {

class Gamepad : public QObject {
    Q_OBJECT
  public:
    explicit Gamepad(RepeatPace pace, QObject* parent = nullptr);
    // Stops the pad's thread and lets SDL close the pads.
    ~Gamepad() override;
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Starts the pad's thread, which loads SDL, opens the pads already plugged in and watches for
    // others. Without SDL, or where SDL cannot start its controllers, the thread ends and the pad
    // stays silent. Where the process cannot have the thread (at its limit of memory or threads)
    // the pad stays silent too, and one line on standard error says why. Once only.
    void start();

  signals:
    // The signals are emitted on the thread this object lives in.
    void pressed(gamepad::PadButton button); // a button, or a step of a held direction
    void padAdded();
    void padRemoved();

  private:
    void run();
    void deliver(void (Gamepad::*signal)());
    void deliver(PadButton button);

    RepeatPace pace_;
    std::thread thread_;
    bool started_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

} // namespace gamepad
