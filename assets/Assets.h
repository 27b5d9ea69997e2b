// Where the game's pictures and sounds live inside the program: Qt resource paths, compiled in
// by glim_assets, so nothing is read from beside the executable at run time.
#pragma once

#include <QString>

namespace assets {

// The sixteen object pictures, Ikonice(1) to Ikonice(16).
inline constexpr int ikoniceCount = 16;

// ":/pictures/ikoniceKK.ico" for k in 1..ikoniceCount; an empty string for any other k.
QString ikonicePath(int k);

inline constexpr char shipPath[] = ":/pictures/avion.ico";
inline constexpr char skyPath[] = ":/pictures/sky.jpg";
inline constexpr char logoPath[] = ":/pictures/logo.gif";
inline constexpr char windowIconPath[] = ":/pictures/glim.ico";
inline constexpr char soundFacePath[] = ":/pictures/embedsound.ico";
inline constexpr char levelCompleteSoundPath[] = ":/sounds/skupio.wav";
inline constexpr char crashSoundPath[] = ":/sounds/shot8.wav";

} // namespace assets
