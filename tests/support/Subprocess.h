// A child program for the tests: started in a process group of its own with pipes on its standard
// input and output, read line by line with a deadline, signalled as a group, reaped.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace test_support {

class Subprocess {
  public:
    // Where the child's standard error goes: the test's own, or nowhere (a tool's chatter).
    enum class Errors { Shown, Dropped };

    // Runs argv[0] (a path) with the environment plus `extraEnv`.
    Subprocess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extraEnv = {},
               Errors errors = Errors::Shown);
    ~Subprocess(); // kills the group and reaps the child if still running
    Subprocess(const Subprocess&) = delete;
    Subprocess& operator=(const Subprocess&) = delete;

    bool isStarted() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // One line of standard output without its newline; nothing on end of file or at the deadline.
    std::optional<std::string> readLine(std::chrono::milliseconds within);
    // Everything up to end of file (bounded by the deadline).
    std::string readAll(std::chrono::milliseconds within);
    bool writeLine(const std::string& line);
    void closeInput();

    void signalGroup(int signal);
    // The wait status, or nothing when the child has not ended by the deadline; once it has ended,
    // the same status at every call.
    std::optional<int> wait(std::chrono::milliseconds within);

  private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffered_;
    bool reaped_ = false;
    int status_ = 0;
};

// Runs a program to its end and returns its standard output (empty when it failed to start or
// did not end in time).
std::string runAndCapture(const std::vector<std::string>& argv,
                          const std::map<std::string, std::string>& extraEnv,
                          std::chrono::milliseconds within);

} // namespace test_support
