// The one way the tests start the real game: the game a player has (build/glim) or the driven
// build (tests/driven), in a working folder, with an environment of the test's making, as another
// user if asked, its standard output and error each written to a file of its own, read as they
// grow. The glim.frame log's frames are counted from there.
#pragma once

#include "tests/support/ScratchFolder.h"
#include "tests/support/WaitUntil.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace test_support {

enum class GameBuild {
    Player, // the game as it is installed
    Driven, // with the test drivers: the glim.sight log and GLIM_VIRTUAL_PAD (tests/driven)
};

struct GameLaunch {
    GameBuild build = GameBuild::Player;
    std::string folder; // the working folder, where the game keeps Glim.nrz; the test's own if empty
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment; // set over the test's own
    std::vector<std::string> unset;                 // taken out of the test's own
    std::optional<uid_t> asUser;                    // another user's id (through setpriv), root only
    bool coreDumps = false;                         // the core size raised to the system's limit
};

// As a player's desktop starts the game on X `display`: Qt's X platform (the suite itself runs
// offscreen), no Wayland, SDL's dummy sound, the game's own English texts, and the glim.frame log
// on with the category before each message.
GameLaunch gameOnDisplay(const std::string& display, const std::string& folder);

// The path of the build's program, for a test that starts it in a way of its own (a closed output).
std::string gameBinary(GameBuild build = GameBuild::Player);

// "exit code 0", "killed by signal 9".
std::string describeStatus(int status);

class RunningGame {
  public:
    explicit RunningGame(const GameLaunch& launch);
    // A game still running is terminated, and killed with its process group after a while.
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    bool isStarted() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool isRunning() { return isStarted() && !wait(0ms); }
    // The wait status, or nothing when the game has not ended by the deadline; once it has ended,
    // the same status at every call.
    std::optional<int> wait(std::chrono::milliseconds within);

    // What the game wrote on its standard error and output so far.
    const std::string& log();
    const std::string& output();
    // Returns once the game has written more to its standard error, at the latest after `within`.
    void waitForLog(std::chrono::milliseconds within);
    // The end of the log, for failure messages.
    std::string logTail(std::size_t characters = 2000);

    int framesLogged();
    // The tick count at the start of each frame logged so far, in milliseconds.
    std::vector<long> frameTicks();
    // Stops waiting once the game has ended.
    bool waitForFrames(int atLeast, std::chrono::milliseconds within);

  private:
    struct Stream {
        int fd = -1;
        std::string text;
        void readMore();
    };

    ScratchFolder logs_;
    Stream err_;
    Stream out_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// What a run of the game to its end left.
struct GameEnd {
    bool finished = false; // false: still running at the limit, and killed
    int status = 0;
    std::string output;
    std::string errors;
    std::chrono::milliseconds took{};

    bool exitedNormally() const;
    int exitCode() const; // -1 unless it exited normally
};
GameEnd runGameToEnd(const GameLaunch& launch, std::chrono::milliseconds limit = kGenerousWait);

} // namespace test_support
