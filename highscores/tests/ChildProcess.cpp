// Forking, reporting through a pipe, and waiting with a deadline.
#include "ChildProcess.h"

#include <cerrno>
#include <cstdio>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace highscores::testing {

ChildProcess::ChildProcess(const std::function<QByteArray()>& body) {
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    // The pipe exists before the fork so that both processes inherit it. If the fork fails, pid_
    // is -1 and wait() returns nothing at once.
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        const QByteArray report = body();
        qsizetype done = 0;
        // write may take only part of the report, so done marks where the next call resumes.
        while (done < report.size()) {
            const ssize_t n = ::write(fds[1], report.constData() + done, size_t(report.size() - done));
            if (n <= 0)
                ::_exit(4);
            done += n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    report_ = fds[0];
}

ChildProcess::~ChildProcess() {
    // Positive only until wait() has reaped the child, so a process number the system may have
    // reused is not killed.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (report_ >= 0)
        ::close(report_);
}

std::optional<QByteArray> ChildProcess::wait(std::chrono::milliseconds limit) {
    if (pid_ <= 0)
        return std::nullopt;
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + limit;
    QByteArray report;
    for (;;) {
        // Recomputed each round, so the limit covers the whole report: with 500 ms allowed and 300
        // ms gone, poll gets at most 200. A negative timeout would make poll wait forever, hence
        // the check before it.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        pollfd ready{report_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) <= 0)
            return std::nullopt; // the destructor kills it
        char buffer[4096];
        const ssize_t n = ::read(report_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        report.append(buffer, n);
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // A report cut short by a failed write ends with status 4 and is dropped here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return report;
}

StartSignal::StartSignal() {
    int fds[2];
    if (::pipe(fds) == 0) {
        read_ = fds[0];
        write_ = fds[1];
    }
}

StartSignal::~StartSignal() {
    for (int fd : {read_, write_}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void StartSignal::await() const {
    char c;
    while (::read(read_, &c, 1) < 0 && errno == EINTR) {
    }
}

bool StartSignal::given() const {
    pollfd ready{read_, POLLIN, 0};
    // poll leaves the byte in the pipe, so a later await() can still take it.
    return ::poll(&ready, 1, 0) == 1;
}

void StartSignal::give(int children) {
    const QByteArray go(children, 'g');
    if (::write(write_, go.constData(), size_t(go.size())) != go.size())
        ::perror("start signal");
}

} // namespace highscores::testing
