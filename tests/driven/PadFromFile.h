// A pad without hardware, for testing and measuring the real game with a pad plugged in: one of
// SDL's virtual joysticks laid out as a standard controller, plugged in on a thread of its own as
// the driven game starts, and played from a file of lines when one is named. Each line appended
// to the file ("start down", "start up", "leftx -32768", "dpright down", "out" to pull the pad out)
// is carried out in turn, the next only once the game's pad thread has read the last one from SDL.
#pragma once

#include "VirtualJoysticks.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace driven {

class PadFromFile {
  public:
    // linesFile: the file the lines are appended to; empty for a pad that is never pressed.
    explicit PadFromFile(std::string linesFile);
    // Pulls the pad out, if still plugged in, and stops the thread.
    ~PadFromFile();
    PadFromFile(const PadFromFile&) = delete;
    PadFromFile& operator=(const PadFromFile&) = delete;

  private:
    void run();
    void plugIn();
    void carryOut(const std::string& line);
    // Waits until the game's pad thread has read the joystick's state `seen`; false when it never
    // did within the bound or the pad is stopping.
    template <typename Seen> bool waitUntilRead(Seen seen);

    std::string linesFile_;
    const VirtualJoysticks* sdl_ = nullptr;
    bool joysticksStarted_ = false;
    SDL_Joystick* joystick_ = nullptr;
    int index_ = -1;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace driven
