// A piece of a test run in a process of its own (fork), as a second game or another user would,
// handing back what it found as bytes. Waiting for it is bounded.
#pragma once

#include <QByteArray>

#include <chrono>
#include <functional>
#include <optional>

#include <sys/types.h>

namespace highscores::testing {

class ChildProcess {
  public:
    // Starts body in a forked child; its result is the child's report. The child ends with
    // _exit, so nothing of the test program's own runs again in it.
    explicit ChildProcess(const std::function<QByteArray()>& body);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The report, or nothing when the child died, or hung past the limit (it is killed then).
    std::optional<QByteArray> wait(std::chrono::milliseconds limit);

  private:
    pid_t pid_ = -1;
    int report_ = -1;
};

// A pipe the parent writes one byte per waiting child into, in one write, to let them all go at the
// same moment.
class StartSignal {
  public:
    StartSignal();
    ~StartSignal();
    // In a child: returns once the parent has given the signal.
    void await() const;
    // In a child: whether the signal has come, without waiting for it.
    bool given() const;
    // In the parent: that many waiting children go.
    void give(int children);

  private:
    int read_ = -1;
    int write_ = -1;
};

} // namespace highscores::testing
