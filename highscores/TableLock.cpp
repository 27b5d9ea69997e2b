// Polling flock without blocking, so the wait has an end.
#include "highscores/TableLock.h"

#include <algorithm>
#include <cerrno>
#include <thread>

#include <sys/file.h>

namespace highscores {

LockResult lockDirectory(int directory, std::chrono::milliseconds wait) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + wait;
    std::chrono::microseconds pause{200};
    for (;;) {
        if (::flock(directory, LOCK_EX | LOCK_NB) == 0)
            return LockResult::Held;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return LockResult::Unsupported;
        if (Clock::now() >= until)
            return LockResult::Busy;
        // Short pauses first: the other game's save is usually over within a millisecond.
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds{10'000});
    }
}

} // namespace highscores
