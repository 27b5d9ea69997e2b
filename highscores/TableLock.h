// The lock every Glim takes on the directory of the table before it saves: the save reads the table
// again and replaces it while no other game's save can run in between.
#pragma once

#include <chrono>

namespace highscores {

// A save holds the lock for a read and a write of a few hundred bytes; a game that waits longer
// than this is kept waiting by something that is not a save, and gives up. OK waits on the thread
// that draws, so the bound stays short.
inline constexpr std::chrono::milliseconds kTableLockWait{2000};

enum class LockResult {
    Held,
    Unsupported, // the file system takes no such lock (some network file systems): saved without it
    Busy,        // another game held it for the whole wait
};

// Takes the exclusive advisory lock (flock) on the open directory descriptor, waiting at most
// `wait`. The lock goes with the descriptor's last close.
LockResult lockDirectory(int directory, std::chrono::milliseconds wait = kTableLockWait);

} // namespace highscores
