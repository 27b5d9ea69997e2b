// The main window's two sound controls as they were saved at design time, carried in the binary:
// 1 the level-complete sound, 2 the crash sound.
#pragma once

#include "ui/embedsound/PropBag.h"

#include <QString>

namespace embedsound {

inline constexpr int kLevelCompleteSound = 1;
inline constexpr int kCrashSound = 2;

// ":/stored/EmbedSound1_<index>.bag"
QString storedBagPath(int index);
// The saved properties of EmbedSound1(index); an empty store (a control without a sound) when the
// binary carries none for that index.
PropBag storedBag(int index);

} // namespace embedsound
