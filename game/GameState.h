// The whole state of one Glim game: score, level goal and progress, mode, ship and the three
// families of falling objects. The main window owns one; the rules read and write it in place.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace game {

inline constexpr int kSlots = 13;            // family arrays hold indices 0..12; 1..ObjectCount are live
inline constexpr int kColumns = 15;          // columns 0, 32, ..., 448
inline constexpr int kCell = 32;             // every picture is drawn 32 x 32; the ship steps one column
inline constexpr int kShipRow = 320;         // top edge of the ship
inline constexpr int kRightmostX = 448;      // left edge of the last column
inline constexpr int kMiddleX = 224;         // where a level puts the ship
inline constexpr double kRespawnLimit = 352; // an object deeper than this respawns at its next step
inline constexpr double kParked = 384;       // height that forces a respawn at the next step

// Field order and names follow the game's own description; the Booleans are plain bool.
struct GameState {
    std::int64_t Score = 0; // never overflows in practice, never negative
    std::int16_t Collected = 0;
    std::int16_t Target = 0;
    std::int16_t FileNo = 0;
    bool Crashed = false;
    std::int16_t ShipX = 0;
    bool Running = false;
    std::array<double, 4> SpeedTable{};
    std::uint8_t IconOffset = 0; // 0 = digits mode, 8 = letters mode
    std::string TargetWord;
    std::array<std::int16_t, kSlots> HazardAX{};
    std::array<std::int16_t, kSlots> HazardBX{};
    std::array<double, kSlots> HazardAY{};
    std::array<double, kSlots> HazardBY{};
    std::array<double, kSlots> HazardASpeed{};
    std::array<double, kSlots> HazardBSpeed{};
    std::string RemainingWord;
    std::array<std::string, 5> LetterTable;
    std::array<std::int16_t, kSlots> ItemX{};
    std::array<double, kSlots> ItemY{};
    std::array<double, kSlots> ItemSpeed{};
    std::array<std::uint8_t, kSlots> ItemValue{};
    std::int16_t ObjectCount = 0;
    std::int32_t FrameStart = 0;
};

} // namespace game
