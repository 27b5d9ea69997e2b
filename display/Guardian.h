// The guardian: a small process started at the switch to the game's mode that holds the recorded
// desktop mode and puts it back as soon as the game is gone without having done so itself.
//
// It is a small program of its own, glim-display-guardian, that links only Xlib and XRandR and
// lies in the same folder as the game (build tree and installed tree alike). It is run as
//     glim-display-guardian --glim-display-guardian <display name> <recorded mode as text> [--screen-switched]
// in a session of its own (so Ctrl+C or a hang-up sent to the game's process group does not reach
// it), with /dev/null as its standard files and fd 3 its end of a socket pair whose other end only
// the game holds (close-on-exec, so no program the game starts inherits it). The game sends one
// done byte after a clean restore; end of file without it means the game died, crashed or exited
// with the screen still switched: the guardian restores the recorded mode and exits.
//
// The guardian answers one ready byte once it has taken its arguments and left the game's session;
// only then does the switch go ahead. A guardian that takes over from one that went is started with
// the screen already switched (--screen-switched): should the game be gone before that one can
// answer, it restores the mode too, where the first guardian has nothing to undo. While its game lives it does not die of SIGTERM: a plain
// `pkill glim` reaches the guardian and the game together, and the guardian must outlive the game
// to put the mode back. The game, for its part, watches the link and starts a new guardian
// should this one go (SIGKILL, a crash) while the screen is switched. A program that does not answer (a
// missing or foreign file in the guardian's place) is killed, and the game plays on without a guardian.
#pragma once

#include "display/RecordedMode.h"

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace display {

inline constexpr std::string_view kGuardianArgument = "--glim-display-guardian";
inline constexpr std::string_view kScreenSwitchedArgument = "--screen-switched";
inline constexpr int kGuardianFd = 3;
inline constexpr char kDoneByte = 'D';
inline constexpr char kReadyByte = 'R';
inline constexpr std::chrono::milliseconds kGuardianReadyTimeout{5000};

enum class GameEnd {
    Restored, // the done byte came: nothing is left to do
    Vanished, // end of file (or a broken link) without it
};

inline constexpr std::string_view kGuardianProgramName = "glim-display-guardian";

// The guardian's path: glim-display-guardian in the folder of the running program's own file.
std::string guardianProgram();

// Blocks until the game's end of the link says how the game ended.
GameEnd waitForGame(int fd);

// The game's end of the link. One guardian at a time.
class GuardianLink {
  public:
    // Starts a guardian holding `recorded` on `displayName` by running `program` (the guardian
    // beside the game by default) with the guardian's arguments, and waits for its ready byte. False, with
    // nothing left running, when it could not be started or did not answer in time.
    bool start(const std::string& displayName, const RecordedMode& recorded,
               const std::string& program = guardianProgram(),
               std::chrono::milliseconds readyTimeout = kGuardianReadyTimeout);
    // Starts one as start() does but without waiting: its ready byte comes through linkReadable(),
    // from an event loop that watches fd(). For a guardian that takes over from one that went, while
    // the screen shows the game's mode: it restores even when the game is gone before its answer.
    bool startWithoutWaiting(const std::string& displayName, const RecordedMode& recorded,
                             const std::string& program = guardianProgram());
    bool isRunning() const { return fd_ >= 0; }
    bool hasAnswered() const { return answered_; }
    pid_t pid() const { return pid_; }
    // The game's end of the link, to be watched for reading: the guardian's ready byte arrives on
    // it, and it hangs up when the guardian goes. -1 without a guardian.
    int fd() const { return fd_; }

    // Takes what the link has to say, without blocking. False when the guardian has gone (killed,
    // crashed): what is left of it is reaped and the link closed.
    bool linkReadable();

    // Tells the guardian the desktop is back and reaps it.
    void release();

    // Deliberately no destructor that closes the link: when the game ends with a guardian still
    // running, the closing of the link at process exit is exactly what must wake it.

  private:
    bool spawn(const std::string& displayName, const RecordedMode& recorded, const std::string& program,
               bool screenSwitched);
    // Kills and reaps the guardian and closes the link.
    void abandon();

    int fd_ = -1;
    pid_t pid_ = -1;
    bool answered_ = false;
};

// The guardian's whole life: argv as the guardian's main() gets it. Returns the exit status:
// 0 nothing to do or restored, 1 the restore failed, 2 the arguments are not a guardian's.
// The guardian's process expects its end of the link on kGuardianFd.
int runGuardian(int argc, char** argv);

} // namespace display
