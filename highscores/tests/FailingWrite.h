// A write function for the file layer that gives out after a given number of bytes, standing in
// for a disk that fills up under the high-score file or for the game killed in the middle of a save.
#pragma once

#include "highscores/FileLayer.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace highscores::testing {

enum class ThenWhat { FailWrite, DieNow };
inline constexpr int kDiedExitCode = 3;

inline FileLayer::WriteFunction failingWrite(qint64 bytesBeforeFailure, ThenWhat then = ThenWhat::FailWrite) {
    auto left = std::make_shared<qint64>(bytesBeforeFailure);
    return [left, then](int fd, const char* data, qint64 size) -> qint64 {
        // The part that still fits goes out first, as on a device that fills up.
        if (*left > 0) {
            const qint64 n = ::write(fd, data, static_cast<size_t>(std::min(size, *left)));
            if (n > 0)
                *left -= n;
            return n;
        }
        if (then == ThenWhat::DieNow)
            std::_Exit(kDiedExitCode); // what was written so far is in the file when the game dies
        errno = ENOSPC;
        return -1;
    };
}

} // namespace highscores::testing
